// Real keys typed at a user's pace into the full-screen view's caption box (a right click on
// the title), through an X server: a character the album cannot hold is left out alone and
// named beside the box, no message box takes the keyboard, and the keys after it stay. The
// program's own message boxes are used, as a user meets them.

#include "app/dialogs/typedfield.h"
#include "app/foundation/toolrecords.h"
#include "app/mainwindow/state/mainsettings.h"
#include "app/mainwindow/state/openalbumstate.h"
#include "app/mainwindow/state/shellstate.h"
#include "app/mainwindow/viewing/frmFullscreen.h"
#include "app/mainwindow/viewing/viewinghost.h"
#include "app/mainwindow/viewing/viewpreparer.h"
#include "tests/app/mainwindow/thumbnails/thumbfixture.h"
#include "tests/support/eventwait.h"
#include "tests/support/xserver.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTimer>

#include <optional>
#include <tuple>

namespace zv {
namespace {

class QuietHost : public ViewingHost
{
public:
    void setPanelText(int, const QString&) override {}
    QString panelText(int) const override { return {}; }
    void setMenuEnabled(const QString&, bool) override {}
    void setToolButtonEnabled(const QString&, bool) override {}
    void setToolButtonTip(const QString&, const QString&) override {}
    void MoveFocusFrame(int, int) override {}
    void SetFocusFrame(int) override {}
    void redrawThumbnails() override {}
    void showListItemFrame(bool) override {}
    bool runCommand(const QString&) override { return true; }
    void updateAlbumRecords() override {}
    void showCameraInfoOrProperty(int) override {}
};

class TypedCaption : public test::ThumbAlbum
{
protected:
    void SetUp() override
    {
        ThumbAlbum::SetUp();
        ctx.reset(
            new ViewingContext{orvi(), settings, shell, albumState, records, view, slide, host, preparer, dataFolder});
        openAlbum(2);
        albumState.OpenAlbFolder = album;
        albumState.AlbumOpenMode = QStringLiteral("Writable");
        albumState.AlbumInfoFolder = album;
        albumState.AlbPFolder = album + QStringLiteral("/pFolder");
        albumState.FocusPicNo = 1;
        settings.DisplayType = 0;
        records.SelPicN = orvi().PicN();
        ToolRecordProcedures(orvi()).GetAllPictureRecords(records.SelPics);
        // The program's own message boxes; one left open is closed (and counted) so the
        // test ends.
        setPromptService(nullptr);
        closer.setInterval(300);
        QObject::connect(&closer, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                messages.append(box->text());
                box->reject();
            }
        });
        closer.start();
    }
    void TearDown() override
    {
        closer.stop();
        preparer.clear();
        ThumbAlbum::TearDown();
    }

    // The window shown full screen with the focus picture's title box open for editing.
    std::unique_ptr<frmFullscreen> openTitleBox()
    {
        auto window = std::make_unique<frmFullscreen>(*ctx, nullptr, QRect(0, 0, 1280, 1024));
        window->ShowFullscreenPicture(1);
        window->show();
        window->activateWindow();
        EXPECT_TRUE(test::runEventsUntil([&] { return window->isActiveWindow(); }, 20000));
        const CaptionBoxes& b = window->boxes();
        window->Picture1_MouseDown(2, 0, (b.titleLeft + b.titleRight) / 2.0, (b.titleTop + b.titleHitBottom) / 2.0);
        EXPECT_FALSE(window->Text1()->isHidden());
        EXPECT_TRUE(test::runEventsUntil([&] { return window->Text1()->hasFocus(); }, 20000));
        return window;
    }

    MainSettings settings;
    ShellState shell;
    OpenAlbumState albumState;
    ToolRecords records;
    PictureViewState view;
    SlideState slide;
    QuietHost host;
    ViewPreparer preparer;
    std::unique_ptr<ViewingContext> ctx;
    QTimer closer;
    QStringList messages;
};

TEST_F(TypedCaption, ARefusedCharacterTypedIsLeftOutAndTheKeysAfterItAreStored)
{
    ASSERT_TRUE(test::ownXServerRunning()) << "no X server for real input";
    for (const auto& [typed, kept, named, delay] :
         {std::tuple{QStringLiteral("Genève à midi"), QStringLiteral("Genve  midi"), QStringLiteral("「à」"), 60},
          std::tuple{QStringLiteral("Photo 📷 Lac"), QStringLiteral("Photo  Lac"), QStringLiteral("「📷」"), 120}}) {
        SCOPED_TRACE(typed.toStdString());
        messages.clear();
        const auto window = openTitleBox();
        window->Text1()->selectAll();
        test::KeysRead read(window->Text1());
        ASSERT_TRUE(test::xdotoolBesideWindow(
            {QStringLiteral("type"), QStringLiteral("--delay"), QString::number(delay), QStringLiteral("--"), typed}));
        ASSERT_TRUE(read.arrived(typed.right(1))) << read.text.toStdString();
        EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(window->Text1()->hasFocus());
        EXPECT_TRUE(ShownTypedNote(window->Text1()).contains(named)) << ShownTypedNote(window->Text1()).toStdString();
        // The window fills the screen: the note shows at its edge away from the caption.
        const auto* note = window->findChild<QWidget*>(QStringLiteral("zvTypedNote"));
        ASSERT_TRUE(note);
        EXPECT_FALSE(note->frameGeometry().intersects(
            QRect(window->Text1()->mapToGlobal(QPoint(0, 0)), window->Text1()->size())));
        // Enter twice quickly stores the caption.
        ASSERT_TRUE(test::xdotoolBesideWindow({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("60"),
                                               QStringLiteral("Return"), QStringLiteral("Return")}));
        EXPECT_TRUE(test::runEventsUntil([&] { return window->Text1()->isHidden(); }, 20000));
        EXPECT_EQ(records.SelPics[1].Title, kept);
        window->close();
    }
}

