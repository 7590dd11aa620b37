#pragma once
// What the site editor needs of the site builder: the three build steps in their order
// and the name of a thumbnail page. The editor runs them after its checks and its save,
// stops at the first that fails (each reports its own failure to the user) and then
// takes WrittenBytes as the site's total size. The program hands the editor one builder
// when it makes the window.

#include "app/foundation/madefiles/maderecord.h"
#include "app/web/exhibition/records/pdsrecords.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>

namespace zv {

// Everything a build reads and what it hands back.
struct PdsBuildContext
{
    PdsRecords* records = nullptr; // the settings; the builder fills in its own fields
    const PdsAlbum* album = nullptr;
    QString ScreenClass;      // "F", "E" or "L" of the screen the editor runs on
    QString OpenAlbFolder;    // the album's pictures
    QString AlbumInfoFolder;  // the album's information folder (thumbnails)
    QString ProgramFolder;    // the program's own files (templates, frames, logos)
    int64_t WrittenBytes = 0; // the builder adds the length of every file it writes
    // Progress of the running step, 0 to 100; may be empty.
    std::function<void(int percent)> progress;
};

class PdsSiteBuilder
{
public:
    virtual ~PdsSiteBuilder() = default;

    virtual bool MakeSiteImages(PdsBuildContext& context) = 0;
    virtual bool CopySiteResources(PdsBuildContext& context) = 0;
    virtual bool MakeSitePages(PdsBuildContext& context) = 0;
    // The file name (no folder) of thumbnail page pageIndex (0-based) for the prefix.
    virtual QString ThumbnailPageFileName(const QString& prefix, int pageIndex) const = 0;

    // The test previews; they need no build before them and count no bytes.
    // Picture i's framed image of class F as the build composes it; null when it cannot be
    // made (a missing corrected copy has been reported to the user).
    virtual QImage MakeTestPicture(PdsBuildContext& context, int i) = 0;
    // Album picture i (0-based) as the build reads it, for a test picture's background;
    // null when it cannot be read (a missing corrected copy has been reported).
    virtual QImage LoadTestBackground(PdsBuildContext& context, int i) = 0;
    // Picture i's three display images, the test resources and its three display pages
    // written into testRoot, each file and folder it wrote noted in `made`; false when there
    // is nothing to show.
    virtual bool MakeTestDisplayPage(PdsBuildContext& context, const QString& testRoot, int i, MadeNotes& made) = 0;
    // The file name (no folder) of picture i's display page of screen class k.
    virtual QString DisplayPageFileName(const QString& prefix, int i, const QString& k) const = 0;
};

} // namespace zv
