#pragma once
// What a recorded print wrote, read back as a reader of the sheet would.

#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace zv::test {

// The first text of the first page, put back together from the lines its cell broke it into
// (a long folder path in a title): the text operations of one font that follow each other.
inline QString firstPrintedText(const QStringList& operations)
{
    static const QRegularExpression text(QStringLiteral("^text \\S+ \\S+ (.*?) \"(.*)\"$"));
    QString font, joined;
    for (const QString& operation : operations) {
        const QRegularExpressionMatch match = text.match(operation);
        if (!match.hasMatch()) {
            if (joined.isEmpty())
                continue;
            break;
        }
        if (joined.isEmpty())
            font = match.captured(1);
        else if (match.captured(1) != font)
            break;
        joined += match.captured(2);
    }
    return joined;
}

} // namespace zv::test
