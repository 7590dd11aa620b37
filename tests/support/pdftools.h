#pragma once
// Reading a PDF back as a user's tools see it: its text layer (pdftotext) and its Title
// (pdfinfo), its images (pdfimages) and its pages as pictures (pdftoppm), from poppler-utils.
// Empty when the tool is missing or fails.

#include "tests/support/testenv.h"

#include <QImage>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>

namespace zv::test {

// Whether the tool is installed, for a test that skips without it.
inline bool havePdfTool(const QString& tool)
{
    return !QStandardPaths::findExecutable(tool).isEmpty();
}

inline bool ranPdfTool(QProcess& run, const QString& tool, const QStringList& args)
{
    run.start(tool, args);
    return run.waitForFinished(120000) && run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0;
}

inline QString runPdfTool(const QString& tool, const QStringList& args)
{
    QProcess run;
    return ranPdfTool(run, tool, args) ? QString::fromUtf8(run.readAllStandardOutput()) : QString();
}

// The text layer, laid out as on the page or (layout false) in the order it was drawn.
inline QString pdfText(const QString& pdf, bool layout = true)
{
    QStringList args{pdf, QStringLiteral("-")};
    if (layout)
        args.prepend(QStringLiteral("-layout"));
    return runPdfTool(QStringLiteral("pdftotext"), args);
}

// A word of a PDF's text layer and its box in points from the page's top-left corner.
struct PdfWord
{
    QString text;
    QRectF box;
};

// The words of one page of the PDF as pdftotext -bbox reads them, in the order drawn; empty
// when the tool fails.
inline QList<PdfWord> pdfWords(const QString& pdf, int page = 1)
{
    const QString html = runPdfTool(QStringLiteral("pdftotext"),
                                    {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
                                     QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
    static const QRegularExpression word(
        QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    QList<PdfWord> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString text = m.captured(5);
        text.replace(QLatin1String("&lt;"), QLatin1String("<"))
            .replace(QLatin1String("&gt;"), QLatin1String(">"))
            .replace(QLatin1String("&quot;"), QLatin1String("\""))
            .replace(QLatin1String("&amp;"), QLatin1String("&"));
        // A face's compatibility forms (the Kangxi radicals "⼀⾏") read as the characters drawn.
        words.append({text.normalized(QString::NormalizationForm_KC),
                      QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                             QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return words;
}

// One page of the PDF as an image at the given resolution; empty when it fails.
inline QImage renderPdf(const QString& pdf, int dpi, int page = 1)
{
    const QString prefix = tempDir() + QStringLiteral("/render");
    QProcess run;
    if (!ranPdfTool(run, QStringLiteral("pdftoppm"),
                    {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), QString::number(page),
                     QStringLiteral("-l"), QString::number(page), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                     pdf, prefix}))
        return {};
    return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

inline QString pdfTitle(const QString& pdf)
{
    const QString info = runPdfTool(QStringLiteral("pdfinfo"), {pdf});
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^Title:\\s*(.*)$"), QRegularExpression::MultilineOption).match(info);
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

// The number of images each page of the PDF draws (pdfimages -list), -1 when the tool fails.
inline int pdfImageCount(const QString& pdf)
{
    const QString list = runPdfTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    if (list.isEmpty())
        return -1;
    // Two heading lines, then one line an image.
    return int(list.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size()) - 2;
}

// Whether a document ended by a photo that could not be made kept what was drawn before it:
// the `before` photos, and when the photo was drawn in bands, the bands read before it failed.
inline bool keptWhatWasDrawn(const QString& pdf, int before, bool bandsDrawn)
{
    const int images = pdfImageCount(pdf);
    return bandsDrawn ? images > before : images == before;
}

} // namespace zv::test
