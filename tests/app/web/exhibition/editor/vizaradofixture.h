/*
 * Provides test doubles and a fixture for the exhibition site editor. RecordingOpener and
 * RecordingBuilder note each call instead of opening pages or running the real site steps. Editor
 * owns its own records, shared data, session and both doubles, and wires them into a VIZaradoInput
 * whose folders lie under the test temp directory. Tests build an Editor and hand its input to the
 * editor. They then read back what was saved with stored() and counts(), or drive the page table
 * with pressCell.
 */
#pragma once
// The exhibition site editor on an open album, with a recording page opener and site builder.

#include "app/web/exhibition/editor/frmVIZarado.h"

#include "app/foundation/pageopener.h"
#include "app/web/exhibition/editor/pdssitebuilder.h"
#include "app/web/exhibition/records/pdsinfofile.h"
#include "platform/grid/flexgrid.h"
#include "tests/support/testenv.h"

#include <QDir>

#include <memory>

namespace zv::test::vizarado {

class RecordingOpener : public PageOpener
{
public:
    bool openPage(const QString& path) override
    {
        // Every path is recorded even when works is false, so a test can check an attempted open
        // that failed.
        pages << path;
        return works;
    }
    QStringList pages;
    bool works = true;
};

class RecordingBuilder : public PdsSiteBuilder
{
public:
    bool MakeSiteImages(PdsBuildContext& c) override { return step("images", c); }
    bool CopySiteResources(PdsBuildContext& c) override { return step("resources", c); }
    bool MakeSitePages(PdsBuildContext& c) override { return step("pages", c); }
    QString ThumbnailPageFileName(const QString& prefix, int pageIndex) const override
    {
        // Page indexes are zero-based and names one-based: prefix "t" with index 0 gives t1.html.
        return prefix + QStringLiteral("%1.html").arg(pageIndex + 1);
    }
    // The previews are not what these tests look at: nothing to show.
    QImage MakeTestPicture(PdsBuildContext&, int) override { return {}; }
    QImage LoadTestBackground(PdsBuildContext&, int) override { return {}; }
    bool MakeTestDisplayPage(PdsBuildContext&, const QString&, int, MadeNotes&) override { return false; }
    QString DisplayPageFileName(const QString& prefix, int i, const QString& k) const override
    {
        // Prefix "d", index 1 and key "E" give d2E.html.
        return prefix + QString::number(i + 1) + k + QStringLiteral(".html");
    }
    // Each step adds 1000 to WrittenBytes, so three steps leave 3000 more bytes. The step named in
    // failAt is still recorded before it returns false.
    bool step(const char* name, PdsBuildContext& c)
    {
        calls << QString::fromLatin1(name);
        screenClass = c.ScreenClass;
        c.WrittenBytes += 1000;
        return QString::fromLatin1(name) != failAt;
    }
    QStringList calls;
    QString failAt;
    QString screenClass;
};

// An open album of p01.jpg ... with its information folder, and the editor's input.
struct Editor
{
    ToolRecords records;
    ToolShared shared;
    VIZaradoSession session;
    RecordingOpener opener;
    RecordingBuilder builder;
    // input points at the members above, so it stays valid only while this Editor lives.
    VIZaradoInput input;

    explicit Editor(int pictures)
    {
        // The album and its information folder are one directory. The sFolder beneath it is
        // created because file() and stored() use it for the info file.
        const QString folder = test::tempDir() + QStringLiteral("/album");
        input.OpenAlbFolder = folder;
        input.AlbumInfoFolder = folder;
        input.AlbSFolder = folder + QStringLiteral("/sFolder");
        QDir().mkpath(input.AlbSFolder);
        setPictures(pictures);
        input.records = &records;
        input.shared = &shared;
        input.session = &session;
        input.AlbumOpenMode = QStringLiteral("Writable");
        input.PdsBaseFolder = test::tempDir() + QStringLiteral("/docs");
        QDir().mkpath(input.PdsBaseFolder);
        input.ProgramFolder = test::tempDir() + QStringLiteral("/program");
        input.opener = &opener;
        input.ScreenWidthPx = 1280;
        input.ScreenHeightPx = 1024;
    }
    void setPictures(int n)
    {
        records.AlbumRecord.PicN = int16_t(n);
        for (int i = 0; i < n; ++i) {
            // Numbers are padded to two digits: picture 1 is p01.jpg, picture 12 is p12.jpg.
            records.AlbumPics[size_t(i)].FileName = QStringLiteral("p%1.jpg").arg(i + 1, 2, 10, QLatin1Char('0'));
            records.AlbumPics[size_t(i)].FileType = QStringLiteral("jpg");
        }
    }
    QString file() const { return PdsInfoPath(input.AlbSFolder); }
    std::unique_ptr<PdsRecords> stored()
    {
        auto r = std::make_unique<PdsRecords>();
        PdsAlbum a;
        a.AlbumRecord = &records.AlbumRecord;
        a.AlbumPics = &records.AlbumPics;
        a.AlbSFolder = input.AlbSFolder;
        // A nonzero LoadPdsInfo result means the file could not be read back, reported as nullptr.
        if (LoadPdsInfo(*r, a) != 0)
            return nullptr;
        return r;
    }
};

inline std::vector<int> counts(const PdsRecords& r)
{
    // One ThumbCount per page, so a whole layout compares in a single EXPECT_EQ.
    std::vector<int> v;
    for (int p = 0; p < r.PageCount; ++p)
        v.push_back(r.PdsPages[size_t(p)].ThumbCount);
    return v;
}

template <class T> inline T* child(QWidget& w, const char* name)
{
    return w.findChild<T*>(QString::fromLatin1(name));
}

// A press on the centre of a page-table cell, as the grid reports it.
inline void pressCell(FlexGrid* g, int row, int col)
{
    // Press and release hit the same point: column left plus half its width, row top plus half its
    // height.
    g->pressAt(g->colPos(col) + g->colWidth(col) / 2, g->rowPos(row) + g->rowHeight(row) / 2);
    g->releaseAt(g->colPos(col) + g->colWidth(col) / 2, g->rowPos(row) + g->rowHeight(row) / 2);
}

} // namespace zv::test::vizarado
