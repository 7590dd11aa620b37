#pragma once
// frmTextAreaEdit: edits one text area of the HTML page maker's entry list: its text,
// font, colours, alignment and padding. Three views: the text in its own font and colours,
// a preview of the cell's markup (written to the data folder as Shift_JIS and read back
// from there each time, so it is never stale) and the markup itself. Every change goes
// into the record at once; closing keeps them all. UI thread; shown modally.

#include "app/web/htmlmaker/htmlrecords.h"

#include <QDialog>

#include <array>

class QAction;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QTextBrowser;

namespace zv {

// The cell's markup for the preview and the source view (eight lines, CR LF each); the
// text stays raw, each CR LF becoming "<BR>".
QString WriteTextAreaHtml(const HtmlTextArea& area, int thumbWidth, int thumbHeight);
// A chosen font size stored as one of the maker's sizes.
int16_t TextAreaFontSize(double points);

class frmTextAreaEdit : public QDialog
{
    Q_OBJECT
public:
    frmTextAreaEdit(HtmlTextArea& area, int entryIndex, int thumbWidth, int thumbHeight, const QString& previewFile,
                    QWidget* parent = nullptr);

    void Command2_Click(int index);
    void mnuFont_Click();
    void mnuBackColor_Click();
    void mnuAroundSpace_Click();
    void setAlignment(bool horizontal, int16_t value);
    bool sourceView() const { return SourceView; }
    QString areaHtml() const { return AreaHtml; }

private:
    void buildEditMenu(QMenuBar* bar);
    void buildButtons();
    void placeWidgets(int top);
    void Text1_Change();
    void showFontSizeHelp();
    void FormatTextAreaEditBox();
    void ApplyTextAreaFormat();
    // Writes the cell's markup to the preview file and answers its bytes; a file that cannot
    // be written is told, with the reason.
    QByteArray writePreview();
    void refresh();
    void markAlignment();

    HtmlTextArea& m_area;
    int m_entryIndex;
    int m_thumbW, m_thumbH;
    QString PreviewFile;
    QString AreaHtml;
    bool SourceView = false;
    bool m_applying = false;

    std::array<QPushButton*, 3> Command2{};
    std::array<QPushButton*, 2> Command1{};
    QPlainTextEdit* Text1 = nullptr;
    QTextBrowser* WebBrowser1 = nullptr;
    std::array<QAction*, 3> mnuH{}; // mnuLeft, mnuCenterLR, mnuRight
    std::array<QAction*, 3> mnuV{}; // mnuUpper, mnuCenterUD, mnuUnder
};

} // namespace zv
