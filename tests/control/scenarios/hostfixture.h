#pragma once
// The fixture of the scenario tests: the control used the way the main program uses it,
// through IORVI only, set up in the host's order (stock root under the data folder, the
// documents folder, the stock table read), on real folders of tiny JPEGs, with fake drives
// and scripted prompts. A second control stands for a later run of the program.

#include "control/IORVI.h"
#include "control/album/ORVI.h"
#include "platform/drives/fakedriveservice.h"
#include "platform/imaging/imagingcomponent.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <memory>

namespace orvi::scenario {

// A folder that nobody can write into, root included: the immutable flag where the file
// system and the rights allow it, else plain permissions (enough for a user who is not
// root). ok() tells whether the folder is really protected. The folder may be moved while
// protected (a medium mounted elsewhere): the flag is cleared through the open folder.
class WriteProtection
{
public:
    explicit WriteProtection(const QString& folder) : m_folder(folder)
    {
        if (::geteuid() != 0) {
            m_chmod = QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
            return;
        }
        m_fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
        m_immutable = m_fd >= 0 && setImmutable(true);
    }
    ~WriteProtection()
    {
        if (m_immutable)
            setImmutable(false);
        if (m_fd >= 0)
            ::close(m_fd);
        if (m_chmod)
            QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    WriteProtection(const WriteProtection&) = delete;
    WriteProtection& operator=(const WriteProtection&) = delete;

    bool ok() const
    {
        QFile probe(m_folder + QStringLiteral("/probe.tmp"));
        if (probe.open(QIODevice::WriteOnly)) {
            probe.close();
            probe.remove();
            return false;
        }
        return m_immutable || m_chmod;
    }

private:
    bool setImmutable(bool on)
    {
        int flags = 0;
        if (::ioctl(m_fd, FS_IOC_GETFLAGS, &flags) != 0)
            return false;
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        return ::ioctl(m_fd, FS_IOC_SETFLAGS, &flags) == 0;
    }

    QString m_folder;
    int m_fd = -1;
    bool m_immutable = false;
    bool m_chmod = false;
};

class HostScenario : public ::testing::Test
{
protected:
    void SetUp() override
    {
        base = zv::test::tempDir();
        dataFolder = base + QStringLiteral("/data");
        documents = base + QStringLiteral("/docs");
        QDir().mkpath(dataFolder);
        QDir().mkpath(documents);
        control = startProgram();
    }

    // The control as the main program sets it up when it starts.
    std::unique_ptr<ORVI> startProgram()
    {
        auto c = std::make_unique<ORVI>();
        IORVI& host = *c;
        host.SetCurrentUserFolder(dataFolder);
        host.setMyDocumentFolder(documents);
        host.setLimitOfRightsUser(false);
        host.setStockNMax(3000);
        host.ReOpenStockInfo();
        host.setB_AviExcuteEnable(1);
        host.SetLeedSavePicType(zv::ImagingComponent::kSaveCodeJpeg);
        QObject::connect(c.get(), &ORVI::ErrOccur, [this](const QString& msg) { events.append(msg); });
        return c;
    }

    IORVI& orvi() { return *control; }

    // The program ends: the stock table is saved and the control let go.
    void quitProgram()
    {
        orvi().ReSaveStockInfo();
        control.reset();
    }

    // Opens as the host does: B_Mode for the drive, then AlbumOpen.
    void open(const QString& folder, int16_t bMode = 0, bool renameAble = true)
    {
        orvi().setB_Mode(bMode);
        orvi().AlbumOpen(folder, renameAble);
    }

    // A folder of pictures IMG_0001.jpg ... whose modification times lie on whole seconds.
    QString makeAlbum(const QString& folder, int pictures)
    {
        QDir().mkpath(folder);
        for (int i = 1; i <= pictures; ++i)
            writePicture(folder + QStringLiteral("/IMG_%1.jpg").arg(i, 4, 10, QLatin1Char('0')),
                         zv::test::tinyJpeg(8, 6, 0x203040u * unsigned(i)), shotAt.addSecs(60 * i));
        return folder;
    }

    static void writePicture(const QString& path, const QByteArray& bytes, const QDateTime& modified)
    {
        ASSERT_TRUE(zv::test::writeFile(path, bytes));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(modified, QFileDevice::FileModificationTime));
    }

    // The album as a later run of the program sees it, opened read-only so that nothing
    // is synchronised or saved: its title, and its pictures' file names and titles.
    struct Seen
    {
        bool opened = false;
        QString title;
        QStringList files;
        QStringList titles;
    };
    Seen peek(const QString& folder)
    {
        Seen seen;
        std::unique_ptr<ORVI> other = startProgram();
        IORVI& o = *other;
        o.setB_Mode(0);
        o.AlbumOpen(folder, true, false, false, false, /*ReadOnlyMode=*/true);
        seen.opened = o.AlbOpened();
        seen.title = o.AlbTitle();
        for (int16_t i = 0; i < o.PicN(); ++i) {
            seen.files.append(o.FileName(i));
            seen.titles.append(o.Title(i));
        }
        o.AlbumClose();
        return seen;
    }

    QStringList fileNames() { return namesOf(orvi()); }
    static QStringList namesOf(IORVI& o)
    {
        QStringList names;
        for (int16_t i = 0; i < o.PicN(); ++i)
            names.append(o.FileName(i));
        return names;
    }

    static bool exists(const QString& path) { return QFileInfo::exists(path); }

    const QDateTime shotAt = QDateTime(QDate(2026, 5, 1), QTime(10, 0, 0));
    zv::ScopedFakeDrives drives;
    QString base;
    QString dataFolder;
    QString documents;
    QStringList events;
    std::unique_ptr<ORVI> control;
};

} // namespace orvi::scenario
