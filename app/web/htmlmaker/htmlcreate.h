#pragma once
// Making an HTML photo page on disk from the work area: the page folder R/N beside the
// thumbnail page R/N.htm, with the button bitmaps, the display images and thumbnails, the
// display pages and the copy of the work album (originalbum) from which the page can be
// re-edited. Pages are written in CP932 through a temporary file and a rename, and the
// finished page is flushed to the disk once. Called on the UI thread; the pictures are made
// and copied on all cores meanwhile, the window painting its progress, and the page made
// before is deleted on a thread of its own.

#include "app/web/htmlmaker/htmlpages.h"
#include "app/web/htmlmaker/htmlrecords.h"

#include <QImage>
#include <QString>

#include <array>
#include <functional>

namespace zv {

struct HtmlPagePaths
{
    QString PageFolder;        // R/N
    QString ImageFolder;       // R/N/image
    QString ThumbFolder;       // R/N/imgthumb
    QString CopyFolder;        // R/N/originalbum
    QString CopySFolder;       // R/N/originalbum/sFolder (hidden)
    QString ThumbnailPagePath; // R/N.htm
};
HtmlPagePaths HtmlPagePathsFor(const HtmlPageCondition& cond);

// True when making the page would replace an earlier page: the thumbnail page file exists,
// or the page folder holds a page this maker made.
bool PageReplacesExisting(const HtmlPagePaths& page);
// True when the page folder holds anything this maker did not make (an album, the user's
// own files): making the page there would delete them, so it is refused. *foreign names
// what was found.
bool PageFolderIsNotMade(const HtmlPagePaths& page, QString* foreign = nullptr);
// Removes what a make that was killed left in a page folder this maker made (its temporaries
// and the old files it was deleting), so that the folder is known as the maker's again.
void RemovePageLeftovers(const HtmlPagePaths& page);
// True when the page folder would lie inside (or be) the maker's own folder.
bool PageInsideMakerFolder(const HtmlPagePaths& page, const HtmlMakerPaths& maker);

using EntryDispSizes = std::array<std::array<int, 2>, kMaxHtmlEntries>;
// Progress of the making: percent and the step's caption.
using CreateProgress = std::function<void(int percent, const QString& caption)>;

// Writes the whole page (steps after the checks and the question). False at the first
// failure, and before anything is deleted when the page folder is not the maker's; what
// was written stays. failure (when given) then names the picture that could not be taken,
// as the user knows it, or the file or folder that could not be written, and the reason.
bool WriteHtmlPage(const HtmlPageCondition& cond, const HtmlEntryList& list, const HtmlMakerPaths& maker,
                   const QString& programFolder, EntryDispSizes& sizes, const CreateProgress& progress = {},
                   QString* failure = nullptr);

// The display image and thumbnail of picture entry i (display image only with display
// pages), from one decode of the picture; its size goes into sizes[i]. Thread-safe for
// different entries. why (when given) takes the reason of a failure.
bool MakeDisplayImage(const HtmlPageCondition& cond, const HtmlEntryList& list, int i, const DisplayLimits& limits,
                      const HtmlMakerPaths& maker, const HtmlPagePaths& page, EntryDispSizes& sizes,
                      QString* why = nullptr);

// Draws text into image with (x, y) at the anchor point 1..9 of the text's box.
void DrawTextIntoPicture(QImage& image, const QString& text, double x, double y, int anchor, int points, int32_t colour,
                         bool bold);

// The navigation bitmaps of a page folder, drawn when the program folder lacks them.
QImage ButtonBitmap(const QString& name);

} // namespace zv
