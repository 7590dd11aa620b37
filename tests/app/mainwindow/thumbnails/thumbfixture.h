#pragma once
// An album of small generated JPEGs opened by the real control, used through IORVI as the
// main window uses it.

#include "control/IORVI.h"
#include "control/album/ORVI.h"
#include "platform/drives/fakedriveservice.h"
#include "platform/imaging/imagingcomponent.h"
#include "tests/app/testcontrol.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <memory>

namespace zv::test {

class ThumbAlbum : public ::testing::Test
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
        test::prepareControl(c, dataFolder, base);
        c.SetLeedSavePicType(ImagingComponent::kSaveCodeJpeg);
    }
    void TearDown() override
    {
        if (control && control->AlbOpened())
            control->AlbumClose(QString(), QString(), true);
        control.reset();
    }

    orvi::IORVI& orvi() { return *control; }

    void addPicture(const QString& name, int w = 64, int h = 48, unsigned rgb = 0x3366cc)
    {
        ASSERT_TRUE(writeFile(album + QLatin1Char('/') + name, tinyJpeg(w, h, rgb)));
    }
    // Adds the pictures IMG_0001.jpg ... and opens the album with them and those added before.
    void openAlbum(int pictures, int addedBefore = 0)
    {
        for (int i = 1; i <= pictures; ++i)
            addPicture(QStringLiteral("IMG_%1.jpg").arg(i, 4, 10, QLatin1Char('0')), 64, 48, 0x102030u * unsigned(i));
        orvi().setB_Mode(0);
        orvi().AlbumOpen(album, true, pictures + addedBefore == 0);
        ASSERT_TRUE(orvi().AlbOpened());
        ASSERT_EQ(orvi().PicN(), pictures + addedBefore);
    }

    ScopedFakeDrives drives;
    QString base;
    QString dataFolder;
    QString album;
    std::unique_ptr<orvi::ORVI> control;
};

} // namespace zv::test
