#pragma once
// frmPDSLogo: the modal maker of a small logo picture for the exhibition site from typed
// text: a 150 x 42 thumbnail-page logo or a 72 x 72 display-page logo, with font, colours,
// line spacing, file name and type (GIF and PNG with white transparent). It writes the file
// into the album folder, where it becomes one of the album's pictures. The text layout is
// widget-free beside it, with the measuring of a line handed in.

#include <QDialog>
#include <QFont>
#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace zv {

// The text with trailing blanks (" ", "　") and trailing CR LF pairs removed.
QString TrimLogoText(const QString& text);

struct LogoLayout
{
    QStringList lines;
    std::vector<QPoint> tops; // each line's top-left corner
    int X = 0, Y = 0;         // the text block's top-left corner
    int blockWidth = 0, blockHeight = 0;
};

// Lines split at CR LF, each centred across, the block centred down, lineSpacing pixels
// added between lines. measure gives a line's width and height in pixels. An empty text
// (after trimming) has no lines.
LogoLayout LayoutLogo(const QString& text, QSize surface, int lineSpacing,
                      const std::function<QSizeF(const QString&)>& measure);

// The refusal of a typed file name: empty, holding "/" or "\", or "." or ".."; empty when fine.
QString LogoFileNameProblem(const QString& name);

struct LogoInput
{
    bool ThumbDispSel = true; // true: the thumbnail-page logo
    QString SaveFolder;
    int PicN = 0;            // pictures of the open album
    int* PdsLogoN = nullptr; // logos made since the editor opened; one more per file
};

class frmPDSLogo : public QDialog
{
    Q_OBJECT
public:
    frmPDSLogo(LogoInput& input, QWidget* parent = nullptr);

    bool Saved() const { return m_Saved; }
    QString SaveFileName() const { return m_LogoFileName + QLatin1Char('.') + m_LogoFileType; }
    // The logo as the preview shows it (with the outline of the text block).
    QImage preview() const { return m_preview; }
    // The logo as the file receives it.
    QImage renderLogo() const;

    void takeText();
    void create();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void repaintLogo();
    QImage render(LogoLayout* layout) const;

    LogoInput& m_in;
    QSize m_size;
    QString m_LogoText;
    int32_t m_LogoBackColor = 0xFFFFFF;
    QString m_LogoFontName;
    int m_LogoFontSize = 20;
    int32_t m_LogoTextColor = 0;
    bool m_bold = false, m_italic = false, m_underline = false;
    int m_LineSpacing = 0;
    int m_TextBlockWidth = 0, m_TextBlockHeight = 0;
    QString m_LogoFileName;
    QString m_LogoFileType = QStringLiteral("gif");
    bool m_TransparentWhite = true;
    bool m_Saved = false;
    QImage m_preview;

    QPlainTextEdit* Text1;
    QLabel* Picture1;
    QComboBox* Combo1;
    QLineEdit* Text2;
    QComboBox* Combo2;
    QCheckBox* Check1;
};

} // namespace zv
