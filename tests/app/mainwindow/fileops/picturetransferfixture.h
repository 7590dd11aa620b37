#pragma once
// Albums of tiny generated JPEGs for the picture transfer: a source album opened by the
// real control (as the main window opens it), target albums whose information the
// control wrote and then closed, and a host that records what the transfer asks of the
// main window.

#include "app/foundation/pathhelpers.h"
#include "app/mainwindow/fileops/PictureTransfer.h"
#include "app/mainwindow/fileops/PictureTransferHost.h"
#include "app/mainwindow/navigation/AlbumShelves.h"
#include "app/mainwindow/navigation/ProtectedFolders.h"
#include "app/mainwindow/state/openalbumstate.h"
#include "control/IORVI.h"
#include "control/album/ORVI.h"
#include "control/base/albuminfofiles.h"
#include "platform/drives/fakedriveservice.h"
#include "platform/imaging/imagingcomponent.h"
#include "tests/app/testcontrol.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <functional>
#include <memory>

namespace zv::test {

// Shelf slot 0 is open and records every book it is given.
class RecordingShelves : public NoBookShelves
{
public:
    bool BookShelfOpened(int slot) override { return slot == 0; }
    void NewBookAdd(int, const ShelfBook& book, bool, const QString&) override { books.append(book); }
    QList<ShelfBook> books;
};

class RecordingTransferHost : public PictureTransferHost
{
public:
    explicit RecordingTransferHost(orvi::IORVI& control, OpenAlbumState& album) : m_control(control), m_album(album) {}
    bool IsEditLockedAlbum(const QString& folder) override { return locked.contains(folder); }
    int OpenAlbum(const QString& folder) override
    {
        calls.append(QStringLiteral("OpenAlbum ") + folder);
        m_control.AlbumClose(QString(), QString(), true);
        m_control.AlbumOpen(folder, true);
        if (!m_control.AlbOpened())
            return 1;
        m_album.OpenAlbFolder = folder;
        return 0;
    }
    QString chooseFolder(const QString& initDir, const QString& caption) override
    {
        calls.append(QStringLiteral("chooseFolder ") + initDir + QLatin1Char(' ') + caption);
        return chosen.isEmpty() ? QString() : chosen.takeFirst();
    }
    void UpdateAlbumRecords(bool, bool) override { calls.append(QStringLiteral("UpdateAlbumRecords")); }
    void refreshTreeNode(const QString& folder) override { calls.append(QStringLiteral("refreshTreeNode ") + folder); }
    void UpdateFolderNodeImage(const QString& folder) override
    {
        calls.append(QStringLiteral("UpdateFolderNodeImage ") + folder);
    }
    void pictureTransferEnded() override { ++ended; }
    // The explanation box: its check value as shown is recorded; the answer sets it
    // (-1 presses Cancel, another value ticks or clears the box, none keeps it).
    bool explainWithCheck(const QString& caption, const QString& text, int& checkValue) override
    {
        explained.append({caption, text, checkValue});
        if (explainAnswer == -1)
            return false;
        if (explainAnswer >= 0)
            checkValue = explainAnswer;
        return true;
    }
    void setReleaseItemEnabled(bool enabled) override { releaseItem = enabled; }
    // Progress of the transfer; onProgress runs at each step (a test may change the disk
    // between two pictures there).
    void ProgressDisp(const QString& msg, int value, int max, int mode) override
    {
        if (mode == 2 && onProgress)
            onProgress(value, max);
        (void)msg;
    }
    std::function<void(int, int)> onProgress;

    struct Explained
    {
        QString caption, text;
        int checkValue;
    };
    QList<Explained> explained;
    int explainAnswer = -2;
    bool releaseItem = false;
    void RefreshViews(bool covered) override { refreshed.append(covered); }
    void setBusy(bool) override {}
    void ArrangeWindowLayout(bool) override {}
    void UpdateMainCaption() override {}
    void markListStale(int) override {}
    void SelectNodeByKey(const QString&) override {}

