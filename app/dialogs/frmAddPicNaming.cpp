/*
 * Shows the picture to be added with its pixel size and asks for its file name. The layout is
 * fixed in twips. load runs once, on the first show: it reads the picture, sizes its frame and
 * fills the name field with the proposal. OK passes the typed text to AddPicNamingRules::judge,
 * which tests names through IsValidFileName against the scratch folder. Only an accepted name is
 * kept; done clears picFileName on every other way of closing.
 */
#include "app/dialogs/frmAddPicNaming.h"

#include "app/dialogs/addpicnamingrules.h"
#include "app/dialogs/twips.h"
#include "app/dialogs/typedfield.h"
#include "app/foundation/pathhelpers.h"
#include "platform/imaging/stdpicture.h"
#include "platform/prompt/prompt.h"

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

namespace zv {

frmAddPicNaming::frmAddPicNaming(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAddPicNaming"));
    setWindowTitle(QStringLiteral("追加する写真のファイル名を入力してください"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(twipsToPixels(4590), twipsToPixels(3540));

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    // Scaled contents make the pixmap fill whatever frame load later gives the label.
    Image1->setScaledContents(true);
    Image1->setGeometry(twipsToPixels(120), twipsToPixels(120), twipsToPixels(2400), twipsToPixels(1800));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setGeometry(twipsToPixels(2760), twipsToPixels(240), twipsToPixels(1695), twipsToPixels(1815));
    Label2 = new QLabel(QStringLiteral("ファイル名 :      (拡張子は \"jpg\" になります)"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(twipsToPixels(120), twipsToPixels(2280), twipsToPixels(4335), twipsToPixels(255));
    Text1 = new TypedLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(twipsToPixels(120), twipsToPixels(2520), twipsToPixels(4335), twipsToPixels(330));

    const QString captions[3] = {QStringLiteral("OK"), QStringLiteral("キャンセル"), QStringLiteral("ヘルプ")};
    const int lefts[3] = {240, 1680, 3120};
    for (int i = 0; i < 3; ++i) {
        Command1[i] = new QPushButton(captions[i], this);
        Command1[i]->setObjectName(QStringLiteral("Command1(%1)").arg(i));
        // With autoDefault off, focusing a button does not make it take Enter.
        Command1[i]->setAutoDefault(false);
        Command1[i]->setGeometry(twipsToPixels(lefts[i]), twipsToPixels(3000), twipsToPixels(1215), twipsToPixels(375));
    }
    connect(Command1[0], &QPushButton::clicked, this, &frmAddPicNaming::okClicked);
    // Cancel clears the name before rejecting, just as done does for every close without OK.
    connect(Command1[1], &QPushButton::clicked, this, [this] {
        m_picFileName.clear();
        reject();
    });
    connect(Command1[2], &QPushButton::clicked, this, &frmAddPicNaming::helpClicked);
}

// An explicit folder from setScratchFolder takes precedence; otherwise the folder of PicFilePath
// is used.
QString frmAddPicNaming::scratchFolder() const
{
    // The pasted picture lies in the data folder, which the program may always write.
    return m_scratchFolder.isEmpty() ? QFileInfo(m_picFilePath).absolutePath() : m_scratchFolder;
}

void frmAddPicNaming::setVisible(bool visible)
{
    // load runs only before the first show, so values set after that are not read again.
    if (visible && !m_loaded)
        load();
    QDialog::setVisible(visible);
}

void frmAddPicNaming::load()
{
    m_loaded = true;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    StdPicture picture;
    picture.load(m_picFilePath);
    // The picture's own pixel size (a picture object's hundredths of a millimetre, read
    // back, were a few pixels short for large pictures).
    m_picWidth = picture.isNull() ? 0 : picture.image().width();
    // A picture that failed to load counts as 0 x 0, and those zeros go unchanged to pictureFrame
    // and sizeText.
    m_picHeight = picture.isNull() ? 0 : picture.image().height();
    // pictureFrame returns twips, which are converted to pixels here.
    const QRect frame = AddPicNamingRules::pictureFrame(m_picWidth, m_picHeight);
    Image1->setGeometry(twipsToPixels(frame.x()), twipsToPixels(frame.y()), twipsToPixels(frame.width()),
                        twipsToPixels(frame.height()));
    if (!picture.isNull())
        Image1->setPixmap(QPixmap::fromImage(picture.image()));
    Label1->setText(AddPicNamingRules::sizeText(m_picWidth, m_picHeight));
    Text1->setText(m_picFileName);
    // The proposal is selected so that typing replaces it.
    Text1->selectAll();
    Text1->setFocus();
    QGuiApplication::restoreOverrideCursor();
}

void frmAddPicNaming::okClicked()
{
    // judge receives the raw text and a check it calls with a base name; that check writes its
    // test into the scratch folder.
    const AddPicNamingRules::Result r = AddPicNamingRules::judge(Text1->text(), [this](const QString& baseName) {
        return IsValidFileName(baseName, m_picFilePath, QStringLiteral("jpg"), scratchFolder());
    });
    // Ignore leaves the dialog open without a message.
    if (r.verdict == AddPicNamingRules::Verdict::Ignore)
        return;
    if (r.verdict == AddPicNamingRules::Verdict::Invalid) {
        msgBox(AddPicNamingRules::invalidNameMessage(r.baseName), MsgButtons::OK, QStringLiteral("ファイル名確認"));
        return;
    }
    m_picFileName = r.fileName;
    // m_accepted must be set before accept, because accept goes through done, which would
    // otherwise clear the name.
    m_accepted = true;
    accept();
}

void frmAddPicNaming::helpClicked()
{
    msgBox(QStringLiteral("クリップボードにコピーされている画像を\n開いているアルバムに追加できます。\n\n"
                          "アルバム名を入力して OK ボタンをクリック\nしてください。\n\n"
                          "アルバム名には拡張子は必要ありません。\nもし付けても\"jpg\"に変更されます。"),
           MsgButtons::OK, QStringLiteral("クリップボードの画像を追加"));
}

void frmAddPicNaming::done(int result)
{
    // Every close other than OK, including the close box and Escape, arrives here with m_accepted
    // false and empties picFileName.
    if (!m_accepted)
        m_picFileName.clear();
    QDialog::done(result);
}

} // namespace zv
