// The program folder's site files: what the builder and the pages rely on in them.
#include "app/web/exhibition/builder/pageexpansion.h"
#include "platform/imaging/imagingcomponent.h"
#include "platform/programfolder/programfolder.h"
#include "platform/text/cp932.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace zv;
using namespace zv::exhibition;

namespace {

// Reads a site file from the program folder as raw bytes. A failed open is logged as a non-fatal
// failure naming the file, and the read then gives no bytes, so callers that need content must
// check for emptiness themselves.
QByteArray dataFile(const QString& name)
{
    QFile file(programFolder() + QLatin1Char('/') + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

// The literal file references (href and src values without a placeholder) of a template.
QStringList literalReferences(const QString& text)
{
    QStringList refs;
    // Only double-quoted attribute values are captured, so single-quoted or unquoted references
    // are never checked.
    static const QRegularExpression re(QStringLiteral("(?:href|src)=\"([^\"]*)\""));
    for (auto it = re.globalMatch(text); it.hasNext();) {
        const QString ref = it.next().captured(1);
        // Values with a placeholder are filled in at build time, and script or "http"-prefixed
        // values do not name site files, so only the remaining values are treated as literal
        // references.
        if (!ref.contains(QStringLiteral("<<")) && !ref.startsWith(QStringLiteral("javascript:")) &&
            !ref.startsWith(QStringLiteral("http")))
            refs << ref;
    }
    return refs;
}

} // namespace

TEST(SiteData, TemplatesAndSheets)
{
    // entries is the size of the table the template expands against, so every placeholder index
    // must be below it; with 0, any placeholder fails, because even index 0 is not below 0.
    struct Case
    {
        const char* name;
        int entries;
        const char* declaration;
    } cases[] = {
        {"pds_F.txt", 28, "charset=Shift_JIS"},         {"pds_T.txt", 28, "charset=Shift_JIS"},
        {"pds_FE.txt", 24, "charset=Shift_JIS"},        {"pds_main.txt", 24, "charset=Shift_JIS"},
        {"pds_Fcss.css", 28, "@charset \"Shift_JIS\""}, {"pds_Ecss.css", 28, "@charset \"Shift_JIS\""},
        {"pds_Lcss.css", 28, "@charset \"Shift_JIS\""}, {"pds_maincss.css", 0, "@charset \"Shift_JIS\""},
        {"pds_FEcss.css", 0, "@charset \"Shift_JIS\""}, {"pds_EEcss.css", 0, "@charset \"Shift_JIS\""},
        {"pds_LEcss.css", 0, "@charset \"Shift_JIS\""},
    };
    // Whitespace is allowed inside the brackets, so "<< 3 >>" counts as index 3.
    static const QRegularExpression placeholder(QStringLiteral("<<\\s*(\\d+)\\s*>>"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = dataFile(QLatin1String(c.name));
        ASSERT_FALSE(bytes.isEmpty());
        const QString text = fromCp932(bytes);
        EXPECT_FALSE(text.contains(QChar(0xFFFD))) << "every byte is CP932";
        // The declaration is looked for in the raw bytes, and only in the first 1024 of them.
        EXPECT_TRUE(bytes.left(1024).contains(c.declaration)) << "the code page is declared early";
        // Every "<<" opens a placeholder of an entry the page's table has.
        EXPECT_EQ(text.count(QStringLiteral("<<")), text.count(placeholder));
        for (auto it = placeholder.globalMatch(text); it.hasNext();)
            EXPECT_LT(it.next().captured(1).toInt(), c.entries);
        // Expansion gets exactly entries empty strings, so it must succeed with a table of that
        // size.
        EXPECT_TRUE(ExpandTemplate(text, QStringList(c.entries)).ok);
    }
}

TEST(SiteData, PlaceholdersWhereThePagesNeedThem)
{
    const QString display = fromCp932(dataFile(QStringLiteral("pds_F.txt")));
    // Only whitespace may come between the comment placeholder and the row's closing tag.
    EXPECT_TRUE(display.contains(QRegularExpression(QStringLiteral("<<15>>\\s*</tr>"))))
        << "the comment cell may open a row: the template closes it";
    const QString thumbnails = fromCp932(dataFile(QStringLiteral("pds_main.txt")));
    // The style block may hold only plain text and placeholders, and it must end with placeholder
    // 10.
    EXPECT_TRUE(thumbnails.contains(
        QRegularExpression(QStringLiteral("<style[^>]*>[^<]*(?:<<\\d+>>[^<]*)*<<10>>\\s*</style>"))));
    // Placeholder 6 must be the whole content of the list, apart from whitespace.
    EXPECT_TRUE(thumbnails.contains(QRegularExpression(QStringLiteral("<ul>\\s*<<6>>\\s*</ul>"))));
    EXPECT_TRUE(
        fromCp932(dataFile(QStringLiteral("pds_script.js"))).contains(QStringLiteral("function MM_openBrWindow4(")));
}

TEST(SiteData, PagesNameOnlyFilesTheirSiteHolds)
{
    // The paths are relative to the built site. pds_T.txt is checked against its own, smaller set
    // below.
    const QStringList site = {
        "css/pds_maincss.css",    "css/pds_Fcss.css",       "css/pds_Ecss.css",        "css/pds_Lcss.css",
        "css/pds_FEcss.css",      "css/pds_EEcss.css",      "css/pds_LEcss.css",       "java/pds_script.js",
        "image/pds_leftbtn.gif",  "image/pds_rightbtn.gif", "image/pds_largerbtn.gif", "image/pds_returnbtn.gif",
        "image/pds_closebtn.gif",
    };
    const QStringList testSite = {"css/pds_Fcss.css",     "css/pds_Ecss.css",      "css/pds_Lcss.css",
                                  "java/pds_script.js",   "image/pds_Fbutton.gif", "image/pds_Ebutton.gif",
                                  "image/pds_Lbutton.gif"};
    for (const char* name : {"pds_F.txt", "pds_FE.txt", "pds_main.txt"})
        for (const QString& ref : literalReferences(fromCp932(dataFile(QLatin1String(name)))))
            EXPECT_TRUE(site.contains(ref)) << name << ": " << ref.toStdString();
    const QStringList testRefs = literalReferences(fromCp932(dataFile(QStringLiteral("pds_T.txt"))));
    // Without this check, a template with no literal references would pass the loop below without
    // testing anything.
    EXPECT_FALSE(testRefs.isEmpty());
    for (const QString& ref : testRefs)
        EXPECT_TRUE(testSite.contains(ref)) << "pds_T.txt: " << ref.toStdString();
}

TEST(SiteData, PicturesLoad)
{
    QStringList names;
    // The frame pictures are numbered 0 to 7, giving eight files.
    for (int shape = 0; shape <= 7; ++shape)
        names << QStringLiteral("pds_frame%1.bmp").arg(shape);
    names << QStringList{"pds_leftbtn.gif",  "pds_rightbtn.gif", "pds_largerbtn.gif", "pds_returnbtn.gif",
                         "pds_closebtn.gif", "pds_Fbutton.gif",  "pds_Ebutton.gif",   "pds_Lbutton.gif",
                         "pds_slogo.gif",    "pds_dlogo.gif"};
    for (const QString& name : names) {
        ImagingComponent lead;
        // A fresh component loads each picture, so no state carries over from one file to the
        // next.
        EXPECT_TRUE(lead.load(programFolder() + QLatin1Char('/') + name, 24).ok()) << name.toStdString();
        // A loaded picture must also be taller than 8 pixels, so a load that reports success with
        // an almost empty bitmap still fails.
        EXPECT_GT(lead.bitmapHeight(), 8) << name.toStdString();
    }
}