    QStringList locked;
    QStringList chosen;
    QStringList calls;
    QList<bool> refreshed;
    int ended = 0;

private:
    orvi::IORVI& m_control;
    OpenAlbumState& m_album;
};

class TransferAlbums : public ::testing::Test
{
protected:
    void SetUp() override
    {
        base = tempDir();
        dataFolder = base + QStringLiteral("/data");
        source = base + QStringLiteral("/source");
        QDir().mkpath(dataFolder);
        QDir().mkpath(source);
        control = std::make_unique<orvi::ORVI>();
        orvi::IORVI& c = *control;
        test::prepareControl(c, dataFolder, base);
        c.SetLeedSavePicType(ImagingComponent::kSaveCodeJpeg);
        c.setB_Mode(0);
        types.PicExt = QStringList{QStringLiteral("jpg"), QStringLiteral("bmp"), QStringLiteral("png")};
        host = std::make_unique<RecordingTransferHost>(c, state);
        protectedFolders = std::make_unique<ProtectedFolders>(base + QStringLiteral("/home/.local/share/Trash"));
        transfer = std::make_unique<PictureTransfer>(
            PictureTransfer::Context{c, state, types, *protectedFolders, shelves, nullptr, *host, base, false});
    }
    void TearDown() override
    {
        if (control && control->AlbOpened())
            control->AlbumClose(QString(), QString(), true);
        transfer.reset();
        control.reset();
    }

    orvi::IORVI& orvi() { return *control; }

    static void addPictures(const QString& folder, const QString& prefix, int n)
    {
        for (int i = 1; i <= n; ++i)
            ASSERT_TRUE(
                writeFile(folder + QLatin1Char('/') + prefix + QStringLiteral("%1.jpg").arg(i, 4, 10, QLatin1Char('0')),
                          tinyJpeg(32, 24, 0x102030u * unsigned(i))));
    }
    // A folder with n pictures and album information written by the control.
    void makeAlbum(const QString& folder, const QString& prefix, int n)
    {
        QDir().mkpath(folder);
        addPictures(folder, prefix, n);
        orvi().AlbumOpen(folder, true, n == 0);
        ASSERT_TRUE(orvi().AlbOpened());
        orvi().AlbumClose(QString(), QString(), true);
    }
    // Opens the source with n pictures IMG_0001.jpg ... and records it as the main window does.
    void openSource(int n)
    {
        addPictures(source, QStringLiteral("IMG_"), n);
        orvi().AlbumOpen(source, true, n == 0);
        ASSERT_TRUE(orvi().AlbOpened());
        state.OpenAlbFolder = source;
        state.AlbumOpenMode = orvi().AlbOpenMode();
        state.AlbumInfoFolder = orvi().AlbInfoFolder();
        state.AlbPFolder = state.AlbumInfoFolder + QStringLiteral("/pFolder");
        state.FocusPicNo = 0;
    }
    // The information of a closed album as its files hold it.
    int readInfo(const QString& folder, orvi::AlbumInfo& album, orvi::PictureTable& pictures)
    {
        bool old = false;
        return orvi::OpenAlbumInfo(folder, album, pictures, old);
    }
    static bool exists(const QString& path) { return QFileInfo::exists(path); }
    QString thumb(const QString& infoFolder, const QString& name, const char* suffix = ".jpg") const
    {
        return infoFolder + QStringLiteral("/sFolder/") + QFileInfo(name).completeBaseName() +
               QFileInfo(name).suffix() + QStringLiteral("s") + QLatin1String(suffix);
    }

    ScopedFakeDrives drives;
    QString base, dataFolder, source;
    std::unique_ptr<orvi::ORVI> control;
    OpenAlbumState state;
    PictureTypes types;
    RecordingShelves shelves;
    std::unique_ptr<RecordingTransferHost> host;
    std::unique_ptr<ProtectedFolders> protectedFolders;
    std::unique_ptr<PictureTransfer> transfer;
};

} // namespace zv::test
