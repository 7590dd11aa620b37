#pragma once
// Reading a PDF back as a user's tools see it: its text layer (pdftotext) and its Title
// (pdfinfo) and its images (pdfimages), from poppler-utils. Empty when the tool is missing or fails.

#include <QProcess>
#include <QRegularExpression>
#include <QString>

namespace zv::test {

inline QString runPdfTool(const QString& tool, const QStringList& args)
{
    QProcess run;
    run.start(tool, args);
    if (!run.waitForFinished(60000) || run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0)
        return {};
    return QString::fromUtf8(run.readAllStandardOutput());
}

inline QString pdfText(const QString& pdf)
{
    return runPdfTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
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
