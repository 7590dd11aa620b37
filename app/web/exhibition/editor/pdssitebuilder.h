#pragma once
// What the site editor needs of the site builder: the three build steps in their order
// and the name of a thumbnail page. The editor runs them after its checks and its save,
// stops at the first that fails (each reports its own failure to the user) and then
// takes WrittenBytes as the site's total size. The program hands the editor one builder
// through its input; without one the build command says it is not built yet.

#include "app/web/exhibition/records/pdsrecords.h"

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
};

} // namespace zv
