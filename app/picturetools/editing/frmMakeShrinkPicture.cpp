/*
 * Builds a fixed-size dialog that collects how to make scaled copies of the selected pictures,
 * loads its starting values from the settings store and runs the job when the first button is
 * pressed. The constructor lays out the widgets, restores six kept values and fills the name box
 * from each selected picture's base name. m_loading stays true until the constructor ends, so
 * handlers skip work meant only for user actions. execute reads the widgets through form(), lets
 * CheckShrinkParameters turn them into a ShrinkPlan, and has MakeShrinkFiles write the copies
 * while the progress bar shows. Every way of closing passes through done, which writes the kept
 * values once.
 */
#include "app/picturetools/editing/frmMakeShrinkPicture.h"

#include "app/dialogs/frmDirSelectBox.h"
#include "app/dialogs/typedfield.h"
#include "app/foundation/enterkey.h"
#include "app/foundation/paralleljobs.h"
#include "app/foundation/pathhelpers.h"
#include "app/foundation/settingsstore.h"
#include "control/base/derivednames.h"
#include "platform/prompt/prompt.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

namespace zv {

namespace {

// Reads a kept value from the store, or returns the fallback when no store was given, so the
// dialog also works with a null SettingsStore.
QVariant setting(SettingsStore* store, const char* key, const QVariant& fallback)
{
    return store ? store->GetSettingValue(QString::fromLatin1(key), fallback) : fallback;
}

// Returns the index of the first item equal to value, ignoring case; otherwise appends value and
// returns the new last index. A kept typed entry such as "3/5" therefore comes back selected, and
// the result is never -1.
int selectOrAppend(QComboBox* box, const QString& value)
{
    for (int i = 0; i < box->count(); ++i)
        if (box->itemText(i).compare(value, Qt::CaseInsensitive) == 0)
            return i;
    box->addItem(value);
    return box->count() - 1;
}

} // namespace

frmMakeShrinkPicture::frmMakeShrinkPicture(const ShrinkInput& input, SettingsStore* settings, QWidget* parent)
    : QDialog(parent), m_input(input), m_settings(settings)
{
    setObjectName(QStringLiteral("frmMakeShrinkPicture"));
    setWindowTitle(QStringLiteral("縮小画像ファイル作成"));
    // Without maximize and minimize buttons; together with setFixedSize below, the hand-placed
    // layout keeps its size.
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint & ~Qt::WindowMinimizeButtonHint);

    const char* commands[] = {"作成", "ｷｬﾝｾﾙ", "ヘルプ"};
    for (int i = 0; i < 3; ++i) {
        Command1[i] = new QPushButton(QString::fromUtf8(commands[i]), this);
        Command1[i]->setObjectName(QStringLiteral("Command1_%1").arg(i));
        // Buttons sit 88 pixels apart, so their x positions are 8, 96 and 184.
        Command1[i]->setGeometry(8 + i * 88, 8, 80, 28);
    }
    connect(Command1[0], &QPushButton::clicked, this, &frmMakeShrinkPicture::execute);
    connect(Command1[1], &QPushButton::clicked, this, &QDialog::reject);
    connect(Command1[2], &QPushButton::clicked, this, &frmMakeShrinkPicture::help);
    Label6 = new QLabel(this);
    Label6->setObjectName(QStringLiteral("Label6"));
    Label6->setGeometry(8, 40, 420, 20);

