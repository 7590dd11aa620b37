/*
 * RecordingEditHost answers each PictureEditHost query from a plain field that a test sets
 * beforehand, and it writes every action it is asked for, with its arguments, into lists that the
 * test reads afterwards. PictureEditAlbum gives each test new data and album folders under a temp
 * base, and a real ORVI control prepared to save JPEGs whose ErrOccur messages go into errors. It
 * also builds ctx from that control, the fixture's state, settings and host, and the data folder.
 * A test opens an album with openAlbum, or adds files with addPicture first, and then runs a
 * command on ctx.
 */
#pragma once
// An album of small generated JPEGs opened by the real control, with the shared state of
// the main window and a host that records what the picture edit commands ask of it.

#include "app/mainwindow/commands/pictureedithost.h"
#include "app/mainwindow/state/mainsettings.h"
#include "app/mainwindow/state/openalbumstate.h"
#include "control/IORVI.h"
#include "control/album/ORVI.h"
#include "platform/drives/fakedriveservice.h"
#include "platform/imaging/imagingcomponent.h"
#include "tests/app/testcontrol.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>

#include <memory>
#include <optional>

namespace zv::test {

// Actions are written as text with their arguments, such as "RefreshViews(1)", so a test can check
// them with has() or by their order in calls.
class RecordingEditHost : public PictureEditHost
{
public:
    void RefreshViews(bool keepPainted) override { calls << (keepPainted ? "RefreshViews(1)" : "RefreshViews(0)"); }
    void setBusy(bool busy) override { this->busy = busy; }
    void ArrangeWindowLayout() override { calls << "ArrangeWindowLayout"; }
    void UpdateAlbumRecords(bool thumbChange) override
    {
        calls << (thumbChange ? "UpdateAlbumRecords(1)" : "UpdateAlbumRecords(0)");
    }
    bool fullFrameVisible() const override { return fullFrame; }
    int displayType() const override { return type; }
    void leaveFullFrame() override
    {
        calls << "leaveFullFrame";
        fullFrame = false;
    }
    void ShowFocusPicture() override { calls << "ShowFocusPicture"; }
    void DrawFittedPicture(int picNo) override { calls << QStringLiteral("DrawFittedPicture(%1)").arg(picNo); }
    int slideState() const override { return slide; }
    // Only a flag of 1 is recorded. With tickExplanation set, the flag is cleared to 0, so a
    // second explain with the same variable records nothing.
    void explain(const QString& caption, const QString& text, int& flag) override
    {
        if (flag != 1)
            return;
        explained << caption + QLatin1Char('|') + text;
        if (tickExplanation)
            flag = 0;
    }
    // The focus number is stored as a double beside the three dates. Without enteredDate the
    // current date comes back unchanged.
    double inputTakeDate(double current, double fileDate, double cameraDate, int focusPicNo) override
    {
        dateInputs << QList<double>{current, fileDate, cameraDate, double(focusPicNo)};
        return enteredDate ? *enteredDate : current;
    }
    void ProgressDisp(const QString& msg, int value, int max, int startStop) override
    {
        calls << QStringLiteral("ProgressDisp(%1,%2,%3,%4)").arg(msg).arg(value).arg(max).arg(startStop);
    }
    // For value 2, max 4 and part 0.5, counted becomes msg + "2/4" and within gets (2 - 1 + 0.5) /
    // 4 = 0.375.
    void ProgressDispWithin(const QString& msg, int value, int max, double part) override
    {
        counted = msg + QString::number(value) + QLatin1Char('/') + QString::number(max);
        within << (value - 1 + part) / max;
    }
    QSize screenPixels() const override { return screen; }

    bool has(const QString& call) const { return calls.contains(call); }

    QStringList calls;
    QStringList explained;
    QString counted;      // the counter the last item's updates showed
    QList<double> within; // the bar's positions they gave, as fractions of the whole
    QList<QList<double>> dateInputs;
    std::optional<double> enteredDate;
    bool tickExplanation = false;
    bool fullFrame = false;
    int type = 0;
    int slide = 0;
    bool busy = false;
    // This is what screenPixels returns until a test sets another size.
    QSize screen{1024, 768};
};

class PictureEditAlbum : public ::testing::Test
{
protected:
    void SetUp() override
    {
        base = tempDir();
        dataFolder = base + QStringLiteral("/data");
        album = base + QStringLiteral("/album");
        QDir().mkpath(dataFolder);
        QDir().mkpath(album);
        control = std::make_unique<orvi::ORVI>();
        orvi::IORVI& c = *control;
        // The control is prepared with the data folder and the base folder, and only then switched
        // to JPEG saving.
        test::prepareControl(c, dataFolder, base);
        c.SetLeedSavePicType(ImagingComponent::kSaveCodeJpeg);
        QObject::connect(control.get(), &orvi::ORVI::ErrOccur, [this](const QString& msg) { errors << msg; });
        // This line dereferences control, so it must come after make_unique above.
        ctx = std::make_unique<PictureEditContext>(PictureEditContext{*control, state, settings, host, dataFolder});
    }
    void TearDown() override
    {
        // Any open album is closed before the control is destroyed.
        if (control && control->AlbOpened())
            control->AlbumClose(QString(), QString(), true);
        control.reset();
    }

    orvi::IORVI& orvi() { return *control; }

    void addPicture(const QString& name, int w = 64, int h = 48, unsigned rgb = 0x3366cc)
    {
        ASSERT_TRUE(writeFile(album + QLatin1Char('/') + name, tinyJpeg(w, h, rgb)));
    }
    // Adds IMG_0001.jpg ... and opens the album with every picture in the folder.
    void openAlbum(int pictures, bool readOnly = false)
    {
        for (int i = 1; i <= pictures; ++i)
            addPicture(QStringLiteral("IMG_%1.jpg").arg(i, 4, 10, QLatin1Char('0')), 64, 48, 0x102030u * unsigned(i));
        orvi().setB_Mode(0);
        orvi().AlbumOpen(album, true);
        ASSERT_TRUE(orvi().AlbOpened());
        if (readOnly) {
            // A read-only open needs the information that a first open writes.
            orvi().AlbumClose(QString(), QString(), true);
            orvi().AlbumOpen(album, true, false, false, false, true);
            ASSERT_TRUE(orvi().AlbOpened());
        }
        // The state is copied from the control after any read-only reopen, so AlbumOpenMode shows
        // the mode the album is really in.
        state.OpenAlbFolder = album;
        state.AlbumInfoFolder = orvi().AlbInfoFolder();
        state.AlbumOpenMode = orvi().AlbOpenMode();
        state.FocusPicNo = 0;
        state.AlbEdited = false;
    }
    QString path(const QString& name) const { return album + QLatin1Char('/') + name; }
    bool exists(const QString& p) const { return QFile::exists(p); }
    QStringList fileNames()
    {
        QStringList names;
        // FileName takes an int16_t, so the loop index is narrowed for each call.
        for (int i = 0; i < orvi().PicN(); ++i)
            names << orvi().FileName(int16_t(i));
        return names;
    }

    ScopedFakeDrives drives;
    QString base;
    QString dataFolder;
    QString album;
    std::unique_ptr<orvi::ORVI> control;
    OpenAlbumState state;
    MainSettings settings;
    RecordingEditHost host;
    QStringList errors;
    std::unique_ptr<PictureEditContext> ctx;
};

} // namespace zv::test
