#pragma once
// Making an HTML photo page on disk from the work area: the page folder R/N beside the
// thumbnail page R/N.htm, with the button bitmaps, the display images and thumbnails, the
// display pages and the copy of the work album (originalbum) from which the page can be
// re-edited. Pages are written in CP932 through a temporary file and a rename, and the
// finished page is flushed to the disk once. Called on the UI thread; the pictures are made
// and copied on all cores meanwhile, the window painting its progress, and the page made
// before (what its record names) is deleted on a thread of its own.

#include "app/foundation/madefiles/maderecord.h"
#include "app/web/htmlmaker/htmloriginals.h"
#include "app/web/htmlmaker/htmlpages.h"
#include "app/web/htmlmaker/htmlrecords.h"

#include <QImage>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <vector>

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

// The page's thumbnail page and page folder, and the record of what the maker wrote there,
// kept in the page folder: only what that record names goes when the page is made again.
MadeScope HtmlPageScope(const HtmlPagePaths& page);
// True when the check found a page this maker made whose thumbnail page is there.
bool PageReplacesExisting(const HtmlPagePaths& page, const MadeCheck& check);
// Removes what a make that was killed left in a page folder this maker recorded (its
// temporaries and the old files it was deleting).
void RemovePageLeftovers(const HtmlPagePaths& page);
// A picture entry the page cannot be made of, and why in the user's words.
struct HtmlSourceProblem
{
    int entry = 0;
    QString why;
    // The chosen bytes are gone for good (changed in content, or the work album's copy lost or
    // unreadable): the picture must be added again. Else they may come back (the file put back,
    // its disk attached again, room made).
    bool lost = false;
};
// Makes sure before anything of an old page is touched that every picture is in the work
// album: one it lacks yet is copied there (not flushed) from its album's file when that
// file's bytes are still the chosen ones. Every picture left is a file whose header can be
// read. The pictures that cannot be had, in list order. progress(percent) while it runs.
std::vector<HtmlSourceProblem> PrepareHtmlPageSources(const HtmlEntryList& list, const HtmlMakerPaths& maker,
                                                      const std::function<void(int)>& progress = {});
// The list without the entries named (their texts stay in the list it was taken from).
std::unique_ptr<HtmlEntryList> HtmlListWithout(const HtmlEntryList& list, const std::vector<HtmlSourceProblem>& left);
// The text naming an entry's picture as the user knows it (its name in its album, and the album).
QString HtmlPictureName(const HtmlEntryList& list, int entry);
// PrepareHtmlPageSources, and the thumbnail page can be written. False with failure (when
// given) naming the first picture that cannot be had, as the user knows it, or the file, and why.
bool CheckHtmlPageSources(const HtmlPageCondition& cond, const HtmlEntryList& list, const HtmlMakerPaths& maker,
                          QString* failure = nullptr);
// True when the page folder would lie inside (or be) the maker's own folder.
bool PageInsideMakerFolder(const HtmlPagePaths& page, const HtmlMakerPaths& maker);
// True when the folder (an album's) is the page folder or lies inside it.
bool PageHoldsFolder(const HtmlPagePaths& page, const QString& folder);

using EntryDispSizes = std::array<std::array<int, 2>, kMaxHtmlEntries>;
// Progress of the making: percent and the step's caption.
using CreateProgress = std::function<void(int percent, const QString& caption)>;

// Writes the whole page (steps after the checks and the questions). False at the first
// failure, and before anything of the old page is touched when a check fails or the page's
// place holds anything the maker's record does not name; what was written stays. failure (when given) then names the
// picture that could not be taken, as the user knows it, or the file or folder that could not be written, and the
// reason.
bool WriteHtmlPage(const HtmlPageCondition& cond, const HtmlEntryList& list, const HtmlMakerPaths& maker,
                   const QString& programFolder, EntryDispSizes& sizes, const CreateProgress& progress = {},
                   QString* failure = nullptr);

// The display image and thumbnail of picture entry i (display image only with display
// pages), from one decode of the picture (the work album's, or the file from); its size goes into sizes[i]. Thread-safe
// for different entries; what it wrote is noted in `made`. why (when given) takes the reason of a failure.
bool MakeDisplayImage(const HtmlPageCondition& cond, const HtmlEntryList& list, int i, const DisplayLimits& limits,
                      const HtmlMakerPaths& maker, const HtmlPagePaths& page, EntryDispSizes& sizes, MadeNotes& made,
                      QString* why = nullptr, const QString& from = QString());

// Draws text into image with (x, y) at the anchor point 1..9 of the text's box, on one line
// kept whole inside the picture's width (cut with "…" where it is wider).
void DrawTextIntoPicture(QImage& image, const QString& text, double x, double y, int anchor, int points, int32_t colour,
                         bool bold);

// The navigation bitmaps of a page folder, drawn when the program folder lacks them.
QImage ButtonBitmap(const QString& name);

} // namespace zv
