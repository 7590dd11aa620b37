// The settings tab of the exhibition editor: the site's folders and prefix, the picture
// count, the two logos with their previews, the album title and its size, the reference
// size with its exponent and the frame-width mode.
#include "app/dialogs/frmDirSelectBox.h"
#include "app/dialogs/frmFileSelectBox.h"
#include "app/dialogs/typedfield.h"
#include "app/foundation/pathhelpers.h"
#include "app/web/exhibition/editor/frmVIZarado.h"
#include "app/web/exhibition/editor/frmVIZaradoParts.h"
#include "app/web/exhibition/editor/vizaradologic.h"
#include "control/base/derivednames.h"
#include "platform/fs/pathjoin.h"
#include "platform/prompt/prompt.h"
#include "platform/text/crlf.h"
#include "platform/text/rounding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>
#include <array>
#include <tuple>

namespace zv {

namespace {

// Caption handed with every typed-text check of this tab.
const QString kSettingsCaption = QStringLiteral("全体設定");

} // namespace

// Builds the tab's widgets and layout first, then connects their signals, since each connection
// needs the widget pointers made above. The handlers write straight into m_records->PdsInfo,
// except the album title, which goes into the album record.
QWidget* frmVIZarado::buildSettingsTab()
{
    auto* tab = new QWidget(this);
    auto* grid = new QGridLayout(tab);
    // Makes a typed line edit owned by the tab and named like its member.
    auto lineEdit = [&](const char* name) {
        auto* e = new TypedLineEdit(tab);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    Text1 = lineEdit("Text1");
    Text2 = lineEdit("Text2");
    Text8 = lineEdit("Text8");
    Text5 = lineEdit("Text5");
    Command2 = new QPushButton(QStringLiteral("参照"), tab);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command3 = new QPushButton(QStringLiteral("参照"), tab);
    Command3->setObjectName(QStringLiteral("Command3"));
    grid->addWidget(new QLabel(QStringLiteral("ルートフォルダ"), tab), 0, 0);
    grid->addWidget(Text1, 0, 1, 1, 3);
    grid->addWidget(Command2, 0, 4);
    grid->addWidget(new QLabel(QStringLiteral("トップリンクファイル"), tab), 1, 0);
    grid->addWidget(Text2, 1, 1, 1, 3);
    grid->addWidget(Command3, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("ファイル名の先頭文字"), tab), 2, 0);
    grid->addWidget(Text8, 2, 1);

    auto* each = new QGroupBox(QStringLiteral("各画像"), tab);
    auto* eg = new QGridLayout(each);
    // Combo1[0] holds the picture count, [1] and [2] the thumbnail-page and display-page logo
    // picture numbers, and [3] the title font percent.
    for (int i = 0; i < 4; ++i) {
        Combo1[size_t(i)] = new QComboBox(each);
        Combo1[size_t(i)]->setObjectName(QStringLiteral("Combo1_%1").arg(i));
    }
    // The font percent combo is editable so that a percent outside its list can be typed; Return
    // clamps it in titleFontTaken(true).
    Combo1[3]->setEditable(true);
    eg->addWidget(new QLabel(QStringLiteral("絵の枚数"), each), 0, 0);
    eg->addWidget(Combo1[0], 0, 1);
    Image1 = new QLabel(each);
    Image2 = new QLabel(each);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image2->setObjectName(QStringLiteral("Image2"));
    for (QLabel* image : {Image1, Image2}) {
        image->setFixedSize(80, 60);
        image->setFrameShape(QFrame::Box);
        image->setAlignment(Qt::AlignCenter);
    }
    for (int i = 0; i < 2; ++i) {
        Command4[size_t(i)] = new QPushButton(QStringLiteral("ロゴ作成"), each);
        Command4[size_t(i)]->setObjectName(QStringLiteral("Command4_%1").arg(i));
        // i is captured by value, so each button passes its own logo slot, 0 or 1.
        connect(Command4[size_t(i)], &QPushButton::clicked, this, [this, i] { Command4_Click(i); });
    }
    eg->addWidget(new QLabel(QStringLiteral("ｻﾑﾈｰﾙﾍﾟｰｼﾞのロゴ画像番号"), each), 1, 0);
    eg->addWidget(Combo1[1], 1, 1);
    eg->addWidget(Image1, 1, 2);
    eg->addWidget(Command4[0], 1, 3);
    eg->addWidget(new QLabel(QStringLiteral("表示ページのロゴ画像番号"), each), 2, 0);
    eg->addWidget(Combo1[2], 2, 1);
    eg->addWidget(Image2, 2, 2);
    eg->addWidget(Command4[1], 2, 3);
    Text3 = new TypedPlainTextEdit(each);
    Text3->setObjectName(QStringLiteral("Text3"));
    Text3->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text3->setMaximumHeight(60);
    eg->addWidget(new QLabel(QStringLiteral("サムネールページタイトル(アルバムタイトル)"), each), 3, 0, 1, 2);
    eg->addWidget(Text3, 4, 0, 1, 4);
    eg->addWidget(new QLabel(QStringLiteral("フォントサイズ(%)"), each), 5, 0);
    eg->addWidget(Combo1[3], 5, 1);

    auto* size = new QGroupBox(QStringLiteral("サイズ"), each);
    auto* sg = new QGridLayout(size);
    sg->addWidget(new QLabel(QStringLiteral("基準サイズ(最大サイズ)"), size), 0, 0);
    // Label8 and Text6 share one grid cell with Text6 hidden. A press on Label8 swaps in Text6
    // through eventFilter, and Return or focus-out commits it in referenceSizeTaken and swaps
    // back.
    Label8 = new QLabel(size);
    Label8->setObjectName(QStringLiteral("Label8"));
    Label8->setFrameShape(QFrame::Panel);
    Label8->setCursor(Qt::PointingHandCursor);
    Label8->installEventFilter(this);
    Text6 = new TypedLineEdit(size);
    Text6->setObjectName(QStringLiteral("Text6"));
    Text6->hide();
    Text6->installEventFilter(this);
    sg->addWidget(Label8, 0, 1);
    sg->addWidget(Text6, 0, 1);
    sg->addWidget(new QLabel(QStringLiteral("mm"), size), 0, 2);
    sg->addWidget(new QLabel(QStringLiteral("大きさ比例乗数"), size), 1, 0);
    Combo3 = new QComboBox(size);
    Combo3->setObjectName(QStringLiteral("Combo3"));
    sg->addWidget(Combo3, 1, 1);
    sg->addWidget(new QLabel(QStringLiteral("指数"), size), 1, 2);
    Label9 = new QLabel(QStringLiteral("額縁幅が 比例/一定"), size);
    Label9->setObjectName(QStringLiteral("Label9"));
    Label10 = new QLabel(size);
    Label10->setObjectName(QStringLiteral("Label10"));
    Label10->setFrameShape(QFrame::Panel);
    Label10->setToolTip(QStringLiteral("クリックすると変更できます"));
    Label10->setCursor(Qt::PointingHandCursor);
    // A press on Label10 toggles the frame-width mode in eventFilter; the filter only toggles it
    // while the label is enabled.
    Label10->installEventFilter(this);
    sg->addWidget(Label9, 2, 0);
    sg->addWidget(Label10, 2, 1);
    for (QLabel* label : {Label8, Label10})
        label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    sg->setRowStretch(3, 1);
    // The size group sits at column 4 of the per-picture group and spans its six rows.
    eg->addWidget(size, 0, 4, 6, 1);
    grid->addWidget(each, 3, 0, 1, 5);
    grid->addWidget(new QLabel(QStringLiteral("著作権記述"), tab), 4, 0);
    grid->addWidget(Text5, 4, 1, 1, 4);
    grid->setRowStretch(5, 1);
    grid->setColumnStretch(3, 1);

    // Each text goes into the site's information file: a character it cannot hold is left
    // out as it is typed (a folder it cannot hold is refused as it is picked), so that the
    // settings can always be saved.
    const std::array<std::tuple<QLineEdit*, QString PdsSettings::*, QString, TypedKind>, 4> texts{{
        {Text1, &PdsSettings::RootFolder, QStringLiteral("ルートフォルダ"), TypedKind::FileName},
        {Text2, &PdsSettings::TopLinkFile, QStringLiteral("トップリンクファイル"), TypedKind::FileName},
        {Text8, &PdsSettings::FilePrefix, QStringLiteral("ファイル名の先頭文字"), TypedKind::FileName},
        {Text5, &PdsSettings::CopyrightText, QStringLiteral("著作権記述"), TypedKind::FreeText},
    }};
    // A change is stored through the member pointer only when AcceptTypedText returns a value.
    // Otherwise the field keeps its last accepted text.
    for (const auto& [box, field, name, kind] : texts) {
        connect(box, &QLineEdit::textChanged, this, [this, box, field, name, kind] {
            if (const auto text = AcceptTypedText(box, name, kind, kSettingsCaption))
                m_records->PdsInfo.*field = *text;
        });
    }
    SetTypedField(Text3, QStringLiteral("アルバムタイトル"), TypedKind::FreeText, kSettingsCaption);
    connect(Text3, &QPlainTextEdit::textChanged, this, [this] {
        // Returns when the box already shows the stored title, so writing the title into the box
        // in ShowPdsSettings stores nothing and does not mark the album as edited.
        if (!m_in.records || m_in.records->AlbumRecord.AlbTitle == Text3->toPlainText())
            return;
        const auto title =
            AcceptTypedText(Text3, QStringLiteral("アルバムタイトル"), TypedKind::FreeText, kSettingsCaption);
        if (m_in.records->AlbumRecord.AlbTitle == *title)
            return;
        m_in.records->AlbumRecord.AlbTitle = *title;
        // The shared flag is raised only for a real title change.
        if (m_in.shared)
            m_in.shared->PdsAlbumEdited = true;
    });
    connect(Combo1[0], &QComboBox::activated, this, &frmVIZarado::picCountChosen);
    connect(Combo1[1], &QComboBox::activated, this, [this](int i) { logoChosen(1, i); });
    connect(Combo1[2], &QComboBox::activated, this, [this](int i) { logoChosen(2, i); });
    // Picking or typing stores the value as it stands (a half-typed entry may store 0); only
    // Return applies the 10–1000 limit.
    connect(Combo1[3], &QComboBox::activated, this, [this] { titleFontTaken(false); });
    connect(Combo1[3], &QComboBox::editTextChanged, this, [this] {
        // m_showing keeps the setEditText calls in ShowPdsSettings and titleFontTaken from storing
        // the value back.
        if (!m_showing)
            titleFontTaken(false);
    });
    connect(Combo1[3]->lineEdit(), &QLineEdit::returnPressed, this, [this] { titleFontTaken(true); });
    connect(Combo3, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        // Only a numeric text is stored, and not while the tab is being filled.
        if (!m_showing && NumericValue(t))
            m_records->PdsInfo.SizeExponent = float(*NumericValue(t));
    });
    connect(Text6, &QLineEdit::returnPressed, this, &frmVIZarado::referenceSizeTaken);
    connect(Command2, &QPushButton::clicked, this, &frmVIZarado::chooseRootFolder);
    connect(Command3, &QPushButton::clicked, this, &frmVIZarado::chooseTopPage);
    return tab;
}

