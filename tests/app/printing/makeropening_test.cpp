// The print and page makers opened on 300 camera-sized pictures, as from the main window's
// menu: the window is made and drawn before the pictures are copied into its work folder,
// and its thread handles its events all through their load (the copies run beside it).
#include "control/base/derivednames.h"
#include "tests/app/printing/pagemaker/pagemakerfixture.h"
#include "tests/app/printing/printmaker/printmakerfixture.h"
#include "tests/support/eventwait.h"
#include "tests/support/windowgap.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QEvent>

using namespace zv;

namespace {

constexpr int kPictures = 300;

// An album of 300 camera-sized pictures with their thumbnails, all handed over.
template <class Host> void chooseThreeHundred(Host& host, orvi::PictureTable& pics)
{
    const QString album = test::tempDir() + QStringLiteral("/album");
    const QByteArray photo = test::noisyJpeg(2400, 1800);
    const QByteArray thumb = test::tinyJpeg(160, 120);
    for (int i = 0; i < kPictures; ++i) {
        const QString name = QStringLiteral("P%1.JPG").arg(i + 1, 3, 10, QLatin1Char('0'));
        test::writeFile(album + QLatin1Char('/') + name, photo);
        test::writeFile(orvi::GetThumbnailBasePath(album, name) + QStringLiteral("j.jpg"), thumb);
        pics[size_t(i)] = orvi::PictureInfo{};
        pics[size_t(i)].FileName = name;
        pics[size_t(i)].PicWidth = 2400;
        pics[size_t(i)].PicHeight = 1800;
    }
    host.SelPicN = kPictures;
    host.SelPics = &pics;
    host.OpenAlbFolder = album;
    host.AlbumInfoFolder = album;
}

int filesIn(const QString& folder)
{
    return int(QDir(folder).entryList(QDir::Files).size());
}

// Records how many files the work folder held when the window was first painted.
class FirstPaint : public QObject
{
public:
    explicit FirstPaint(const QString& workFolder) : m_workFolder(workFolder) {}
    int filesThen = -1; // -1: not painted yet

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && filesThen < 0)
            filesThen = filesIn(m_workFolder);
        return QObject::eventFilter(watched, event);
    }

private:
    QString m_workFolder;
};

// Makes the maker's window as the menu does, shows it and waits until its pictures are in:
// the window's thread must answer all through, the constructor included.
template <class Window, class Fixture>
void openOnThreeHundred(Fixture& m, const std::function<QString(const Window&)>& workFolder,
                        const std::function<int(const Window&)>& count)
{
    chooseThreeHundred(m.host, *m.pics);
    test::WindowGapProbe probe;
    probe.start();
    Window w(m.host, m.session);
    w.runModal = [](QDialog&) { return int(QDialog::Rejected); };
    const QString work = workFolder(w);
    FirstPaint painted(work);
    w.installEventFilter(&painted);
    w.show();
    ASSERT_TRUE(test::runEventsUntil([&] { return w.loaded(); }));
    probe.stop();
    EXPECT_EQ(painted.filesThen, 0) << "the window was not drawn before the pictures' copies";
    EXPECT_TRUE(probe.answered());
    EXPECT_EQ(count(w), kPictures);
    EXPECT_EQ(filesIn(work), kPictures);
    w.reject();
}

} // namespace

TEST(MakerOpening, ThePrintMakerOnThreeHundredPicturesKeepsTheWindowAnswering)
{
    test::printmaker::Maker m;
    openOnThreeHundred<frmPrintMaker>(
        m, [](const frmPrintMaker& w) { return w.paths().PrintFolder; },
        [](const frmPrintMaker& w) { return w.list().PrintN; });
}

TEST(MakerOpening, ThePageMakerOnThreeHundredPicturesKeepsTheWindowAnswering)
{
    test::pagemaker::Maker m;
    openOnThreeHundred<frmPageMaker>(
        m, [](const frmPageMaker& w) { return w.paths().PageFolder; },
        [](const frmPageMaker& w) { return w.list().PageN; });
}