    auto* frame = new QGroupBox(QStringLiteral("縮小方法"), this);
    frame->setGeometry(8, 64, 420, 110);
    Option1[0] = new QRadioButton(QStringLiteral("定率縮小"), frame);
    Option1[1] = new QRadioButton(QStringLiteral("出力画像サイズ　指定"), frame);
    auto* ratioLabel = new QLabel(QStringLiteral("縮小率(拡大も可)"), frame);
    Combo1 = new QComboBox(frame);
    Label2 = new QLabel(frame);
    Combo2 = new QComboBox(frame);
    for (int i = 0; i < 2; ++i) {
        Option1[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        Option1[i]->setGeometry(8 + i * 206, 20, 200, 22);
    }
    ratioLabel->setGeometry(8, 48, 200, 18);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    Combo1->setGeometry(8, 68, 190, 24);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(214, 48, 200, 18);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    Combo2->setEditable(true);
    Combo2->setGeometry(214, 68, 190, 24);

    auto* typeFrame = new QGroupBox(QStringLiteral("出力ファイル形式"), this);
    typeFrame->setGeometry(8, 180, 420, 64);
    Combo3 = new QComboBox(typeFrame);
    Combo3->setObjectName(QStringLiteral("Combo3"));
    Combo3->setGeometry(8, 28, 90, 24);
    Label4 = new QLabel(typeFrame);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setGeometry(110, 30, 200, 20);
    for (int i = 0; i < 2; ++i) {
        Combo4[i] = new QComboBox(typeFrame);
        Combo4[i]->setObjectName(QStringLiteral("Combo4_%1").arg(i));
        // Both quality lists occupy the same place; the file type decides which one is visible.
        Combo4[i]->setGeometry(314, 28, 90, 24);
    }
    // Only the JPEG quality can be typed in; the BMP depth is limited to the listed values.
    Combo4[0]->setEditable(true);

    auto* folderLabel = new QLabel(QStringLiteral("出力先フォルダ"), this);
    folderLabel->setGeometry(8, 252, 200, 18);
    Text1 = new TypedLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(8, 272, 350, 24);
    Command2 = new QPushButton(QStringLiteral("参照"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setGeometry(364, 271, 64, 26);
    connect(Command2, &QPushButton::clicked, this, &frmMakeShrinkPicture::chooseFolder);
    auto* namesLabel = new QLabel(QStringLiteral("ファイル名"), this);
    namesLabel->setGeometry(8, 304, 200, 18);
    Text2 = new TypedPlainTextEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setGeometry(8, 324, 420, 150);
    Text2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(8, 482, 420, 16);
    // Shown only while execute writes the copies.
    ProgressBar1->hide();
    setFixedSize(436, 506);

    // Loading.
    const int n = int(input.SelPics.size());
    Label6->setText(QStringLiteral("選択されている %1 枚の画像の縮小画像を作成できます").arg(n));
    // The stored category and file type are clamped to 0 or 1, because they index Option1 and
    // Combo3 directly.
    m_category = std::clamp(setting(settings, "ShrinkCategory", 0).toInt(), 0, 1);
    m_ratio = setting(settings, "ShrinkRatio", QStringLiteral("1.0")).toString();
    m_box = setting(settings, "OutPicSize", QStringLiteral("800,600")).toString();
    m_type = std::clamp(setting(settings, "OutFileType", 0).toInt(), 0, 1);
    m_jpg = setting(settings, "OutPicGrade_JPG", QStringLiteral("80")).toString();
    m_bmp = setting(settings, "OutPicGrade_BMP", QStringLiteral("24")).toString();
    Option1[m_category]->setChecked(true);
    Combo1->addItems({QStringLiteral("1.0"), QStringLiteral("3/4"), QStringLiteral("2/3"), QStringLiteral("1/2"),
                      QStringLiteral("2/5"), QStringLiteral("1/3"), QStringLiteral("1/4"), QStringLiteral("1/5")});
    Combo1->setCurrentIndex(selectOrAppend(Combo1, m_ratio));
    Label2->setText(QStringLiteral("出力画像ｻｲｽﾞ(Max 5000)"));
    Combo2->addItems({"1280,960", "1024,768", "800,600", "640,480", "320,240", "240,320", "80,60", "960,1280",
                      "768,1024", "600,800", "480,640", "160,120", "120,160", "60,80"});
    Combo2->setCurrentIndex(selectOrAppend(Combo2, m_box));
    Combo3->addItems({QStringLiteral("JPG"), QStringLiteral("BMP")});
    Combo3->setCurrentIndex(m_type);
    Combo4[0]->addItems({"100", "90", "80", "70", "60", "50", "40", "30", "20", "10"});
    Combo4[0]->setCurrentIndex(selectOrAppend(Combo4[0], m_jpg));
    Combo4[1]->addItems({"32", "24", "16", "8", "4", "1"});
    // A kept depth that is not in the list gives index -1, which leaves no item current.
    Combo4[1]->setCurrentIndex(Combo4[1]->findText(m_bmp));
    Label4->setText(m_type == 0 ? QStringLiteral("画質(0～100 %)") : QStringLiteral("画質(ﾋﾞｯﾄ/ﾋﾟｸｾﾙ[標準:24])"));
    Combo4[0]->setVisible(m_type == 0);
    Combo4[1]->setVisible(m_type == 1);
    Combo1->setEnabled(m_category == 0);
    Combo2->setEnabled(m_category == 1);
    // When no output folder is kept, the open album's folder is proposed.
    Text1->setText(input.ShrinkOutFolder.isEmpty() ? input.OpenAlbFolder : input.ShrinkOutFolder);
    QStringList names;
    // Each name is the picture's base name plus "_sr" and the extension of the current type; with
    // type 0, "IMG01" becomes "IMG01_sr.jpg".
    for (const auto& rec : input.SelPics)
        names << orvi::GetFileBaseName(rec.FileName) +
                     (m_type == 0 ? QStringLiteral("_sr.jpg") : QStringLiteral("_sr.bmp"));
    // Any CRLF breaks in the joined names are turned into LF before the text goes into the
    // plain-text editor.
    Text2->setPlainText(shrinkNamesText(names).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));

    for (int i = 0; i < 2; ++i)
        connect(Option1[i], &QRadioButton::toggled, this, [this, i](bool on) {
            // toggled fires for the button being unchecked as well as for the one being checked;
            // only the checked button updates the category.
            if (!on)
                return;
            m_category = i;
            Combo1->setEnabled(i == 0);
            Combo2->setEnabled(i == 1);
        });
    // activated fires only on a user choice and not on setCurrentIndex, so the loading above never
    // calls typeChanged.
    connect(Combo3, &QComboBox::activated, this, &frmMakeShrinkPicture::typeChanged);
    for (int i = 0; i < 2; ++i)
        connect(Combo4[i], &QComboBox::activated, this, [this, i] {
            // The chosen quality is kept as a member and saved when the dialog closes.
            if (!m_loading)
                (i == 0 ? m_jpg : m_bmp) = Combo4[i]->currentText();
        });
    // Centres the dialog on the primary screen's available area when a screen exists.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    KeepEnterInTextBoxes(this);
    // From here on, handlers do their full work.
    m_loading = false;
}

frmMakeShrinkPicture::~frmMakeShrinkPicture() = default;

// Texts come from the live widgets, so typed values count even when they were never picked;
// category and type come from members that the handlers keep current.
ShrinkForm frmMakeShrinkPicture::form() const
{
    ShrinkForm f;
    f.category = m_category;
    f.ratioText = Combo1->currentText();
    f.boxText = Combo2->currentText();
    f.fileType = m_type;
    f.jpgQualityText = Combo4[0]->currentText();
    f.bmpBitsText = Combo4[1]->currentText();
    f.folderText = Text1->text();
    f.namesText = Text2->toPlainText();
    return f;
}

// Switches the quality label and the visible list to match the type, then rewrites the name text
// through renumberedNames using the type's extension name.
void frmMakeShrinkPicture::typeChanged(int type)
{
    m_type = type;
    Label4->setText(type == 0 ? QStringLiteral("画質(0～100 %)") : QStringLiteral("画質(ﾋﾞｯﾄ/ﾋﾟｸｾﾙ[標準:24])"));
    Combo4[0]->setVisible(type == 0);
    Combo4[1]->setVisible(type == 1);
    // During loading the names have just been built for the right type, so they are left as they
    // are.
    if (m_loading)
        return;
    Text2->setPlainText(renumberedNames(Text2->toPlainText(), type == 0 ? QStringLiteral("JPG") : QStringLiteral("BMP"))
                            .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void frmMakeShrinkPicture::chooseFolder()
{
    // The folder box needs the settings store, so without a store the button does nothing.
    if (!m_settings)
        return;
    frmDirSelectBox box(*m_settings, PictureTypes{m_input.PicExt, m_input.AviExcuteEnable}, this);
    box.setWindowTitle(QStringLiteral("縮小画像を保存するフォルダの選択"));
    box.setMakeFolder(true);
    box.setInitDir(m_input.ShrinkOutFolder.isEmpty() ? m_input.OpenAlbFolder : m_input.ShrinkOutFolder);
    box.exec();
    // The box's answer is stored even when it is empty, and an empty answer makes the next start
    // folder fall back to OpenAlbFolder; Text1 changes only when a folder came back.
    m_input.ShrinkOutFolder = box.Folder();
    if (!m_input.ShrinkOutFolder.isEmpty())
        Text1->setText(m_input.ShrinkOutFolder);
}

void frmMakeShrinkPicture::execute()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ShrinkForm f = form();
    ShrinkPlan plan;
    bool made = false;
    // The plan can be partly filled even when the check fails, which is why the kept values are
    // taken from it whatever the outcome.
    const bool checked = CheckShrinkParameters(m_input, f, plan);
    // What the execution took is remembered, also when it stopped afterwards.
    if (!plan.ShrinkRatio.isEmpty())
        m_ratio = plan.ShrinkRatio;
    if (!plan.OutPicSize.isEmpty())
        m_box = plan.OutPicSize;
    if (!plan.OutPicGrade_JPG.isEmpty())
        m_jpg = plan.OutPicGrade_JPG;
    // The BMP depth is kept straight from the form, since the plan holds no depth.
    m_bmp = f.bmpBitsText;
    ShrinkStop stop;
    if (checked) {
        // On success every planned name is recorded, and source i is the selected picture at the
        // same index i.
        m_result.ShrinkOutFiles = plan.names;
        m_result.ShrinkOutSources.clear();
        for (int i = 0; i < int(plan.names.size()); ++i)
            m_result.ShrinkOutSources.append(i);
        m_result.ShrinkOutFolder = plan.folder;
        ProgressBar1->setValue(0);
        ProgressBar1->show();
        // The callback receives the finished fraction, shown in percent: 0.37 becomes 37.
        made = MakeShrinkFiles(
            m_input, f, plan, [this](double part) { ProgressBar1->setValue(int(part * 100)); }, &stop);
        ProgressBar1->hide();
    }
    QApplication::restoreOverrideCursor();
    // The check passed, but the writing failed or was stopped.
    if (checked && !made) {
        // The copies written are handed back, so that the album records them (one may have replaced a picture of its
        // name). A run stopped by the program's end is no failure to tell.
        if (!windowJobsEnding())
            msgBox(ShrinkStopMessage(stop, int(plan.names.size())), MsgButtons::OK, QStringLiteral("縮小画像作成"),
                   MsgIcon::Exclamation);
        // When nothing was written the dialog stays open, and ShrinkExecuted is not set.
        if (stop.made.isEmpty())
            return;
        // Only the copies that exist are reported: for stop.made {0, 2}, the files are names[0]
        // and names[2] with sources {0, 2}.
        m_result.ShrinkOutFiles.clear();
        m_result.ShrinkOutSources = stop.made;
        for (const int i : stop.made)
            m_result.ShrinkOutFiles.append(plan.names[i]);
        made = true;
    }
    if (!made)
        return;
    // accept leads into done, which saves the kept values.
    m_result.ShrinkExecuted = true;
    m_result.ShrinkTreeRefresh = true;
    accept();
}

// m_stored makes the save happen only once, even if done runs more than once.
void frmMakeShrinkPicture::storeSettings()
{
    if (m_stored || !m_settings)
        return;
    m_stored = true;
    m_settings->SetSettingValue(QStringLiteral("ShrinkCategory"), m_category);
    m_settings->SetSettingValue(QStringLiteral("ShrinkRatio"), m_ratio);
    m_settings->SetSettingValue(QStringLiteral("OutPicSize"), m_box);
    m_settings->SetSettingValue(QStringLiteral("OutFileType"), m_type);
    m_settings->SetSettingValue(QStringLiteral("OutPicGrade_JPG"), m_jpg);
    m_settings->SetSettingValue(QStringLiteral("OutPicGrade_BMP"), m_bmp);
    saveSettingsNow(*m_settings);
}

// accept, reject and closing the window all end here, so the kept values are saved however the
// dialog closes.
void frmMakeShrinkPicture::done(int result)
{
    storeSettings();
    QDialog::done(result);
}

// Shows the usage text in a message box, with lines joined by CRLF.
void frmMakeShrinkPicture::help()
{
    const QStringList lines = {
        QStringLiteral("選択された画像の縮小(拡大も含む)された画像ファイルを作成することが出来ます。"),
        QString(),
        QStringLiteral("縮小率、画像サイズはリストに無ければ、キーインしてください。"),
        QStringLiteral("JPGファイルの画質もキーインが出来ます。"),
        QString(),
        QStringLiteral("ファイルするフォルダ名は、開いているアルバム(最初は自分自身)になっていますが"),
        QStringLiteral("参照をクリックすると別のフォルダを選択/作成が出来ます。"),
        QStringLiteral("キーインすることも出来ます。"),
        QString(),
        QStringLiteral("ファイル名は、元のファイル名に\"_sr\"をつけたファイル名になりますが、キーイン"),
        QStringLiteral("して自由に変更できます。一行に一ファイル名としてファイルの数だけ書き込んでくだ"),
        QStringLiteral("さい。"),
        QString(),
        QStringLiteral("出力サイズを指定した場合に、元画像の縦横比が合わない場合には、指定されサイズの"),
        QStringLiteral("縦又は横の大きい方で決まります。言い換えれば指定の大きさに内接する大きさになり"),
        QStringLiteral("ます。"),
        QStringLiteral("指定の大きさよりも元画像が小さい場合には拡大されます。"),
        QString(),
        QStringLiteral("開いているアルバムに追加した場合には、元画像の次に挿入されます。"),
    };
    msgBox(lines.join(QStringLiteral("\r\n")), MsgButtons::OK, QStringLiteral("縮小画像作成のヘルプ"));
}

} // namespace zv