// A paste and an input method's commit into the caption keep what the album can hold of it,
// where it was given.
TEST_F(TypedCaption, APasteAndAnInputMethodCommitKeepTheirStorableRest)
{
    ASSERT_TRUE(test::ownXServerRunning()) << "no X server for real input";
    const auto window = openTitleBox();
    QPlainTextEdit* box = window->Text1();
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("夏の家族旅行🎉京都"));
    QApplication::sendEvent(box, &commit);
    QApplication::clipboard()->setText(QStringLiteral("と\u00e9奈良"));
    box->paste();
    EXPECT_EQ(box->toPlainText(), QStringLiteral("夏の家族旅行京都と奈良"));
    EXPECT_TRUE(ShownTypedNote(box).contains(QStringLiteral("「\u00e9」")));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(test::xdotoolBesideWindow({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("60"),
                                           QStringLiteral("Return"), QStringLiteral("Return")}));
    EXPECT_TRUE(test::runEventsUntil([&] { return box->isHidden(); }, 20000));
    EXPECT_EQ(records.SelPics[1].Title, QStringLiteral("夏の家族旅行京都と奈良"));
}

// Ctrl+V and a middle click on the caption with nothing to paste (no program owns the
// clipboard, or the one that did has just exited) leave it as it was, where the system's Qt
// would crash; a paste holding a character the album cannot hold keeps the rest, named.
TEST_F(TypedCaption, APasteFromAnEmptyOrGoneClipboardLeavesTheCaptionAndTheKeysAfterItStay)
{
    ASSERT_TRUE(test::ownXServerRunning()) << "no X server for real input";
    enum Owner { None, ExitsJustBefore, HoldsRefused };
    for (const auto& [owner, middle, stored] :
         {std::tuple{None, false, QStringLiteral("z")}, std::tuple{None, true, QStringLiteral("z")},
          std::tuple{ExitsJustBefore, false, QString()}, std::tuple{ExitsJustBefore, true, QString()},
          std::tuple{HoldsRefused, false, QStringLiteral("と奈良z")},
          std::tuple{HoldsRefused, true, QStringLiteral("と奈良z")}}) {
        SCOPED_TRACE(testing::Message() << "owner " << owner << (middle ? " middle click" : " Ctrl+V"));
        messages.clear();
        const auto window = openTitleBox();
        window->Text1()->selectAll();
        ASSERT_TRUE(test::xdotoolBesideWindow({QStringLiteral("key"), QStringLiteral("BackSpace")}));
        ASSERT_TRUE(test::noSelectionOwners());
        const char* selection = middle ? "PRIMARY" : "CLIPBOARD";
        std::optional<test::SelectionOwner> holder;
        if (owner != None) {
            holder.emplace(owner == HoldsRefused ? QStringLiteral("と\u00e9奈良") : QStringLiteral("xy"), selection);
            ASSERT_TRUE(holder->owns());
        }
        if (owner == ExitsJustBefore)
            holder->exit();
        // The paste and the key after it, in this order: once the key is read, so is the paste.
        test::KeysRead read(window->Text1());
        const QPoint at = window->Text1()->mapToGlobal(window->Text1()->rect().center());
        ASSERT_TRUE(test::xdotoolBesideWindow(middle ? QStringList{QStringLiteral("mousemove"), QString::number(at.x()),
                                                                   QString::number(at.y()), QStringLiteral("click"),
                                                                   QStringLiteral("2")}
                                                     : QStringList{QStringLiteral("key"), QStringLiteral("ctrl+v")}));
        ASSERT_TRUE(test::xdotoolBesideWindow(
            {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("60"), QStringLiteral("z")}));
        ASSERT_TRUE(read.arrived(QStringLiteral("z"))) << read.text.toStdString();
        if (owner == HoldsRefused)
            EXPECT_TRUE(ShownTypedNote(window->Text1()).contains(QStringLiteral("「\u00e9」")));
        ASSERT_TRUE(test::xdotoolBesideWindow({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("60"),
                                               QStringLiteral("Return"), QStringLiteral("Return")}));
        EXPECT_TRUE(test::runEventsUntil([&] { return window->Text1()->isHidden(); }, 20000));
        // What the owner had as it went, or nothing: never a part of it.
        if (stored.isNull())
            EXPECT_TRUE(records.SelPics[1].Title == QStringLiteral("z") ||
                        records.SelPics[1].Title == QStringLiteral("xyz"))
                << records.SelPics[1].Title.toStdString();
        else
            EXPECT_EQ(records.SelPics[1].Title, stored);
        EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
        window->close();
    }
}

} // namespace
} // namespace zv
