/*
 * Text and geometry for the drive properties dialog: kind names, size texts, the usage bar's
 * positions in twips, and the volume-label length check in code-page bytes. Each function computes
 * its result from its arguments alone. labelTooLongMessage builds on labelBytes, and the help text
 * ends with the usage sentence in both cases.
 */
#include "app/dialogs/drvpropertyrules.h"

#include "platform/text/cp932.h"

#include <QLocale>

#include <cmath>

namespace zv {

QString DrvPropertyRules::DriveKindText(DriveType type)
{
    switch (type) {
    case DriveType::Removable:
        return QStringLiteral("リムーバブルディスク");
    case DriveType::Fixed:
        return QStringLiteral("ローカルディスク");
    case DriveType::Network:
        return QStringLiteral("ネットワーク ドライブ");
    case DriveType::CdRom:
        return QStringLiteral("CDディスク");
    case DriveType::RamDisk:
        return QStringLiteral("RAMディスク");
    case DriveType::Unknown:
        return QStringLiteral("タイプ不明");
    }
    // This is reached only for a value outside the listed enumerators.
    return QStringLiteral("その他");
}

QString DrvPropertyRules::FormatDriveSize(double bytes)
{
    static const char* const units[] = {"B", "KB", "MB", "GB"};
    int unit = 0;
    double value = bytes;
    // The loop divides by 1024 while the value has more than three digits, up to GB. For example,
    // 1500 bytes gives 1.4648 KB.
    while (unit < 3 && value > 999) {
        value /= 1024;
        ++unit;
    }
    QString number;
    if (unit == 0) {
        // Under 1000 bytes the whole number is shown.
        number = QString::number(qint64(value));
    } else {
        // The number is written with three decimals, then cut to four characters. 1.4648 gives
        // "1.465" and then "1.46". 976.0 gives "976.000", then "976.", and the trailing dot is
        // chopped.
        number = QString::number(value, 'f', 3).left(4);
        if (number.endsWith(QLatin1Char('.')))
            number.chop(1);
    }
    return number + QLatin1Char(' ') + QLatin1String(units[unit]);
}

QString DrvPropertyRules::byteCountText(qint64 bytes)
{
    QLocale c(QLocale::C);
    // This turns group separators on, so the C locale writes 1234567 as "1,234,567".
    c.setNumberOptions(QLocale::DefaultNumberOptions);
    return c.toString(bytes) + QStringLiteral(" バイト");
}

DrvPropertyRules::Bar DrvPropertyRules::usageBar(qint64 used, qint64 total)
{
    Bar b;
    // A drive that reports no capacity shows an empty bar rather than failing.
    b.share = total > 0 ? float(double(used) / double(total)) : 0.0f;
    b.used = b.share * float(Bar::kLength);
    b.freeLeft = float(Bar::kLeft) + b.used;
    b.freeWidth = float(Bar::kLength) - b.used;
    // The "0" and "100%" marks hide when the used part comes within 180 twips of the bar's start,
    // or 400 of its end. A share of 0.5 gives a used width of 2647.5, so both marks are shown.
    b.zeroShown = !(b.used < 180);
    b.hundredShown = !(b.used > 4895);
    b.percentLeft = float(Bar::kLeft) + b.used - 180;
    b.percentText = QString::number(std::lround(double(b.share) * 100.0)) + QLatin1Char('%');
    // The free label is centred on the free part, less 180, but never more than 4080 to the left.
    // A share of 0.5 gives (2647.5 + 5295) / 2 - 180 = 3791.25, so 4080 is used.
    b.freeLabelLeft = float(Bar::kLeft) + std::max((b.used + float(Bar::kLength)) / 2 - 180, 4080.0f);
    b.freeLabelShown = b.share < 1;
    return b;
}

int DrvPropertyRules::labelBytes(const QString& label)
{
    int bytes = 0;
    for (const QChar c : label) {
        const auto encoded = toCp932(QString(c));
        // A character the code page cannot encode counts as two bytes. An encodable one counts its
        // encoded length, one or two.
        bytes += encoded ? int(encoded->size()) : 2;
    }
    return bytes;
}

QString DrvPropertyRules::labelTooLongMessage(const QString& label)
{
    // The limit is 11 bytes: a label of 13 bytes gives "2 文字オーバー".
    const int over = labelBytes(label) - 11;
    if (over <= 0)
        return {};
    return QStringLiteral("文字数が ") + QString::number(over) + QStringLiteral(" 文字オーバーです。");
}

QString DrvPropertyRules::labelConfirmation(const QString& current, const QString& typed)
{
    return QStringLiteral("ボリウムラベルを以下の様に変更します。\n\n現在 : ") + current + QStringLiteral("\n変更 : ") +
           typed + QStringLiteral("\n\nよろしいですか？");
}

QString DrvPropertyRules::helpText(bool labelChangeAllowed)
{
    const QString usage = QStringLiteral("ドライブの使用状況が表示されています。");
    if (!labelChangeAllowed)
        return usage;
    return QStringLiteral("ディスクのボリウムラベルを変更できます。\n\n"
                          "ボリウムラベルは半角の場合には11文字まで、全角文字を使った場合には\n"
                          "全角文字は2文字とカウントしてトータル11文字までです。\n\n"
                          "リムーバブルディスクやUSBメモリーの場合には、ディスクを識別するた\n"
                          "めにボリウムラベルが使用されています。名前が重ならないようにユニー\n"
                          "クなボリウムラベルを付けてください。\n\n"
                          "運悪くボリウムラベルとフォルダ名が重なってしまった場合には、アルバ\n"
                          "ム情報が失われることがあります。\n"
                          "また、ボリウムラベルを変更するときには、記憶されているそのディスク\n"
                          "内のアルバム情報を確認しながら変更されますので、DVD-RAM, MOの様に\n"
                          "容量の大きなディスクに数多くのアルバムがある場合には時間がかかりま\n"
                          "す。\n\n"
                          "ディスクは使用開始時にボリウムラベルを付けるようにされることをお勧\n"
                          "めします。\n\n") +
           usage;
}

} // namespace zv
