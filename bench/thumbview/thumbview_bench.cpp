// The thumbnail view of an album of 300 pictures (small camera-like JPEGs, generated once
// into a temporary folder and opened by the control, which makes their thumbnails):
//   PaneFullyPainted  - from the layout after the open (a fresh view, so every thumbnail file
//                       is read) until the view is painted with every thumbnail in it;
//   RelayoutFromMemory - a change of the column count: the grid drawn again from the
//                       thumbnails in memory;
//   ScrollStep        - one step of the scroll bar and the view painted.
// Big thumbnails with file names, a view of 1000 x 700 pixels.

#include "app/mainwindow/state/PendingPasteState.h"
#include "app/mainwindow/thumbnails/thumbnailpane.h"
#include "app/mainwindow/thumbnails/thumbnailview.h"
#include "control/IORVI.h"
#include "control/album/ORVI.h"
#include "platform/imaging/imagingcomponent.h"
#include "platform/prompt/prompt.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QScrollBar>
#include <QTemporaryDir>

#include <memory>

namespace {

constexpr int kPictures = 300;

// Boxes (a screen too narrow for the grid) answer at once, as their default button would.
class QuietPrompts : public zv::PromptService
{
public:
    zv::MsgResult messageBox(const zv::MessageBoxRequest& r) override
    {
        return zv::defaultAnswer(r.buttons, r.defaultButton);
    }
    QString inputBox(const zv::InputBoxRequest& r) override { return r.defaultText; }
};

struct Album
{
    QTemporaryDir dir;
    std::unique_ptr<orvi::ORVI> control;
    QString folder;

    Album()
    {
        folder = dir.path() + QStringLiteral("/album");
        const QString data = dir.path() + QStringLiteral("/data");
        QDir().mkpath(folder);
        QDir().mkpath(data);
        for (int i = 0; i < kPictures; ++i) {
            QImage image(640, 480, QImage::Format_RGB32);
            for (int y = 0; y < 480; ++y) {
                auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
                for (int x = 0; x < 640; ++x)
                    line[x] = qRgb((x + i * 7) & 255, (y + i * 3) & 255, ((x ^ y) + i) & 255);
            }
            image.save(folder + QStringLiteral("/IMG_%1.jpg").arg(i + 1, 4, 10, QLatin1Char('0')), "JPEG", 90);
        }
        control = std::make_unique<orvi::ORVI>();
        orvi::IORVI& c = *control;
        c.SetCurrentUserFolder(data);
        c.setMyDocumentFolder(dir.path());
        c.setLimitOfRightsUser(false);
        c.setStockNMax(3000);
        c.ReOpenStockInfo();
        c.SetLeedSavePicType(zv::ImagingComponent::kSaveCodeJpeg);
        c.setB_Mode(0);
        c.AlbumOpen(folder, true);
    }
};

Album& album()
{
    static Album a;
    return a;
}

// The rest of the window is not measured: a host that answers nothing.
struct QuietHost : zv::ThumbnailPaneHost
{
    void setPictureCounter(const QString&) override {}
    void showFocusPicture() override {}
    void addDroppedFiles(const QStringList&) override {}
    int openAlbum(const QString&) override { return 2; }
    void updateAlbumRecords() override {}
    QString openAlbumFolder() const override { return {}; }
    QString dataFolder() const override { return {}; }
    void albumEdited() override {}
    bool albumEditedFlag() const override { return false; }
    void movePicturesInAlbum(int, int) override {}
    void showPictureProperty() override {}
    void showCameraInfo(int) override {}
    void popupMenu(Menu, QPoint, const zv::EditMenuFlags&) override {}
    QString askPasteName(const QString&, const QString&, QPoint) override { return {}; }
    bool explainDrop(const QString&, bool&) override { return false; }
    bool otherWindowOpen() const override { return false; }
    void focusPictureChanged(int) override {}
    void wheelTargetThumbnails() override {}
    void hideOverlaidPane() override {}
    void showOverlaidPane() override {}
    bool overlaidPaneMouseMove(double, double) override { return false; }
    void dropStarted() override {}
    void dragCompleted() override {}
    void progressDisp(const QString&, int, int, int) override {}
};

struct View
{
    QuietHost host;
    zv::ThumbViewState state;
    zv::PendingPasteState paste;
    QWidget window;
    std::unique_ptr<zv::ThumbnailPane> pane;
    QImage screen{1000, 700, QImage::Format_RGB32};

    View()
    {
        orvi::IORVI& c = *album().control;
        pane = std::make_unique<zv::ThumbnailPane>(c, state, paste, &window, host);
        pane->setAlbumFolders(album().folder, c.AlbInfoFolder(), album().dir.path() + QStringLiteral("/data"));
        pane->picDisplay()->resize(1000, 700);
    }
    void paint() { pane->picDisplay()->render(&screen); }
};

void PaneFullyPainted(benchmark::State& st)
{
    for (auto _ : st) {
        st.PauseTiming();
        View view;
        st.ResumeTiming();
        view.pane->arrangeGrid(true);
        view.pane->waitForThumbnails();
        view.paint();
        benchmark::DoNotOptimize(view.screen.bits());
    }
}
BENCHMARK(PaneFullyPainted)->Unit(benchmark::kMillisecond)->UseRealTime();

void LayoutOnly(benchmark::State& st)
{
    for (auto _ : st) {
        st.PauseTiming();
        View view;
        st.ResumeTiming();
        view.pane->arrangeGrid(true);
        st.PauseTiming();
        view.pane->waitForThumbnails();
        st.ResumeTiming();
    }
}
BENCHMARK(LayoutOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

void RelayoutFromMemory(benchmark::State& st)
{
    View view;
    view.pane->arrangeGrid(true);
    view.pane->waitForThumbnails();
    for (auto _ : st) {
        view.pane->arrangeGrid(true);
        view.pane->waitForThumbnails();
        view.paint();
    }
}
BENCHMARK(RelayoutFromMemory)->Unit(benchmark::kMillisecond)->UseRealTime();

void ScrollStep(benchmark::State& st)
{
    View view;
    view.pane->arrangeGrid(true);
    view.pane->waitForThumbnails();
    QScrollBar* bar = view.pane->vsbDisplay();
    int value = 0;
    for (auto _ : st) {
        value = value + bar->pageStep() > bar->maximum() ? 0 : value + bar->pageStep();
        bar->setValue(value);
        view.paint();
    }
}
BENCHMARK(ScrollStep)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QuietPrompts prompts;
    zv::setPromptService(&prompts);
    album();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