// Copies the stored settings into the tab's widgets; with refill the combo lists are rebuilt first
// from the album's picture count. m_showing stays set throughout so the guarded handlers ignore
// these programmatic changes.
void frmVIZarado::ShowPdsSettings(bool refill)
{
    m_showing = true;
    const PdsSettings& s = m_records->PdsInfo;
    const int picN = album().PicN();
    Text1->setText(s.RootFolder);
    Text2->setText(s.TopLinkFile);
    Text8->setText(s.FilePrefix);
    if (refill) {
        Combo1[0]->clear();
        for (int i = 1; i <= picN; ++i)
            Combo1[0]->addItem(QString::number(i));
        for (int c : {1, 2}) {
            Combo1[size_t(c)]->clear();
            Combo1[size_t(c)]->addItem(QStringLiteral("なし"));
            for (int i = 1; i <= picN; ++i)
                Combo1[size_t(c)]->addItem(QString::number(i));
        }
    }
    // Entry i holds count i+1, so a count of 3 selects index 2.
    Combo1[0]->setCurrentIndex(s.PicCount - 1);
    // Entry 0 is "なし" and entry k is picture k. A number outside 0..picN gives index -1, for
    // example 7 with five pictures, and this leaves no entry selected.
    Combo1[1]->setCurrentIndex(s.ThumbLogoPicNo >= 0 && s.ThumbLogoPicNo <= picN ? s.ThumbLogoPicNo : -1);
    Combo1[2]->setCurrentIndex(s.DispLogoPicNo >= 0 && s.DispLogoPicNo <= picN ? s.DispLogoPicNo : -1);
    Label10->setText(s.FrameWidthMode == 1 ? QStringLiteral("比例") : QStringLiteral("一定"));
    bool readyMade = false;
    // The frame-width mode can only be changed when at least one used picture has FramePicNo 0.
    // The loop looks at no more than kPdsMaxPictures entries.
    for (int k = 0; k < s.PicCount && k < kPdsMaxPictures; ++k)
        readyMade = readyMade || m_records->PdsPictures[size_t(k)].FramePicNo == 0;
    Label9->setEnabled(readyMade);
    Label10->setEnabled(readyMade);
    if (refill) {
        Combo1[3]->clear();
        // The list offers 10 to 200 in steps of 10, but a typed percent up to 1000 is kept.
        for (int v = 10; v <= 200; v += 10)
            Combo1[3]->addItem(QString::number(v));
    }
    Combo1[3]->setEditText(QString::number(double(s.AlbumTitleFontPercent)));
    Label8->setText(QString::number(s.ReferenceSize));
    if (refill) {
        Combo3->clear();
        // 101 entries from "0.00" to "1.00". An exponent is matched by its two-decimal text, so
        // 0.333 selects "0.33", while 1.5 finds no "1.50" and the selection is cleared.
        for (int i = 0; i <= 100; ++i)
            Combo3->addItem(QString::number(i / 100.0, 'f', 2));
    }
    const int exponentIndex = Combo3->findText(QString::number(double(s.SizeExponent), 'f', 2));
    Combo3->setCurrentIndex(exponentIndex);
    // Logo number 0 shows the program's default picture instead of an album thumbnail.
    showLogoPreview(Image1, s.ThumbLogoPicNo, QStringLiteral("pds_tlogo.jpg"));
    showLogoPreview(Image2, s.DispLogoPicNo, QStringLiteral("pds_dlogo.jpg"));
    Text5->setText(s.CopyrightText);
    Check1->setChecked(s.AutoCommentLayout == 1);
    // The box is set only when it differs; the change handler then finds the title equal and
    // stores nothing.
    if (m_in.records && Text3->toPlainText() != m_in.records->AlbumRecord.AlbTitle)
        Text3->setPlainText(m_in.records->AlbumRecord.AlbTitle);
    m_showing = false;
}

