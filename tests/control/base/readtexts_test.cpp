#include "control/base/readtexts.h"

#include "control/base/olevariant.h"
#include "control/base/recordreader.h"
#include "control/base/recordwriter.h"

#include <gtest/gtest.h>

using namespace orvi;

namespace {

QString damagedText(int n)
{
    return QStringLiteral("読%1").arg(n) + QChar(QChar::ReplacementCharacter);
}

QByteArray damagedBytes(int n)
{
    return zv::toCp932(QStringLiteral("読%1").arg(n)).value() + "\x80";
}

} // namespace

// A text's read bytes travel with the record that read it and with the records copying the
// text from it: two records whose texts read alike (each damaged byte becomes U+FFFD) each
// write their own bytes, however many other damaged texts were read meanwhile, and a copy
// without them is refused instead of borrowing another record's bytes.
TEST(ReadTexts, EachRecordWritesTheBytesItReadOrCopied)
{
    const QByteArray first = QByteArray("\x82\xA0") + "\x80";
    const QByteArray second = QByteArray("\x82\xA0") + "\xFD";
    const auto counted = [](const QByteArray& bytes) { return QByteArray(1, char(bytes.size())) + '\0' + bytes; };
    const auto readOne = [&](const QByteArray& bytes, ReadTexts& into) {
        RecordReader in(counted(bytes));
        in.keepTextsIn(&into);
        return in.readText();
    };
    ReadTexts readFirst, readSecond;
    const QString text = readOne(first, readFirst);
    ASSERT_EQ(readOne(second, readSecond), text);
    ASSERT_EQ(text, QStringLiteral("あ") + QChar(QChar::ReplacementCharacter));

    QByteArray others;
    for (int n = 0; n < 10000; ++n)
        others += counted(damagedBytes(n));
    RecordReader in(others);
    for (int n = 0; n < 10000; ++n)
        ASSERT_EQ(in.readText(), damagedText(n));

    ReadTexts copyOfSecond, copyOfFirst;
    copyOfSecond.keepFrom(readSecond, text);
    copyOfFirst.keepAll(readFirst);
    const auto written = [&](const ReadTexts* read) {
        RecordWriter out;
        out.useReadTexts(read);
        out.writeText(text);
        return out.ok() ? out.data() : QByteArray();
    };
    EXPECT_EQ(written(&copyOfFirst), counted(first));
    EXPECT_EQ(written(&copyOfSecond), counted(second));
    EXPECT_EQ(written(nullptr), QByteArray());
    EXPECT_FALSE(isStorableText(text));
    EXPECT_TRUE(isStorableText(text, &copyOfSecond));

    // In a text file's lines as well; a text given since stays refused.
    const QString line = QStringLiteral("タイトル:") + text + QStringLiteral("\r\n");
    const QByteArray label = zv::toCp932(QStringLiteral("タイトル:")).value();
    EXPECT_EQ(encodeWithReadTexts(line, &copyOfSecond), label + second + "\r\n");
    EXPECT_EQ(encodeWithReadTexts(line, &copyOfFirst), label + first + "\r\n");
    EXPECT_FALSE(encodeWithReadTexts(line, nullptr).has_value());
    EXPECT_FALSE(encodeWithReadTexts(line + QChar(QChar::ReplacementCharacter), &copyOfFirst).has_value());

    // A text CP932 writes as it was read keeps nothing.
    ReadTexts plain;
    plain.keep(QStringLiteral("読"), QByteArray("\x93\xC7"));
    EXPECT_TRUE(plain.isEmpty());
}
