#pragma once
// What one build of an exhibition site works on and what it leaves: the editor's records
// (changed in place: the image sizes, the background file names, the automatic comment
// layout, the byte total), copies of the album's records, the album's folders, the
// program folder with the templates and pictures, and the running state of the build.
// UI thread; the build runs to its end without letting window events run.

#include "app/foundation/madefiles/maderecord.h"
#include "app/web/exhibition/builder/sitefiles.h"
#include "app/web/exhibition/records/pdsrecords.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace zv::exhibition {

struct SiteContext
{
    PdsRecords& records;
    const orvi::AlbumInfo& album;
    const orvi::PictureTable& pics;
    QString openAlbFolder;   // the album's folder
    QString albumInfoFolder; // its information folder (corrected copies in rFolder)
    QString programFolder;   // templates, style sheets, script, button and frame pictures
    // The build's progress, 0 to 100 (the editor's progress bar); may be empty.
    std::function<void(double)> progress;

    void reportProgress(double value) const
    {
        if (progress)
            progress(value);
    }
};

// A failure that ends the build: the step, the file it concerns and why.
struct BuildFailure
{
    QString step;
    QString file;
    QString reason;
};

struct SiteRun
{
    SiteBytes bytes;                     // m_SiteBytes
    QStringList slotValues;              // m_SlotValues of the last value builder
    std::optional<BuildFailure> failure; // set by the step that stopped the build
    QStringList notWritten;              // files a build went on without
    MadeNotes made;                      // what the build wrote: its record is made of it
    // A box already told the user why the build stopped (the missing corrected copy).
    bool failureShown = false;

    bool fail(const QString& step, const QString& file, const QString& reason)
    {
        failure = BuildFailure{step, file, reason};
        return false;
    }
};

// Why a build stopped when its byte count no longer fits 32 bits.
inline QString byteCountOverflowText()
{
    return QStringLiteral("全ページ容量が扱える大きさを超えました。");
}

// The site's screen classes in build order and their base sizes.
inline const QStringList& screenClasses()
{
    static const QStringList classes = {QStringLiteral("F"), QStringLiteral("E"), QStringLiteral("L")};
    return classes;
}
inline int classIndex(const QString& screenClass)
{
    return int(screenClasses().indexOf(screenClass));
}
inline int classBase(int index)
{
    static constexpr int bases[] = {860, 668, 500};
    return index >= 0 && index < 3 ? bases[index] : 0;
}

} // namespace zv::exhibition
