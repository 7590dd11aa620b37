#include "app/foundation/typedtext.h"

#include "control/base/olevariant.h"
#include "platform/prompt/prompt.h"
#include "platform/text/cp932.h"
#include "platform/text/crlf.h"
#include "platform/text/jislookalike.h"

#include <cmath>

namespace zv {

namespace {

QString mapped(const QString& text, TypedKind kind)
{
    return kind == TypedKind::FreeText ? toWindowsLookAlikes(text) : text;
}

} // namespace

QString firstUnstorableCharacter(const QString& text)
{
    for (qsizetype i = 0; i < text.size();) {
        const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const QString one = text.mid(i, pair ? 2 : 1);
        if (!isCp932Encodable(one))
            return one;
        i += one.size();
    }
    return {};
}

QString UnstorableTextMessage(const QString& field, const QString& text)
{
    const QString character = firstUnstorableCharacter(text);
    QString message = QStringLiteral("「") + field + QStringLiteral("」には保存できない文字");
    if (!character.isEmpty())
        message += QStringLiteral("「") + character + QStringLiteral("」");
    return message + QStringLiteral("が含まれているか、長すぎますので") + QStringLiteral("\r\n") +
           QStringLiteral("設定できません。");
}

QString UnstorableFolderMessage(const QString& folder, const QString& notDone)
{
    const QString character = firstUnstorableCharacter(folder);
    if (character.isEmpty())
        return {};
    return QStringLiteral("アルバムフォルダのパスに保存できない文字「") + character +
           QStringLiteral("」が含まれているため、") + kCrLf + notDone + kCrLf + kCrLf + folder + kCrLf + kCrLf +
           QStringLiteral("「") + character + QStringLiteral("」を含まない名前にフォルダ名を変更してから、") + kCrLf +
           QStringLiteral("もう一度操作してください。");
}

bool IsStorableTypedText(const QString& text, TypedKind kind)
{
    return orvi::isStorableText(mapped(text, kind));
}

std::optional<QString> StorableTypedText(const QString& field, const QString& text, TypedKind kind,
                                         const QString& caption)
{
    const QString stored = mapped(text, kind);
    if (orvi::isStorableText(stored))
        return stored;
    msgBox(UnstorableTextMessage(field, stored), MsgButtons::OK, caption, MsgIcon::Exclamation);
    return std::nullopt;
}

std::optional<double> TypedDecimal(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace zv
