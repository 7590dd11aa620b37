/*
 * Builds a four-tab modal settings dialog over the main settings and an exchange record held in
 * m_c, fills every control from them, and writes them back when OK is pressed. The constructor
 * creates the tabs and buttons, then calls Form_Load, which needs every widget already built and
 * also reads the stock table file for the current entry count and total size. Ok goes through
 * ApplySystemSettings, which parses the four text fields, copies the switches, then passes the
 * stock limits through acceptStockLimits, where clamping and user confirmation can still stop the
 * save part-way. Defaults and CheckAll only change controls, while ChangeLargeThumbMax writes the
 * large-thumbnail maximum into the settings at once, before OK.
 */
#include "app/mainwindow/shell/frmSystemSetting.h"

#include "app/mainwindow/shell/frmDisplaySet.h"
#include "app/mainwindow/shell/settingsrules.h"
#include "app/mainwindow/state/mainsettings.h"
#include "control/stock/stockinfofile.h"
#include "platform/fs/pathjoin.h"
#include "platform/prompt/prompt.h"
#include "platform/scanner/scannerservice.h"
#include "platform/text/rounding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zv {

namespace {

// Joins the parts with CRLF, so each empty QString in a list becomes a blank line in the message
// text.
QString lines(const QStringList& parts)
{
    return parts.join(QStringLiteral("\r\n"));
}

QCheckBox* check(const QString& name, const QString& caption, QWidget* parent)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

QPushButton* button(const QString& name, const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // Without autoDefault a focused button does not become the dialog's default, so Enter does not
    // press whichever button last had focus.
    b->setAutoDefault(false);
    return b;
}

QGroupBox* frame(const QString& name, const QString& caption, QWidget* parent)
{
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(name);
    return box;
}

// Maps a box to the 1/0 flag the settings use; Form_Load checks a box only for the value 1, so a
// stored 2 loads as unchecked and is saved back as 0.
int state(const QCheckBox* box)
{
    return box->isChecked() ? 1 : 0;
}

// The help of each tab of the dialog.
QString basicHelpText()
{
    // Help picks basicHelpText for tab 0, displayHelpText for tab 1, stockHelpText for tab 2 and
    // clearHelpText for any other index.
    return lines({QStringLiteral("Aモードではサムネールなどのアルバム情報が画像が入っているフォル"),
                  QStringLiteral("ダの下に書き込まれます。Bモードではシステムのフォルダに書き込ま"),
                  QStringLiteral("れます。"),
                  QStringLiteral("A/Bモード選択はドライブのタイプ毎にA,Bどちらのモードを使用する"),
                  QStringLiteral("かを設定できます。"),
                  QString(),
                  QStringLiteral("エキスパートモードにチェックを入れると、フォルダーツリーでファイ"),
                  QStringLiteral("ルマネージャと同様の操作で、フォルダのドラッグドロップによる移動、"),
                  QStringLiteral("コピー、削除(デスクトップのゴミ箱移動)ができます。"),
                  QStringLiteral("また、開いた画像の選択されたサムネールをフォルダーツリーのフォル"),
                  QStringLiteral("ダやゴミ箱、リストにドラッグドロップすることで、写真の移動やコピ"),
                  QStringLiteral("ー、ゴミ箱への移動ができます。"),
                  QString(),
                  QStringLiteral("「フォームのサイズ、位置を初期値に戻す」にチェックを入れると、"),
                  QStringLiteral("「設定」ボタンをクリックした時にフォームが始めてこのプログラム"),
                  QStringLiteral("を起動した時の位置と大きさになります。"),
                  QString(),
                  QStringLiteral("ボタン「初期値に戻す」をクリックするとこのプログラムの初期値に"),
                  QStringLiteral("すべての設定値を戻します。「キャンセル」ボタンをクリックした場"),
                  QStringLiteral("合には、設定は変更されません。")});
}

QString displayHelpText()
{
    return lines(
        {QStringLiteral("「表示画面設定」をクリックすると、画像表示の設定をすることがで"),
         QStringLiteral("きます。これはメニューの「表示仮面設定」と同じです。"), QString(),
         QStringLiteral("サムネール画面の設定では、表示メニューにもあるサムネール画面の"),
         QStringLiteral("各設定ができます。"), QString(), QStringLiteral("「起動時に終了時の状態を復元する」では、"),
         QStringLiteral("終了時に開いていたアルバムを開くかどうか、終了時のツリーも再現す"),
         QStringLiteral("るかどうか設定できます。"),
         QStringLiteral("固定ディスク以外も復元したい場合には、「固定ディスクの範囲に限定"),
         QStringLiteral("する」のチェックをオフにしてください。(場合によっては起動に時間が"),
         QStringLiteral("かかります)"), QString(),
         QStringLiteral("「説明表示」は各メニューをクリックした時に表示される説明の表示"),
         QStringLiteral("/非表示を設定できます。"),
         QStringLiteral("「全てチェック」「全てオフ」ボタンで説明表示をまとめて変更でき"), QStringLiteral("ます。")});
}

QString stockHelpText()
{
    return lines({QStringLiteral("「スキャナーサーチ、再設定」ボタンをクリックすると、パソコンに"),
                  QStringLiteral("インストールされているスキャナーデバイスがサーチされ、表示され"),
                  QStringLiteral("た中から使用するデバイスを選定できます。"), QString(),
                  QStringLiteral("アルバム情報のストック設定では、Bモード(アルバム情報をシステム"),
                  QStringLiteral("内に書き込む)で使用されるシステム内のアルバム情報ストックについ"),
                  QStringLiteral("ての設定ができます。"), QString(),
                  QStringLiteral("アルバム情報は容量が小さいが全ての情報を含んでいます。アルバム情"),
                  QStringLiteral("報のストック数は5,000～10,000の間で選べます。"),
                  QStringLiteral("Bモードで開いたフォルダの数がこの値を超えると、古くに開かれたア"),
                  QStringLiteral("ルバム情報から削除されます。"), QString(),
                  QStringLiteral("アルバム情報を保存する最大容量は、システムドライブの一部が割り当"),
                  QStringLiteral("てられますが、ここで設定されている容量を超えると古い方から、サ"),
                  QStringLiteral("ムネールや回転など加工された画像ファイルが削除されます。"),
                  QStringLiteral("これらのファイルが削除されても、上記のアルバム情報が残っていれば"),
                  QStringLiteral("、開く時に時間がかかりますが、再現されます。")});
}

QString clearHelpText()
{
    return lines({QStringLiteral("チェックを付けて「設定」をクリックすると、プログラム終了時に"),
                  QStringLiteral("すべての設定値が削除され、次の起動から初期値で動作します。")});
}

// Told once when expert mode is switched on.
void showExpertModeNotice()
{
    // Called only from ApplySystemSettings, and only when ExpertMode was 0 and Check8 is now
    // checked, so saving again with the mode already on shows nothing.
    msgBox(
        lines({QStringLiteral("エキスパートモードに設定されました。"), QString(),
               QStringLiteral("ファイルマネージャの左のフォルダーツリーと同様に"),
               QStringLiteral("ドラッグドロップによる移動、デスクトップのゴミ箱"), QStringLiteral("移動による"),
               QStringLiteral("削除、コントロールキーを押すことによるコピー"), QStringLiteral("ができます。"),
               QStringLiteral("右ボタンでドラッグアンドドロップすると、確認"), QStringLiteral("つきの動作ができます。"),
               QStringLiteral("また、右クリックして表示されるメニューによる"),
               QStringLiteral("切り取り/コピー設定、移動/コピー先でメニューか"),
               QStringLiteral("ら移動、コピーをすることができます。"), QString(),
               QStringLiteral("ファイルマネージャに慣れておられる方はこのモードで"), QStringLiteral("ご使用ください。"),
               QStringLiteral("誤った操作をするとフォルダやファイルが削除され"),
               QStringLiteral("てしまうことはファイルマネージャと同様ですので、不"),
               QStringLiteral("慣れな方は方は注意してご使用ください。")}),
        MsgButtons::OK, QStringLiteral("フォルダツリーの動作設定"));
}

// Indexed like Check7 and x.Descriptions, 13 entries; entry 10 has an empty caption because
// buildDisplayTab hides that box, yet its flag is still loaded and saved.
const char* const kDescriptionCaptions[13] = {"ｱﾙﾊﾞﾑｺﾋﾟｰ説明",
                                              "選択写真をコピー",
                                              "ｾﾞﾝﾄﾞﾗﾎﾞﾘｽﾄ内ゴミ箱移動",
                                              "縁なし印刷の説明",
                                              "ｱﾙﾊﾞﾑへのﾄﾞﾗｯｸﾞﾄﾞﾛｯﾌﾟに　よる画像ﾌｧｲﾙ追加",
                                              "ｱﾙﾊﾞﾑﾌｫﾙﾀﾞ名変更",
                                              "ｻｲｽﾞ変換されたｱﾙﾊﾞﾑ作成",
                                              "新規ｱﾙﾊﾞﾑ作成確認",
                                              "フォルダの完全削除説明",
                                              "デスクトップのゴミ箱表示説明",
                                              "",
                                              "デスクトップのゴミ箱移動説明",
                                              "デスクトップのゴミ箱移動説明"};

} // namespace

