// The HTML page maker window's settings: showing the work area's settings in both panels
// and the handlers that take a changed setting back into it.
#include "app/web/htmlmaker/frmHtmlPageMaker.h"

#include "app/dialogs/typedfield.h"
#include "app/web/htmlmaker/htmllayout.h"
#include "app/web/htmlmaker/htmlmakerwidgets.h"
#include "platform/controls/choiceservice.h"
#include "platform/prompt/prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

#include <vector>

namespace zv {

using namespace htmlmakerui;

namespace {

// Puts one font row's stored values into its three controls. The point size and the colour value
// become list indices through FontPointToListIndex and ColorListIndex, and the bold flag sets the
// box.
void showFontRow(QComboBox* points, QComboBox* colour, QCheckBox* bold, int16_t point, int32_t colourValue,
                 int16_t boldValue)
{
    select(points, FontPointToListIndex(point));
    select(colour, ColorListIndex(colourValue));
    setChecked(bold, boldValue);
}

} // namespace

// Fills both panels from the work area's condition. SettingsShowing stays set for the whole pass,
// so the change handlers that the controls fire while being filled skip marking the page edited. A
// call made while a pass is already running returns at once.
void frmHtmlPageMaker::ShowHtmlPageSettings()
{
    if (SettingsShowing)
        return;
    SettingsShowing = true;
    HtmlPageCondition& c = cond();
    showPageFileSettings(c);
    showDisplayAreaSettings(c);
    showThumbnailSettings(c);
    showPageTextSettings(c);
    showDisplayPageSettings(c);
    showChosenPictograms(c);
    setCaption();
    SettingsShowing = false;
}

// Each of the two Prev/Next label pairs (k = 0 and 1) is enabled only while its link is non-empty,
// and lblT2_14 only while RootLink is non-empty.
void frmHtmlPageMaker::showPageFileSettings(const HtmlPageCondition& c)
{
    setText(txtPageFolder, c.PageFolder);
    setText(txtPageName, c.PageName);
    setText(txtT2_3, c.RootLink);
    for (int k = 0; k < 2; ++k) {
        lblPrev[size_t(k)]->setEnabled(!c.PrevPageLink.isEmpty());
        lblNext[size_t(k)]->setEnabled(!c.NextPageLink.isEmpty());
    }
    lblT2_14->setEnabled(!c.RootLink.isEmpty());
}

void frmHtmlPageMaker::showDisplayAreaSettings(const HtmlPageCondition& c)
{
    // The size list's entries read "width,height", so a 640 by 480 area is looked up as "640,480".
    // findText gives -1 when no entry has that text.
    const QString dispSize = QString::number(c.DispWidth) + QLatin1Char(',') + QString::number(c.DispHeight);
    select(cmbDispSize, cmbDispSize->findText(dispSize));
    select(cmbFrame, c.FrameUse);
    // The spacing lists step by 10: a stored HSpace of 30 selects index 3, and a value between
    // steps falls to the step below by integer division.
    select(cmbHSpace, c.HSpace / 10);
    select(cmbVSpace, c.VSpace / 10);
    select(cmbFHSpace, c.FHSpace / 10);
    select(cmbFVSpace, c.FVSpace / 10);
    lblPageSize->setText(HtmlAreaLabel(c));
    // The pictograms show the pages' background colour.
    std::vector<QFrame*> pictograms(fraT.begin(), fraT.end());
    // The thumbnail (fraT) and display page (fraD) pictograms all get the same Window colour.
    pictograms.insert(pictograms.end(), fraD.begin(), fraD.end());
    for (QFrame* fra : pictograms) {
        QPalette pal = fra->palette();
        pal.setColor(QPalette::Window, qcolor(c.BackColor));
        fra->setPalette(pal);
    }
}

// Takes c by non-const reference because ThumbRows is recomputed here from the entry count and
// ThumbsPerRow before the labels show it.
void frmHtmlPageMaker::showThumbnailSettings(HtmlPageCondition& c)
{
    const QString thumbSize = QString::number(c.ThumbWidth) + QLatin1Char(',') + QString::number(c.ThumbHeight);
    select(cmbThumbSize, cmbThumbSize->findText(thumbSize));
    select(cmbThumbBoder, c.ThumbBorder);
    select(cmbThumbCellpadding, c.ThumbCellpadding);
    c.ThumbRows = int16_t(HtmlThumbRows(entries().EntryN, c.ThumbsPerRow));
    showThumbsPerRow(QString::number(c.ThumbsPerRow), QString::number(c.ThumbRows));
    // Each page number box shows the same ThumbPageNo; txtThumbPageNo_Change keeps them equal
    // after that.
    for (QLineEdit* box : txtThumbPageNo)
        setText(box, c.ThumbPageNo);
    showFontRow(cmbPageTitleFontPoint, cmbPageTitleColor, chkPageTitleBold, c.PageTitleFontPoint, c.PageTitleColor,
                c.PageTitleBold);
    showFontRow(cmbPageCommentFontPoint, cmbPageCommentColor, chkPageCommentBold, c.PageCommentFontPoint,
                c.PageCommentColor, c.PageCommentBold);
    showFontRow(cmbThumbTitleFontPoint, cmbThumbTitleColor, chkThumbTitleBold, c.ThumbTitleFontPoint, c.ThumbTitleColor,
                c.ThumbTitleBold);
}

// Writes the per-row count after each label's fixed prefix and the row count as it is, in both
// label sets. UpdateThumbsPerRowShown passes " ?" and "?" when no thumbnail fits.
void frmHtmlPageMaker::showThumbsPerRow(const QString& perRow, const QString& rows)
{
    for (int k = 0; k < 2; ++k) {
        lblPerRowTitle[size_t(k)]->setText(QStringLiteral("ﾀｲﾄﾙ") + perRow);
        lblPerRowThumb[size_t(k)]->setText(QStringLiteral("ｻﾑﾈｰﾙ") + perRow);
        lblRows[size_t(k)]->setText(rows);
    }
}

void frmHtmlPageMaker::showPageTextSettings(const HtmlPageCondition& c)
{
    // Builds a style sheet from a stored colour and bold flag: a non-zero bold gives "color:
    // <styleColour result>; font-weight: bold", and 0 gives normal.
    auto textStyle = [](int32_t colour, int16_t bold) {
        return QStringLiteral("color: %1; font-weight: %2")
            .arg(styleColour(colour), bold ? QStringLiteral("bold") : QStringLiteral("normal"));
    };
    // Both copies of the title, comment and thumbnail-title controls show the same settings.
    for (int k = 0; k < 2; ++k) {
        setText(txtTitle[size_t(k)], c.PageTitle);
        txtTitle[size_t(k)]->setStyleSheet(textStyle(c.PageTitleColor, c.PageTitleBold));
        setText(txtComment[size_t(k)], c.PageComment);
        txtComment[size_t(k)]->setStyleSheet(textStyle(c.PageCommentColor, c.PageCommentBold));
        setChecked(chkThumbTitle[size_t(k)], c.ThumbTitleDisp);
    }
}

void frmHtmlPageMaker::showDisplayPageSettings(const HtmlPageCondition& c)
{
    setChecked(chkFullFramePage, c.FullFramePage);
    setChecked(chkStyleSeet, c.StyleSheet);
    setChecked(chkDispTextInner, c.DispTextInner);
    // Only a FullFramePage of exactly 1 enables the layout frames and the style sheet box. The
    // text-inside box also needs StyleSheet 0, the same rule chkStyleSeet_Click keeps when that
    // box changes.
    const bool full = c.FullFramePage == 1;
    for (QWidget* w : {fraFullFrameLayout, fraPhotoSet, fraTextSet, static_cast<QWidget*>(chkStyleSeet)})
        w->setEnabled(full);
    chkDispTextInner->setEnabled(full && c.StyleSheet == 0);
    setChecked(chkDispTriming, c.DispTriming);
    select(cmbOverScan, OverScanListIndex(c.OverScan));
    // The JPEG list starts at level 10, so a JpgLevel of 75 selects index 65.
    select(cmbJpgLevel, c.JpgLevel - 10);
    select(cmbDispBorder, c.DispBorder);
    select(cmbDispCellpadding, c.DispCellpadding);
    // Each row of chkD holds four boxes in the order title, comment, date, time, and every row
    // shows the same four flags.
    for (auto& row : chkD) {
        setChecked(row[0], c.DispTitle);
        setChecked(row[1], c.DispComment);
        setChecked(row[2], c.DispDate);
        setChecked(row[3], c.DispTime);
    }
    showFontRow(cmbDispTitleFontPoint, cmbDispTitleColor, chkDispTitleBold, c.DispTitleFontPoint, c.DispTitleColor,
                c.DispTitleBold);
    showFontRow(cmbDispCommentFontPoint, cmbDispCommentColor, chkDispCommentBold, c.DispCommentFontPoint,
                c.DispCommentColor, c.DispCommentBold);
    showFontRow(cmbDispDateFontPoint, cmbDispDateColor, chkDispDateBold, c.DispDateFontPoint, c.DispDateColor,
                c.DispDateBold);
    setChecked(chkDispNengo, c.DispNengo);
    setChecked(chkDispWeek, c.DispWeek);
}

// One thumbnail pictogram (with or without a frame) and one of the four display page
// pictograms (frame or not, text outside or inside the picture) match the settings.
void frmHtmlPageMaker::showChosenPictograms(const HtmlPageCondition& c)
{
    // Traced choice: frame with text inside gives 2, frame with text outside gives 0, no frame
    // with text inside gives 3, and no frame with text outside gives 1. The other three display
    // pictograms are hidden.
    const bool frame = c.FrameUse == 1;
    fraT[0]->setVisible(frame);
    fraT[1]->setVisible(!frame);
    const int shown = frame ? (c.DispTextInner == 1 ? 2 : 0) : (c.DispTextInner == 1 ? 3 : 1);
    for (int d = 0; d < 4; ++d)
        fraD[size_t(d)]->setVisible(d == shown);
}

// The typed text is checked as a file name, and a refused text leaves PageFolder as it was. During
// a settings pass the value is still stored, but the page is not marked edited.
void frmHtmlPageMaker::txtPageFolder_Change(const QString&)
{
    const auto text =
        AcceptTypedText(txtPageFolder, QStringLiteral("ルートフォルダー"), TypedKind::FileName, kMakerCaption);
    if (!text)
        return;
    cond().PageFolder = *text;
    if (!SettingsShowing)
        setEdited();
}

void frmHtmlPageMaker::txtPageName_Change(const QString&)
{
    const auto text = AcceptTypedText(txtPageName, QStringLiteral("ファイル名"), TypedKind::FileName, kMakerCaption);
    if (!text)
        return;
    cond().PageName = *text;
    // The caption is refreshed right after the name is stored, even during a settings pass.
    setCaption();
    if (!SettingsShowing)
        setEdited();
}

// k picks one of the two title boxes. Both store PageTitle, but only a change in box 0 redisplays
// the page.
void frmHtmlPageMaker::txtTitle_Change(int k, const QString&)
{
    const auto text =
        AcceptTypedText(txtTitle[size_t(k)], QStringLiteral("ページタイトル"), TypedKind::FreeText, kMakerCaption);
    // Unlike the folder and name handlers, this one stores nothing while settings are being shown.
    if (SettingsShowing || !text)
        return;
    cond().PageTitle = *text;
    setEdited();
    if (k == 0)
        redisplay();
}

void frmHtmlPageMaker::txtComment_Change(const QString& typed)
{
    // Without a sending QLineEdit (sender() null or of another type), the typed text is taken as
    // it is, unchecked.
    auto* box = qobject_cast<QLineEdit*>(sender());
    const auto text = box ? AcceptTypedText(box, QStringLiteral("ページコメント"), TypedKind::FreeText, kMakerCaption)
                          : std::optional<QString>(typed);
    if (SettingsShowing || !text)
        return;
    cond().PageComment = *text;
    setEdited();
}

// The two pictograms' page number boxes show one setting: a change in one is copied to the other.
void frmHtmlPageMaker::txtThumbPageNo_Change(int k, const QString&)
{
    const auto text =
        AcceptTypedText(txtThumbPageNo[size_t(k)], QStringLiteral("ページ番号"), TypedKind::FreeText, kMakerCaption);
    // The equality test ends the echo: copying the text into the other box fires that box's
    // handler, which finds ThumbPageNo already equal and returns.
    if (SettingsShowing || !text || *text == cond().ThumbPageNo)
        return;
    cond().ThumbPageNo = *text;
    // 1 - k names the other box: 0 gives 1, and 1 gives 0.
    setText(txtThumbPageNo[size_t(1 - k)], *text);
    setEdited();
}

void frmHtmlPageMaker::cmbOverScan_Click(int index)
{
    // Each list step adds 2 percent: index 0 is 1.0 and index 3 is 1.06. A value equal to the
    // stored one is not marked edited.
    const float value = float(1 + 0.02 * index);
    if (value == cond().OverScan)
        return;
    cond().OverScan = value;
    setEdited();
}

// Shared handler for a checkbox tied to one int16_t setting. It stores the box's value through
// boxValue and, when asked, redisplays the page.
void frmHtmlPageMaker::checkBox(QCheckBox* box, int16_t& field, bool redisplayAfter)
{
    if (SettingsShowing)
        return;
    field = boxValue(box);
    setEdited();
    if (redisplayAfter)
        redisplay();
}

void frmHtmlPageMaker::chkStyleSeet_Click()
{
    if (SettingsShowing)
        return;
    cond().StyleSheet = boxValue(chkStyleSeet);
    // Turning the style sheet on forces text inside the picture, stores that, redisplays, and then
    // locks the box. Turning it off only unlocks the box and leaves DispTextInner as it was.
    if (cond().StyleSheet == 1) {
        chkDispTextInner->setChecked(true);
        cond().DispTextInner = 1;
        setEdited();
        redisplay();
        chkDispTextInner->setEnabled(false);
    } else {
        chkDispTextInner->setEnabled(true);
    }
    setEdited();
}

// Shared list handler: the combo box is not read, because the caller passes the new value. When
// both are asked for, relayout runs before redisplay.
void frmHtmlPageMaker::chooseCompared(QComboBox*, int16_t& field, int value, bool redisplayAfter, bool relayoutAfter)
{
    if (SettingsShowing || field == value)
        return;
    field = int16_t(value);
    setEdited();
    if (relayoutAfter)
        relayout();
    if (redisplayAfter)
        redisplay();
}

// Reads "width,height" from the list's current text, so "640,480" gives 640 and 480. Text with no
// comma is read whole as the width, with height 0. Empty text or an unchanged pair does nothing,
// and a change relayouts before marking edited.
void frmHtmlPageMaker::chooseSize(QComboBox* list, int32_t& width, int32_t& height)
{
    const QString text = list->currentText();
    if (SettingsShowing || text.isEmpty())
        return;
    const int comma = text.indexOf(QLatin1Char(','));
    const int w = text.left(comma).toInt();
    const int h = comma < 0 ? 0 : text.mid(comma + 1).toInt();
    if (w == width && h == height)
        return;
    width = w;
    height = h;
    relayout();
    setEdited();
}

void frmHtmlPageMaker::chooseColour(QComboBox* list, int32_t& field, const QString& title, bool redisplayAfter)
{
    if (SettingsShowing)
        return;
    const int i = list->currentIndex();
    // Indices 0 to 8 take a fixed colour from kColorValues. Any other index, including -1, opens
    // the colour chooser seeded with the current value, and cancelling it leaves both the field
    // and the edited state untouched.
    if (i >= 0 && i <= 8) {
        field = kColorValues[i];
    } else {
        const std::optional<int32_t> chosen = choices().chooseColour(field, title, this);
        if (!chosen)
            return;
        field = *chosen;
    }
    setEdited();
    if (redisplayAfter)
        redisplay();
}

void frmHtmlPageMaker::chooseBackColour()
{
    const std::optional<int32_t> chosen = choices().chooseColour(
        cond().BackColor, QStringLiteral("サムネールページ、ディスプレーページのバックカラー"), this);
    if (!chosen)
        return;
    // Only a different colour marks the page edited, but any accepted choice redisplays the page.
    if (*chosen != cond().BackColor) {
        cond().BackColor = *chosen;
        setEdited();
    }
    redisplay();
}

void frmHtmlPageMaker::UpdateThumbsPerRowShown(int requested)
{
    if (SettingsShowing)
        return;
    // The area label is refreshed before the fit is tried, so it shows the new sizes even when no
    // thumbnail fits.
    lblPageSize->setText(HtmlAreaLabel(cond()));
    const QString normal;
    // When UpdateThumbsPerRow reports that no thumbnail fits across, the counts show as question
    // marks and the three lists that govern the horizontal fit are tinted. They stay tinted until
    // a later call succeeds and clears them with the empty style sheet.
    if (!UpdateThumbsPerRow(cond(), entries().EntryN, requested)) {
        showThumbsPerRow(QStringLiteral(" ?"), QStringLiteral("?"));
        for (QComboBox* box : {cmbHSpace, cmbFHSpace, cmbThumbSize})
            box->setStyleSheet(QStringLiteral("QComboBox { background-color: rgb(255, 200, 200) }"));
        msgBox(QStringLiteral("サムネールが横に1つも入りません。") + kCrLf + kCrLf +
                   QStringLiteral("フレーム使用の有無、サムネールの大きさ、") + kCrLf +
                   QStringLiteral("ブラウザーの使用範囲、フレームの使用範囲") + kCrLf +
                   QStringLiteral("を調節してください。"),
               MsgButtons::OK, QStringLiteral("サムネールページの水平配置"));
        return;
    }
    showThumbsPerRow(QString::number(cond().ThumbsPerRow), QString::number(cond().ThumbRows));
    for (QComboBox* box : {cmbHSpace, cmbFHSpace, cmbThumbSize})
        box->setStyleSheet(normal);
}

void frmHtmlPageMaker::AskThumbsPerRow()
{
    // The upper limit comes from the current condition and is shown in the prompt.
    // ReadThumbsPerRow sorts the answer into one of the cases below, and only Accepted changes the
    // setting.
    const int bound = ThumbsPerRowBound(cond());
    const QString title = QStringLiteral("サムネール横並び数変更");
    const QString current = QString::number(cond().ThumbsPerRow);
    const QString answer =
        inputBox(QStringLiteral("サムネールの横に並んでいる数を入力してください。") + kCrLf + kCrLf +
                     QStringLiteral("現在の横並び数は ") + current + QStringLiteral(" です。") + kCrLf +
                     QStringLiteral("範囲は 1 ～ ") + QString::number(bound) + QStringLiteral("です。"),
                 title, current);
    int value = 0;
    switch (ReadThumbsPerRow(answer, cond().ThumbsPerRow, bound, value)) {
    case PerRowAnswer::NotNumeric:
        msgBox(QStringLiteral("数値を半角で入力してください。"), MsgButtons::OK, title);
        return;
    case PerRowAnswer::BelowOne:
        msgBox(QStringLiteral("横並びの数は 1 以上にしてください。"), MsgButtons::OK, title);
        return;
    case PerRowAnswer::AboveBound:
        msgBox(QStringLiteral("横並びの数は ") + QString::number(bound) + QStringLiteral(" 以下にしてください。"),
               MsgButtons::OK, title);
        return;
    case PerRowAnswer::Accepted:
        // ThumbsPerRow is stored before UpdateThumbsPerRowShown recomputes the rows with that
        // value.
        cond().ThumbsPerRow = int16_t(value);
        UpdateThumbsPerRowShown(value);
        setEdited();
        return;
    // Any other outcome leaves the setting as it was.
    default:
        return;
    }
}

} // namespace zv