// picNo counts from 1, so picture 3 reads AlbumPics[2]. Tries the thumbnail's "j.jpg", then its
// ".bmp", then the ".bmp" at the old thumbnail path, and returns a null image when the last
// candidate is no file or fails to load.
QImage frmVIZarado::thumbnailOf(int picNo) const
{
    if (!m_in.records || picNo < 1 || picNo > album().PicN())
        return {};
    const orvi::PictureInfo& pic = m_in.records->AlbumPics[size_t(picNo - 1)];
    const QString base = orvi::GetThumbnailBasePath(m_in.AlbumInfoFolder, pic);
    QString path = base + QStringLiteral("j.jpg");
    if (!QFileInfo::exists(path))
        path = base + QStringLiteral(".bmp");
    if (!QFileInfo::exists(path))
        path = orvi::GetOldThumbnailBasePath(m_in.AlbumInfoFolder, pic.FileName) + QStringLiteral(".bmp");
    QImage image;
    if (!QFileInfo(path).isFile() || !image.load(path))
        return {};
    return image;
}

// The image is shrunk to the label less 4 pixels each way (76×56 for the 80×60 labels), keeping
// its aspect ratio, so it fits inside the box frame.
void frmVIZarado::showLogoPreview(QLabel* label, int picNo, const QString& defaultFile)
{
    QImage image;
    if (picNo == 0)
        image.load(childPath(m_in.ProgramFolder, defaultFile));
    else
        image = thumbnailOf(picNo);
    if (image.isNull())
        return; // the previous picture stays
    label->setPixmap(
        QPixmap::fromImage(image.scaled(label->size() - QSize(4, 4), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

// index counts from 0, so n is the chosen count. Lowering the count asks first and cuts the pages;
// raising it grows them. A refusal or a failed growth puts the combo back on the old count, and an
// unchanged count does nothing.
void frmVIZarado::picCountChosen(int index)
{
    const int n = index + 1;
    const int c = m_records->PdsInfo.PicCount;
    if (n < c) {
        const QString question = QStringLiteral("絵の枚数を減らすと、減らした絵の設定は") + kCrLf +
                                 QStringLiteral("初期値に戻されてしまいます。") + kCrLf + kCrLf +
                                 QStringLiteral("減らしてよろしいですか？");
        if (msgBox(question, MsgButtons::OKCancel, QStringLiteral("絵の枚数減少"), MsgIcon::Information, 2) !=
            MsgResult::OK) {
            Combo1[0]->setCurrentIndex(c - 1);
            return;
        }
        CutPagesTo(*m_records, n);
    } else if (n > c) {
        if (!GrowPagesTo(*m_records, album(), n)) {
            Combo1[0]->setCurrentIndex(c - 1);
            return;
        }
        // Shows the count the records hold after growing.
        Combo1[0]->setCurrentIndex(m_records->PdsInfo.PicCount - 1);
    } else {
        return;
    }
    // The page, frame and comment grids are marked unfilled so they are rebuilt from the changed
    // records.
    m_PageGridFilled = m_FrameGridFilled = m_CommentGridFilled = false;
}

void frmVIZarado::logoChosen(int which, int index)
{
    PdsSettings& s = m_records->PdsInfo;
    (which == 1 ? s.ThumbLogoPicNo : s.DispLogoPicNo) = int16_t(std::max(index, 0));
    showLogoPreview(which == 1 ? Image1 : Image2, index,
                    which == 1 ? QStringLiteral("pds_slogo.gif") : QStringLiteral("pds_dlogo.gif"));
}

// A text that is no number counts as 0. With limit the value is clamped to 10–1000 and written
// back, so "5" and "abc" both become 10. m_showing stops that rewrite from storing the value again
// through editTextChanged.
void frmVIZarado::titleFontTaken(bool limit)
{
    double v = NumericOrZero(Combo1[3]->currentText());
    if (limit) {
        v = std::clamp(v, 10.0, 1000.0);
        m_showing = true;
        Combo1[3]->setEditText(QString::number(v));
        m_showing = false;
    }
    m_records->PdsInfo.AlbumTitleFontPercent = float(v);
}

void frmVIZarado::referenceSizeTaken()
{
    // Hiding Text6 after Return takes its focus and sends a FocusOut, which calls this again. The
    // visibility check makes that second call do nothing.
    if (!Text6->isVisible())
        return;
    // A number beyond the stored width is refused like a text that is no number.
    if (const auto v = NumericValue(Text6->text())) {
        // roundToInt16 gives no value when the rounded number does not fit the stored width. The
        // label then keeps the old size, but the editor still closes.
        if (const auto size = roundToInt16(*v)) {
            m_records->PdsInfo.ReferenceSize = *size;
            Label8->setText(QString::number(*size));
        }
    }
    Text6->hide();
    Label8->show();
}

bool frmVIZarado::eventFilter(QObject* watched, QEvent* event)
{
    // Presses on the two labels are consumed by returning true; every other event goes on to
    // QDialog's filter.
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == Label10 && Label10->isEnabled()) {
            PdsSettings& s = m_records->PdsInfo;
            // Toggles between 1 (proportional) and 0 (constant).
            s.FrameWidthMode = int16_t(1 - s.FrameWidthMode);
            Label10->setText(s.FrameWidthMode == 1 ? QStringLiteral("比例") : QStringLiteral("一定"));
            return true;
        }
        if (watched == Label8) {
            Text6->setText(QString::number(m_records->PdsInfo.ReferenceSize));
            Text6->show();
            Text6->setFocus();
            Text6->selectAll();
            return true;
        }
    }
    // Leaving the size editor commits it just as Return does.
    if (watched == Text6 && event->type() == QEvent::FocusOut)
        referenceSizeTaken();
    return QDialog::eventFilter(watched, event);
}

// Does nothing without the store and the session. The dialog starts in the last root folder, or in
// the documents folder when none was chosen. An empty result means no folder was picked.
void frmVIZarado::chooseRootFolder()
{
    if (!m_in.store || !m_in.session)
        return;
    frmDirSelectBox box(*m_in.store, m_in.types, this);
    const QString start =
        m_in.session->PdsLastRootFolder.isEmpty() ? m_in.MyDocumentsPath : m_in.session->PdsLastRootFolder;
    box.setInitDir(start);
    box.setMakeFolder(true);
    box.setWindowTitle(QStringLiteral("サムネールページを書き込むフォルダの選択"));
    box.exec();
    const QString folder = box.Folder();
    if (folder.isEmpty())
        return;
    // Setting the text runs the typed-text check. If the box does not then hold the folder
    // exactly, the folder is neither stored nor remembered.
    Text1->setText(folder);
    if (Text1->text() != folder)
        return; // refused: the folder's name cannot be stored
    m_records->PdsInfo.RootFolder = Text1->text();
    m_in.session->PdsLastRootFolder = m_records->PdsInfo.RootFolder;
}

void frmVIZarado::chooseTopPage()
{
    if (!m_in.store || !m_in.session)
        return;
    // last refers into the session, so filling it in here also remembers it there.
    QString& last = m_in.session->PdsLastTopLink;
    if (last.isEmpty()) {
        const QString root = m_in.session->PdsLastRootFolder;
        // With no top link yet, it starts in the parent of the last root folder: "/a/b/site" gives
        // "/a/b/". A value ending in '/' is read as a folder below.
        last = root.isEmpty() ? m_in.MyDocumentsPath : QFileInfo(root).absolutePath() + QLatin1Char('/');
    }
    frmFileSelectBox box(*m_in.store, m_in.PicFilePattern, this);
    box.setFilter(QStringLiteral("htmlファイル(*.html;*.htm)|*.html;*.htm"));
    box.setFilterIndex(1);
    box.setMultiSelect(false);
    box.setMakeFolder(false);
    box.setWindowTitle(QStringLiteral("トップページのフォルダとファイル名を選択してください。"));
    const QFileInfo lastInfo(last);
    box.setInitDir(last.endsWith(QLatin1Char('/')) ? last : lastInfo.absolutePath());
    // A remembered file, not a folder, is offered as the preselected name in its folder.
    if (!last.endsWith(QLatin1Char('/'))) {
        box.setFileCount(1);
        box.setFile(0, lastInfo.fileName());
    }
    box.exec();
    if (box.FileCount() < 1 || box.File(0).isEmpty())
        return;
    // Setting the text runs the same typed-text check, which stores the path in the settings.
    Text2->setText(childPath(box.Folder(), box.File(0)));
}

} // namespace zv