// Context is taken by value and kept in m_c; every read and write of settings in this dialog goes
// through it.
frmSystemSetting::frmSystemSetting(Context context, QWidget* parent) : QDialog(parent), m_c(context)
{
    setObjectName(QStringLiteral("frmSystemSetting"));
    setWindowTitle(QStringLiteral("システム設定"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* top = new QVBoxLayout(this);
    sstSystemSetting = new QTabWidget(this);
    sstSystemSetting->setObjectName(QStringLiteral("sstSystemSetting"));
    top->addWidget(sstSystemSetting);
    // The tab order fixes the indexes Help switches on: 0 basic, 1 display, 2 scanner/stock, 3
    // settings clear.
    const char* const tabs[] = {"基本設定", "表示", "ｽｷｬﾅｰ/ｽﾄｯｸ", "設定値クリアー"};
    QWidget* pages[4];
    for (int i = 0; i < 4; ++i) {
        pages[i] = new QWidget(sstSystemSetting);
        sstSystemSetting->addTab(pages[i], QString::fromUtf8(tabs[i]));
    }
    buildBasicTab(pages[0]);
    buildDisplayTab(pages[1]);
    buildStockTab(pages[2]);
    auto* clear = new QVBoxLayout(pages[3]);
    // Check15 is the only control on the clear tab; its click handler asks for confirmation before
    // letting it stay checked.
    Check15 = check(QStringLiteral("Check15"),
                    QStringLiteral("　ここにチェックを付けると、プログラム終了時に設定値が全て削除されます。\n"
                                   "プログラムが異常になってどうしても元に戻らない場合に使用してください。"),
                    pages[3]);
    clear->addWidget(Check15);
    clear->addStretch();
    // clicked fires only on user action, not on setChecked, so Form_Load's reset of this box never
    // triggers the confirmation.
    connect(Check15, &QCheckBox::clicked, this, &frmSystemSetting::Check15_Click);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    const char* const names[] = {"設定", "キャンセル", "ヘルプ", "初期値に戻す"};
    for (int i = 0; i < 4; ++i) {
        // The Command1 indexes are bound to roles below: 0 OK, 1 Cancel, 2 Help, 3 Defaults.
        Command1[size_t(i)] = button(QStringLiteral("Command1(%1)").arg(i), QString::fromUtf8(names[i]), this);
        buttons->addWidget(Command1[size_t(i)]);
    }
    top->addLayout(buttons);
    connect(Command1[0], &QPushButton::clicked, this, &frmSystemSetting::Ok);
    // Cancel only rejects; no apply step runs, so control changes are dropped, though a
    // large-thumbnail maximum already changed stays.
    connect(Command1[1], &QPushButton::clicked, this, &QDialog::reject);
    connect(Command1[2], &QPushButton::clicked, this, &frmSystemSetting::Help);
    connect(Command1[3], &QPushButton::clicked, this, &frmSystemSetting::Defaults);

    // Must run after all three tab builders, since it fills widgets they create, and before the
    // size constraint so the loaded combo contents count toward the dialog size.
    Form_Load();
    // SetFixedSize makes the dialog take its layout's size hint and stay at that size.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void frmSystemSetting::buildBasicTab(QWidget* tab)
{
    auto* v = new QVBoxLayout(tab);
    QGroupBox* frame2 = frame(QStringLiteral("Frame2"), QStringLiteral("-------- A/B Mode 選択 --------"), tab);
    auto* f2 = new QGridLayout(frame2);
    auto* lblDrvType = new QLabel(QStringLiteral("ﾄﾞﾗｲﾌﾞﾀｲﾌﾟ"), frame2);
    lblDrvType->setObjectName(QStringLiteral("lblDrvType"));
    auto* lblAMode = new QLabel(QStringLiteral("A Mode (ﾌｫﾙﾀﾞ内)"), frame2);
    lblAMode->setObjectName(QStringLiteral("lblAMode"));
    auto* lblBMode = new QLabel(QStringLiteral("B Mode (ｼｽﾃﾑ内)"), frame2);
    lblBMode->setObjectName(QStringLiteral("lblBMode"));
    f2->addWidget(lblDrvType, 0, 0);
    f2->addWidget(lblAMode, 1, 0);
    f2->addWidget(lblBMode, 2, 0);
    // kinds, optModeA and optModeB are indexed by drive type 0..5; order only decides the column,
    // e.g. column 0 shows type 2 and column 5 shows type 0.
    const char* const kinds[] = {"不明", "ﾘﾑｰﾊﾞﾌﾞﾙ", "固定(HDD)", "ﾈｯﾄﾜｰｸ", "CD-ROM", "RAMﾃﾞｨｽｸ"};
    const int order[] = {2, 1, 4, 5, 3, 0};
    for (int col = 0; col < 6; ++col) {
        const int i = order[col];
        QGroupBox* box = frame(QStringLiteral("fraABMode(%1)").arg(i), QString::fromUtf8(kinds[i]), frame2);
        auto* b = new QVBoxLayout(box);
        // The radios have no text; the A and B row labels in grid column 0 stand beside them. Each
        // pair sits in its own group box, so Qt's auto-exclusivity among siblings keeps exactly
        // one choice per drive type.
        optModeA[size_t(i)] = new QRadioButton(box);
        optModeA[size_t(i)]->setObjectName(QStringLiteral("optModeA(%1)").arg(i));
        optModeB[size_t(i)] = new QRadioButton(box);
        optModeB[size_t(i)]->setObjectName(QStringLiteral("optModeB(%1)").arg(i));
        b->addWidget(optModeA[size_t(i)]);
        b->addWidget(optModeB[size_t(i)]);
        // The window's first state: A for the fixed disk, B for the others.
        (i == 2 ? optModeA : optModeB)[size_t(i)]->setChecked(true);
        // Each drive box spans the three label rows, in column col + 1 after the labels.
        f2->addWidget(box, 0, col + 1, 3, 1);
    }
    v->addWidget(frame2);

    auto* drops = new QHBoxLayout;
    QGroupBox* left =
        frame(QStringLiteral("fraLeftDrop"), QStringLiteral("ドラッグ－ドロップﾟ画像(一般メール、コピー用)"), tab);
    auto* l = new QHBoxLayout(left);
    l->addWidget(new QLabel(QStringLiteral("画像サイズ"), left));
    // Editable so a size not in the list can be typed; ApplySystemSettings parses whatever text it
    // holds with sizePair.
    Combo5 = new QComboBox(left);
    Combo5->setObjectName(QStringLiteral("Combo5"));
    Combo5->setEditable(true);
    l->addWidget(Combo5);
    QPushButton* command7 = button(QStringLiteral("Command7"), QStringLiteral("ヘルプ"), left);
    l->addWidget(command7);
    drops->addWidget(left);
    QGroupBox* right = frame(QStringLiteral("fraRightDrop"), QStringLiteral("携帯電話への送信用の画像サイズ"), tab);
    auto* r = new QGridLayout(right);
    r->addWidget(new QLabel(QStringLiteral("画像サイズ"), right), 0, 0);
    Combo2 = new QComboBox(right);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    Combo2->setEditable(true);
    r->addWidget(Combo2, 0, 1);
    QPushButton* command6 = button(QStringLiteral("Command6"), QStringLiteral("ヘルプ"), right);
    r->addWidget(command6, 0, 2);
    r->addWidget(new QLabel(QStringLiteral("大きすぎる横長画像の回転"), right), 1, 0);
    Combo4 = new QComboBox(right);
    Combo4->setObjectName(QStringLiteral("Combo4"));
    // Not editable because its index is stored directly as CellularRotation: 0 no rotation, 1
    // left, 2 right.
    Combo4->setEditable(false);
    r->addWidget(Combo4, 1, 1, 1, 2);
    drops->addWidget(right);
    v->addLayout(drops);

    auto* expert = new QFrame(tab);
    expert->setFrameShape(QFrame::Box);
    auto* e = new QVBoxLayout(expert);
    Check8 = check(QStringLiteral("Check8"),
                   QStringLiteral("エキスパートモード\nフォルダツリー、アルバムリストで、フォルダ、ファイルのドラッグ-"
                                  "ドロップによる移動を可能にする"),
                   expert);
    e->addWidget(Check8);
    v->addWidget(expert);
    Check14 = check(QStringLiteral("Check14"), QStringLiteral("Aviファイルをオープンする"), tab);
    Check1 = check(QStringLiteral("Check1"), QStringLiteral("フォームのサイズ、位置を初期値に戻す"), tab);
    Check16 =
        check(QStringLiteral("Check16"),
              QStringLiteral("選択写真のコピー、メール添付されたファイルを元画像の撮影日時に変更する。(jpgのみ)"), tab);
    v->addWidget(Check14);
    v->addWidget(Check1);
    v->addWidget(Check16);
    v->addStretch();

    // The help buttons show fixed text and read no state, so their lambdas capture nothing.
    connect(command7, &QPushButton::clicked, this, [] {
        msgBox(lines({QStringLiteral("コントロールキーを押しながらサムネールをメール画面、デスクトップ、"),
                      QStringLiteral("ファイルマネージャその他にドラッグ－ドロップすると、ここで設定された"),
                      QStringLiteral("画像の大きさに変換されてコピーされます。"),
                      QString(),
                      QStringLiteral(" ---  ---  ---  ---  ---  ---  ---  ---  ---  ---  ---  ---"),
                      QStringLiteral("画像のサイズは、「横,縦」ピクセル数で設定してください。"),
                      QString(),
                      QStringLiteral("ドロップダウンメニューに希望のサイズがない場合には、キーインして"),
                      QStringLiteral("ください。"),
                      QString(),
                      QStringLiteral("コントロールキーとシフトキーを同時に押しながらドラッグ-ドロップ"),
                      QStringLiteral("した場合には640×480ピクセル、"),
                      QString(),
                      QStringLiteral("コントロールキーとAltキーを同時に押しながらドラッグ-ドロップした"),
                      QStringLiteral("場合には元画像の大きさで、"),
                      QString(),
                      QStringLiteral("Altキーのみを押しながらドラッグ-ドロップした場合には元画像ファイ"),
                      QStringLiteral("ルが、"),
                      QString(),
                      QStringLiteral("コントロールキーとシフトキーとAltキー3つを同時に押しながらドラッ"),
                      QStringLiteral("グ-ドロップした場合には携帯電話サイズで、"),
                      QString(),
                      QStringLiteral("コピーされます。")}),
               MsgButtons::OK, QStringLiteral("ｺﾝﾄﾛｰﾙｷｰ＋ﾄﾞﾗｯｸﾞ－ﾄﾞﾛｯﾌﾟｺﾋﾟｰ時の画像ｻｲｽﾞ設定"));
    });
    connect(command6, &QPushButton::clicked, this, [] {
        msgBox(lines({QStringLiteral("メール画面にサムネールをドッグドロップして"),
                      QStringLiteral("画像ファイルを添付できますが、携帯電話に"),
                      QStringLiteral("送信する場合には画像サイズを小さくする必要が"), QStringLiteral("あります。"),
                      QString(), QStringLiteral("コントロールキーとシフトキー、Altキーの３つを"),
                      QStringLiteral("同時にを押しながらメール画面にドラッグ－ドロ"),
                      QStringLiteral("ップすると、ここで設定された画像の大きさに変"),
                      QStringLiteral("換されて添付されます。"), QString(),
                      QStringLiteral("画像のサイズは、「横,縦」ピクセル数で設定し"), QStringLiteral("てください。"),
                      QStringLiteral("ドロップダウンメニューに希望のサイズがない"),
                      QStringLiteral("場合にはキーインしてください。"), QString(),
                      QStringLiteral("画像が横長の場合に９０度回転するとよい場合が"),
                      QStringLiteral("ありますが、このような場合に回転させることが"),
                      QStringLiteral("できます。回転方向の左または右を指定して"), QStringLiteral("ください。")}),
               MsgButtons::OK, QStringLiteral("携帯電話に送信するときの画像サイズ設定"));
    });
}

void frmSystemSetting::buildDisplayTab(QWidget* tab)
{
    auto* grid = new QGridLayout(tab);
    QPushButton* command2 = button(QStringLiteral("Command2"), QStringLiteral("表示画面設定"), tab);
    grid->addWidget(command2, 0, 0);
    auto* large = new QFrame(tab);
    large->setFrameShape(QFrame::Box);
    auto* lg = new QHBoxLayout(large);
    auto* label7 = new QLabel(QStringLiteral("大きなサムネールが使用できる最大写真枚数"), large);
    label7->setObjectName(QStringLiteral("Label7"));
    Label8 = new QLabel(large);
    Label8->setObjectName(QStringLiteral("Label8"));
    Label8->setFrameShape(QFrame::Box);
    Label8->setAlignment(Qt::AlignCenter);
    Label8->setMinimumWidth(40);
    // Label8 only displays the value; this button is the only way to change it here, through
    // ChangeLargeThumbMax.
    QPushButton* change = button(QStringLiteral("Command5(0)"), QStringLiteral("変更"), large);
    QPushButton* help = button(QStringLiteral("Command5(1)"), QStringLiteral("ヘルプ"), large);
    lg->addWidget(label7);
    lg->addWidget(Label8);
    lg->addWidget(change);
    lg->addWidget(help);
    grid->addWidget(large, 0, 1);

    QGroupBox* frame3 = frame(QStringLiteral("Frame3"), QStringLiteral("サムネール画面"), tab);
    auto* f3 = new QGridLayout(frame3);
    Check2[0] = check(QStringLiteral("Check2(0)"), QStringLiteral("アルバムリスト表示"), frame3);
    f3->addWidget(Check2[0], 0, 0);
    auto* hn = new QHBoxLayout;
    hn->addWidget(new QLabel(QStringLiteral("アルバムリスト横並びの数"), frame3));
    Combo1 = new QComboBox(frame3);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    // Items 1..8, so index i means i + 1 per row; Form_Load subtracts 1 from ListViewHN and
    // readViewSwitches adds it back.
    for (int i = 1; i <= 8; ++i)
        Combo1->addItem(QString::number(i));
    hn->addWidget(Combo1);
    f3->addLayout(hn, 1, 0);
    Check2[1] = check(QStringLiteral("Check2(1)"), QStringLiteral("ｱﾙﾊﾞﾑﾘｽﾄを重ねて表示"), frame3);
    chkSlidein = check(QStringLiteral("chkSlidein"), QStringLiteral("ｱﾙﾊﾞﾑﾘｽﾄをスライドインする"), frame3);
    f3->addWidget(Check2[1], 2, 0);
    f3->addWidget(chkSlidein, 3, 0);
    auto* line = new QFrame(frame3);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    f3->addWidget(line, 4, 0);
    Check3 = check(QStringLiteral("Check3"), QStringLiteral("ツールバー表示"), frame3);
    Check4 = check(QStringLiteral("Check4"), QStringLiteral("ステータスバー表示"), frame3);
    Check5 = check(QStringLiteral("Check5"), QStringLiteral("大きなｻﾑﾈｰﾙ使用"), frame3);
    Check6 = check(QStringLiteral("Check6"), QStringLiteral("ファイル名表示"), frame3);
    f3->addWidget(Check3, 5, 0);
    f3->addWidget(Check4, 6, 0);
    f3->addWidget(Check5, 7, 0);
    f3->addWidget(Check6, 8, 0);
    grid->addWidget(frame3, 1, 0, 2, 1);

    QGroupBox* frame4 = frame(QStringLiteral("Frame4"), QStringLiteral("起動時に終了時の状態を復元する"), tab);
    auto* f4 = new QVBoxLayout(frame4);
    Check12 = check(QStringLiteral("Check12"), QStringLiteral("固定ﾃﾞｨｽｸの範囲に限定する"), frame4);
    Check11 = check(QStringLiteral("Check11"), QStringLiteral("終了時のアルバムを開く"), frame4);
    Check10 = check(QStringLiteral("Check10"), QStringLiteral("終了時のツリーを再現する"), frame4);
    Check13 = check(QStringLiteral("Check13"), QStringLiteral("起動時新しいアルバムをサーチする"), frame4);
    for (QCheckBox* b : {Check12, Check11, Check10, Check13})
        f4->addWidget(b);
    grid->addWidget(frame4, 1, 1);

    QGroupBox* frame1 = frame(QStringLiteral("Frame1"), QStringLiteral("説明表示"), tab);
    auto* f1 = new QGridLayout(frame1);
    int shown = 0;
    // Visible boxes fill a two-column grid in order, skipping index 10; shown counts placed boxes,
    // so i = 11 has shown = 10 and lands at row 5, column 0, and the twelve visible boxes use rows
    // 0 to 5.
    for (int i = 0; i < 13; ++i) {
        Check7[size_t(i)] =
            check(QStringLiteral("Check7(%1)").arg(i), QString::fromUtf8(kDescriptionCaptions[i]), frame1);
        if (i == 10) {
            Check7[size_t(i)]->hide(); // the temporary-open explanation has no box of its own
            continue;
        }
        f1->addWidget(Check7[size_t(i)], shown / 2, shown % 2);
        ++shown;
    }
    QPushButton* all = button(QStringLiteral("comCheckAll(0)"), QStringLiteral("全てﾁｪｯｸ"), frame1);
    QPushButton* none = button(QStringLiteral("comCheckAll(1)"), QStringLiteral("全てｵﾌ"), frame1);
    f1->addWidget(all, 7, 0);
    f1->addWidget(none, 7, 1);
    grid->addWidget(frame1, 2, 1);

    // CheckAll covers all 13 boxes, the hidden index 10 included.
    connect(all, &QPushButton::clicked, this, [this] { CheckAll(true); });
    connect(none, &QPushButton::clicked, this, [this] { CheckAll(false); });
    connect(change, &QPushButton::clicked, this, &frmSystemSetting::ChangeLargeThumbMax);
    connect(help, &QPushButton::clicked, this, [] {
        msgBox(lines({QStringLiteral("お使いのコンピュータのディスプレーメモリが"),
                      QStringLiteral("不足の場合には、自動的に小さいサムネール画像に"),
                      QStringLiteral("切り替わります。この数はインストールしたばかりは"),
                      QStringLiteral("このプログラムの最大数(300)に"),
                      QStringLiteral("設定されていますが、使用しているうちに学習して"),
                      QStringLiteral("小さくなっていきます。"), QString(),
                      QStringLiteral("もしも、ディスプレーメモリーを交換したりした"),
                      QStringLiteral("場合にはこの数値を最大値(300)に"), QStringLiteral("戻して下さい。")}),
               MsgButtons::OK, QStringLiteral("大きいサムネールが使用できる最大写真枚数"));
    });
    // frmDisplaySet runs modally with m_c.settings and m_c.TakeDateFormat; no control of this
    // dialog is reloaded after it closes.
    connect(command2, &QPushButton::clicked, this, [this] {
        frmDisplaySet dialog(m_c.settings, m_c.TakeDateFormat, this);
        dialog.exec();
    });
}

void frmSystemSetting::buildStockTab(QWidget* tab)
{
    auto* v = new QVBoxLayout(tab);
    auto* scanner = new QHBoxLayout;
    Label2 = new QLabel(tab);
    Label2->setObjectName(QStringLiteral("Label2"));
    scanner->addWidget(Label2, 1);
    // The scanners are searched and one is chosen; the settings take it only on OK.
    QPushButton* command3 = button(QStringLiteral("Command3"), QStringLiteral("スキャナーサーチ、再設定"), tab);
    connect(command3, &QPushButton::clicked, this, [this] {
        // When the service has no current source it is seeded with the name loaded from settings,
        // so the chooser starts from it; whatever the service reports after selectSource becomes
        // the pending name.
        ScannerService& scanner = scanners();
        if (scanner.currentSource().isEmpty())
            scanner.setCurrentSource(m_scannerName);
        scanner.selectSource(this);
        m_scannerName = scanner.currentSource();
        Label2->setText(QStringLiteral("使用スキャナー : ") + m_scannerName);
    });
    scanner->addWidget(command3);
    v->addLayout(scanner);

    QGroupBox* fra = frame(QStringLiteral("fraTempOpen"), QStringLiteral("アルバム情報のストック設定"), tab);
    // Bold is set on the group box, and child widgets without a font of their own inherit it.
    QFont bold = fra->font();
    bold.setBold(true);
    fra->setFont(bold);
    auto* g = new QGridLayout(fra);
    // Index 0 is the album-count limit and index 1 the size limit in MB; both combos are editable
    // and parsed only on apply.
    for (int i = 0; i < 2; ++i) {
        lblTempOpen[size_t(i)] = new QLabel(fra);
        lblTempOpen[size_t(i)]->setObjectName(QStringLiteral("lblTempOpen(%1)").arg(i));
        lblTempOpen[size_t(i)]->setWordWrap(true);
        cmbTempOpen[size_t(i)] = new QComboBox(fra);
        cmbTempOpen[size_t(i)]->setObjectName(QStringLiteral("cmbTempOpen(%1)").arg(i));
        cmbTempOpen[size_t(i)]->setEditable(true);
        lblTempOpenN[size_t(i)] = new QLabel(fra);
        lblTempOpenN[size_t(i)]->setObjectName(QStringLiteral("lblTempOpenN(%1)").arg(i));
        lblTempOpenN[size_t(i)]->setAlignment(Qt::AlignCenter);
    }
    lblTempOpen[1]->setText(QStringLiteral("アバム情報を システムに保存する最大ファイル容量( メガバイト MB)"));
    g->addWidget(new QLabel(QStringLiteral("現在の値"), fra), 0, 2, Qt::AlignCenter);
    g->addWidget(lblTempOpen[0], 1, 0);
    g->addWidget(cmbTempOpen[0], 1, 1);
    g->addWidget(lblTempOpenN[0], 1, 2);
    g->addWidget(lblTempOpen[1], 2, 0);
    g->addWidget(cmbTempOpen[1], 2, 1);
    g->addWidget(lblTempOpenN[1], 2, 2);
    Label13 = new QLabel(fra);
    Label13->setObjectName(QStringLiteral("Label13"));
    g->addWidget(Label13, 3, 0, 1, 3);
    Check9 = check(QStringLiteral("Check9"), QStringLiteral("ｽﾃｰﾀｽﾊﾞｰにｽﾄｯｸ番号を表示する"), fra);
    // Right-to-left puts the box after its caption.
    Check9->setLayoutDirection(Qt::RightToLeft);
    g->addWidget(Check9, 4, 0);
    QPushButton* explain = button(QStringLiteral("Command8"), QStringLiteral("説明"), fra);
    QPushButton* usage = button(QStringLiteral("cmdTempOpen"), QStringLiteral("使用方法説明"), fra);
    g->addWidget(explain, 4, 1);
    g->addWidget(usage, 4, 2);
    v->addWidget(fra);
    v->addStretch();

    connect(explain, &QPushButton::clicked, this, [] {
        msgBox(lines({QStringLiteral("順位の番号/ｽﾄｯｸﾌｫﾙﾀﾞの番号"), QString(),
                      QStringLiteral("順位は、最近読み出されたフォルダを \"1\" として、古くに"),
                      QStringLiteral("読み出されたフォルダは大きい番号になる。"), QString(),
                      QStringLiteral("ストックフォルダの番号は、実際にストックフォルダのフォル"),
                      QStringLiteral("ダ名の番号で、StocFolder0001 の 0001 部分の数値を表している。")}),
               MsgButtons::OK, QStringLiteral("ｽﾃｰﾀｽﾊﾞｰにｽﾄｯｸ番号を表示する"));
    });
    connect(usage, &QPushButton::clicked, this, [] {
        msgBox(lines({QStringLiteral("Bモードが設定されている場合、Aモードでもドライブが書"),
                      QStringLiteral("き込み出来ない場合には、アルバム情報がシステムのフォ"),
                      QStringLiteral("ルダに保存されます。"),
                      QString(),
                      QStringLiteral("しかし、無制限に保存しているとシステムディスクの容量"),
                      QStringLiteral("がそのために使われてしまいますので、ここで設定された"),
                      QStringLiteral("容量の範囲を超えると、最も古くに開かれたアルバムから"),
                      QStringLiteral("順に消去されるようになっています。"),
                      QString(),
                      QStringLiteral("アルバムの情報だけはファイル容量が小さいので、最大"),
                      QStringLiteral("10,000 アルバム分にできるようになっています。"),
                      QString(),
                      QStringLiteral("サムネール画像や加工された画像はファイル容量が大きく"),
                      QStringLiteral("なりますので、設定されたファイル容量を超えると削除さ"),
                      QStringLiteral("れます(削除されてもアルバム情報が残っていれば、開くと"),
                      QStringLiteral("きに少し時間がかかりますが再作成されます)。"),
                      QString(),
                      QStringLiteral("初期状態ではアルバム数は 5,000、ファイル容量は、"),
                      QStringLiteral("　「300 MB + データフォルダのあるドライブの1%」が割り当てられています。"),
                      QString(),
                      QStringLiteral("これらの値は変更できますが、現在の容量以下に変更する"),
                      QStringLiteral("と今まで蓄えられている情報が失われますので、現在の容"),
                      QStringLiteral("量を確認のうえ慎重に操作してください。")}),
               MsgButtons::OK, QStringLiteral("システムに保存されるアルバム情報の説明"));
    });
}

void frmSystemSetting::selectOrAdd(QComboBox* box, const QString& text)
{
    // A case-insensitive match selects the existing item; otherwise the text is appended and
    // selected, e.g. 640,480 against Combo5's four items becomes item 4.
    for (int i = 0; i < box->count(); ++i) {
        if (box->itemText(i).compare(text, Qt::CaseInsensitive) == 0) {
            box->setCurrentIndex(i);
            return;
        }
    }
    box->addItem(text);
    box->setCurrentIndex(box->count() - 1);
}

void frmSystemSetting::Form_Load()
{
    const MainSettings& s = m_c.settings;
    const SystemSettingExchange& x = m_c.exchange;
    // Step 1: the stock table's entry count and total size; a missing or foreign file gives 0.
    QFile stock(childPath(m_c.StockRootFolder, orvi::StockInfoFile::kFileName));
    // An empty root skips the open, so the joined path for an empty folder is never read.
    if (!m_c.StockRootFolder.isEmpty() && stock.open(QIODevice::ReadOnly)) {
        if (const auto table = orvi::StockInfoFile::decode(stock.readAll())) {
            m_stockCount = table->count;
            // The total is converted to double so acceptStockLimits can compare it with the size
            // limit in the same units as StockSize.
            m_stockTotal = table->total.toDouble();
        }
    }
    // Label8, ExpertMode, ABMode and the tree-restore switches come from s, while most display
    // switches come from the exchange record x.
    Label8->setText(QString::number(s.LargeThumbMax));
    Check1->setChecked(x.FormSizeReset == 1);
    Check2[0]->setChecked(x.LISTDISPLAY == 1);
    Check2[1]->setChecked(x.LISTOVERLAY == 1);
    Combo1->setCurrentIndex(x.ListViewHN - 1);
    chkSlidein->setChecked(x.ChkSlideinChecked == 1);
    Check3->setChecked(x.mnuViewToolbarChecked == 1);
    Check4->setChecked(x.mnuViewStatusBarChecked == 1);
    Check5->setChecked(x.mnuBigThumbChecked == 1);
    Check6->setChecked(x.mnuViewFileNameChecked == 1);
    Check8->setChecked(s.ExpertMode == 1);
    // ABMode values other than 0 and 1 leave the build-time choice for that drive: A for type 2, B
    // for the others.
    for (int i = 0; i < 6; ++i) {
        if (s.ABMode[size_t(i)] == 0)
            optModeA[size_t(i)]->setChecked(true);
        else if (s.ABMode[size_t(i)] == 1)
            optModeB[size_t(i)]->setChecked(true);
    }
    Check14->setChecked(x.AviExcuteEnable == 1);
    Check16->setChecked(x.TakeDateCopyEnable == 1);
    // The hidden box 10 is loaded too, so its stored flag survives a save unless CheckAll or
    // Defaults changes it.
    for (int i = 0; i < 13; ++i)
        Check7[size_t(i)]->setChecked(x.Descriptions[size_t(i)] == 1);

    // Six entries, 5000 to 10000 in steps of 1000, each formatted by SettingsRules::grouped.
    for (int n = 5000; n <= 10000; n += 1000)
        cmbTempOpen[0]->addItem(SettingsRules::grouped(n));
    // setCurrentText on an editable combo shows the stored limit even when it is not one of the
    // six entries.
    cmbTempOpen[0]->setCurrentText(SettingsRules::grouped(x.StockNMax));
    lblTempOpen[0]->setText(QStringLiteral("Bﾓｰﾄﾞのｱﾙﾊﾞﾑ情報を保存する最大アルバム数(5,000～10,000)"));
    lblTempOpenN[0]->setText(QStringLiteral("現在 : ") + SettingsRules::grouped(m_stockCount));
    cmbTempOpen[1]->addItems(SettingsRules::stockSizeEntries(m_c.StockSizeDefault));
    Label13->setText(SettingsRules::stockSizeRangeText(m_c.StockSizeDefault));
    // StockSize holds 1,000,000 units per shown MB; acceptStockLimits multiplies back, e.g. 350
    // shown is stored as 350000000.
    cmbTempOpen[1]->setCurrentText(SettingsRules::grouped(x.StockSize / 1000000));
    lblTempOpenN[1]->setText(QStringLiteral("現在 : ") + SettingsRules::stockTotalText(m_stockTotal));

    Check9->setChecked(s.StockNoDisp == 1);
    Check10->setChecked(s.ReproduceTreeView == 1);
    Check11->setChecked(s.ReOpenLastOpenAlbum == 1);
    Check12->setChecked(s.ReproduceOnlyHDD == 1);
    Check13->setChecked(s.ResearchNewAlbum == 1);
    Combo5->addItems({QStringLiteral("800,600"), QStringLiteral("1024,768"), QStringLiteral("1280,960"),
                      QStringLiteral("1280,1024")});
    // The stored mail size is written as width,height, the form sizePair parses on apply, and is
    // appended to the list if absent.
    selectOrAdd(Combo5, QStringLiteral("%1,%2").arg(s.MailPicWidth).arg(s.MailPicHeight));
    Combo2->addItems({QStringLiteral("120,120"), QStringLiteral("140,140"), QStringLiteral("240,280"),
                      QStringLiteral("240,320"), QStringLiteral("288,352")});
    selectOrAdd(Combo2, QStringLiteral("%1,%2").arg(s.CellularWidth).arg(s.CellularHeight));
    Combo4->addItems({QStringLiteral("回転しない"), QStringLiteral("左９０度回転"), QStringLiteral("右９０度回転")});
    // The index must be 0..2 to pick one of the three rotation items.
    Combo4->setCurrentIndex(s.CellularRotation);
    m_scannerName = s.TwainSoureceName;
    Label2->setText(QStringLiteral("使用スキャナー : ") + m_scannerName);
    // The clear box always starts unchecked each time the dialog opens.
    Check15->setChecked(false);
}

void frmSystemSetting::Ok()
{
    // Check15 can only turn the reset on; a true set earlier stays true.
    if (Check15->isChecked())
        m_c.ResetSettingsAtExit = true;
    // A false result, from a bad number or a declined stock confirmation, gets this message, but
    // the dialog is accepted either way.
    if (!ApplySystemSettings())
        msgBox(QStringLiteral("設定値が不適当です。"), MsgButtons::OK, QStringLiteral("パラメータ設定"));
    accept();
}

// Returns false on an unparsable field or a declined stock confirmation; Ok reports both with the
// same message.
bool frmSystemSetting::ApplySystemSettings()
{
    MainSettings& s = m_c.settings;
    SystemSettingExchange& x = m_c.exchange;
    // Every control is read before anything changes: a bad number changes nothing.
    const std::optional<int> capacity = SettingsRules::wholeNumber(cmbTempOpen[0]->currentText());
    const std::optional<double> sizeMb = SettingsRules::number(cmbTempOpen[1]->currentText());
    const auto mail = SettingsRules::sizePair(Combo5->currentText());
    const auto cellular = SettingsRules::sizePair(Combo2->currentText());
    // Any unparsable field returns before the first write, so in that case nothing is changed.
    if (!capacity || !sizeMb || !mail || !cellular)
        return false;

    // From here on fields are written in order; if acceptStockLimits returns false, everything
    // above it is already stored and the switches from StockNoDisp down are not.
    s.TwainSoureceName = m_scannerName;
    readViewSwitches(x);
    // Compared before ExpertMode is overwritten, so the notice marks only the change from 0 to
    // checked.
    if (s.ExpertMode == 0 && Check8->isChecked())
        showExpertModeNotice();
    s.ExpertMode = state(Check8);
    // With one radio of each pair always checked, every drive type is written on each save.
    for (int i = 0; i < 6; ++i) {
        if (optModeA[size_t(i)]->isChecked())
            s.ABMode[size_t(i)] = 0;
        else if (optModeB[size_t(i)]->isChecked())
            s.ABMode[size_t(i)] = 1;
    }
    x.AviExcuteEnable = state(Check14);
    x.TakeDateCopyEnable = state(Check16);
    for (int i = 0; i < 13; ++i)
        x.Descriptions[size_t(i)] = state(Check7[size_t(i)]);
    if (!acceptStockLimits(*capacity, *sizeMb))
        return false;

    s.StockNoDisp = state(Check9);
    s.ReproduceTreeView = state(Check10);
    s.ReOpenLastOpenAlbum = state(Check11);
    s.ReproduceOnlyHDD = state(Check12);
    s.ResearchNewAlbum = state(Check13);
    s.MailPicWidth = mail->first;
    s.MailPicHeight = mail->second;
    s.CellularWidth = cellular->first;
    s.CellularHeight = cellular->second;
    s.CellularRotation = Combo4->currentIndex();
    return true;
}

// Copies the display-tab switches into the exchange record; it reads controls only and cannot
// fail.
void frmSystemSetting::readViewSwitches(SystemSettingExchange& x) const
{
    x.FormSizeReset = state(Check1);
    x.LISTDISPLAY = state(Check2[0]);
    x.LISTOVERLAY = state(Check2[1]);
    x.ListViewHN = Combo1->currentIndex() + 1;
    x.ChkSlideinChecked = state(chkSlidein);
    x.mnuViewToolbarChecked = state(Check3);
    x.mnuViewStatusBarChecked = state(Check4);
    x.mnuBigThumbChecked = state(Check5);
    x.mnuViewFileNameChecked = state(Check6);
}

// Returns false when the user declines a limit below what is already stored; each clamped value is
// written only after its own check passes.
bool frmSystemSetting::acceptStockLimits(int capacity, double sizeMb)
{
    SystemSettingExchange& x = m_c.exchange;
    // A non-empty message from the clamp is shown before the clamped value is compared with the
    // current stock count.
    const ClampedValue n = SettingsRules::clampStockCapacity(capacity);
    if (!n.message.isEmpty())
        msgBox(n.message, MsgButtons::OK, QStringLiteral("ストック数変更"));
    // A limit below the entries already stored needs OK; any other answer returns false with
    // StockNMax unchanged.
    if (n.value < m_stockCount &&
        msgBox(lines({QStringLiteral("現在のストック保存数よりも小さい最大値がセットされました。"), QString(),
                      QStringLiteral("最大値を超えるストックが削除されますが、よろしいですか？")}),
               MsgButtons::OKCancel, QStringLiteral("ストック数変更"), MsgIcon::Information, 2) != MsgResult::OK)
        return false;
    // Stored before the size step, so a declined size confirmation still keeps the new count.
    x.StockNMax = int(n.value);

    // The MB figure is turned back into the stored unit before clamping, e.g. 350 becomes
    // 350000000, and then compared with m_stockTotal in that unit.
    const ClampedValue size = SettingsRules::clampStockSize(sizeMb * 1000000, m_c.StockSizeDefault);
    if (!size.message.isEmpty())
        msgBox(size.message, MsgButtons::OK, QStringLiteral("ストック容量変更"));
    if (size.value < m_stockTotal &&
        msgBox(lines({QStringLiteral("現在のストック保存容量よりも小さい最大値がセットされました。"), QString(),
                      QStringLiteral("最大容量を超えるストックが削除されますが、よろしいですか？")}),
               MsgButtons::OKCancel, QStringLiteral("ストック容量変更"), MsgIcon::Information, 2) != MsgResult::OK)
        return false;
    x.StockSize = size.value;
    return true;
}

// Only controls change, reaching the settings on OK; the stock limits, scanner name,
// large-thumbnail maximum and clear box are left as they are.
void frmSystemSetting::Defaults()
{
    Check2[1]->setChecked(true);
    // Index 2 means three albums per row.
    Combo1->setCurrentIndex(2);
    Check1->setChecked(true);
    Check2[0]->setChecked(true);
    chkSlidein->setChecked(false);
    for (QCheckBox* b : {Check3, Check4, Check5, Check6})
        b->setChecked(true);
    // Every drive type is set to A here, unlike the build-time state, which picks B for all but
    // type 2.
    for (QRadioButton* a : optModeA)
        a->setChecked(true);
    Check8->setChecked(false);
    // Includes the hidden box 10.
    CheckAll(true);
    selectOrAdd(Combo5, QStringLiteral("1024,768"));
    selectOrAdd(Combo2, QStringLiteral("240,320"));
    // Index 1 is the left-rotation item.
    Combo4->setCurrentIndex(1);
    Check10->setChecked(false);
    Check11->setChecked(false);
    Check12->setChecked(true);
    Check13->setChecked(false);
    Check14->setChecked(false);
    Check16->setChecked(true);
    Check9->setChecked(false);
}

void frmSystemSetting::CheckAll(bool on)
{
    for (QCheckBox* b : Check7)
        b->setChecked(on);
}

void frmSystemSetting::Check15_Click()
{
    // Unchecking needs no confirmation.
    if (!Check15->isChecked())
        return;
    // Any answer other than Yes reverts the box to unchecked.
    if (msgBox(QStringLiteral("このチェックボックスは異常時にのみお使いください。"), MsgButtons::YesNo,
               QStringLiteral("設定値クリアー"), MsgIcon::Information, 2) != MsgResult::Yes)
        Check15->setChecked(false);
}

void frmSystemSetting::ChangeLargeThumbMax()
{
    for (;;) {
        // The prompt starts at the current value; the loop repeats until a valid number or an
        // empty answer.
        const QString answer = inputBox(QStringLiteral("大きいサムネールが使用できる最大写真枚数を入力して下さい。"),
                                        QStringLiteral("大きいサムネールが使用できる最大写真枚数"),
                                        QString::number(m_c.settings.LargeThumbMax));
        // An empty answer ends the loop with the value unchanged.
        if (answer.isEmpty())
            return;
        bool ok = false;
        const double v = answer.trimmed().toDouble(&ok);
        // Accepts 1 to 300 inclusive after trimming, e.g. " 120 " passes while 0.5, 301 or
        // non-numeric text prompts again.
        if (ok && v >= 1 && v <= 300) {
            // Written to the settings at once, before OK, so Cancel does not undo it.
            m_c.settings.LargeThumbMax = int(roundHalfEven(v));
            Label8->setText(QString::number(m_c.settings.LargeThumbMax));
            return;
        }
    }
}

// Chooses the text by the current tab index, so the tab order built in the constructor must match
// these cases.
void frmSystemSetting::Help()
{
    switch (sstSystemSetting->currentIndex()) {
    case 0:
        msgBox(basicHelpText(), MsgButtons::OK, QStringLiteral("基本設定"));
        break;
    case 1:
        msgBox(displayHelpText(), MsgButtons::OK, QStringLiteral("表示"));
        break;
    case 2:
        msgBox(stockHelpText(), MsgButtons::OK, QStringLiteral("スキャナー/ストック"));
        break;
    // Covers the clear tab, index 3.
    default:
        msgBox(clearHelpText(), MsgButtons::OK, QStringLiteral("設定値クリアー"));
        break;
    }
}

} // namespace zv
