#pragma once
// The arithmetic and texts of the main window's start-up and progress display, free
// of widgets so that tests can call them with any screen, setting or printer.

#include <QRectF>
#include <QString>
#include <QStringList>

#include <array>

namespace zv {

struct PrintTables;

// Step 10: the default window place (twips) for a work area given in twips.
struct WindowPlace
{
    double left = 0, top = 0, width = 0, height = 0;
};
WindowPlace defaultWindowPlace(const QRectF& workAreaTwips, double twipsPerPixelX);
// Keeps a stored top between the work area's top and top + 0.9 x height, and the same
// for the left; width and height are not limited.
WindowPlace limitWindowPlace(WindowPlace place, const QRectF& workAreaTwips);

// "*.jpg;*.gif;..." of the picture extensions, with ";*.avi" when movies are enabled.
QString picFilePattern(const QStringList& picExt, int aviExcuteEnable);
// "Zendravolist " or "Zendravolist[ExpertMode] ", after "【Guest Login】" for a user
// with limited rights.
QString captionBase(int expertMode, bool limitedRightsUser);
// Rows of album cards for the 32 cards of a list.
int listViewRows(int listViewHN);
// The caption date format of the date and time switches ("yyyy.mm.dd hh:mm:ss" ...).
QString takeDateFormat(int dateDisplay, int timeDisplay);
// True when the version check is due (NetVerifiedDate is not today).
bool versionCheckDue(double netVerifiedDate, double now);

// Step 17: the paper table row matching a paper size (mm, either orientation), or -1.
int matchPaper(const PrintTables& tables, int widthMm, int heightMm);

// The progress display's numbers: the counter text and the bar value.
struct ProgressShown
{
    QString text;
    int value = 0;
};
ProgressShown progressShown(const QString& msg, int valuei, int maxi, int barMin, int barMax);

} // namespace zv
