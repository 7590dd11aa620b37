#pragma once
// The texts and answer rules of the open album's title, comment and date commands, and
// the frame the four commands share: when they may run and how a change is applied.
// The text functions are pure; the frame reads the control and calls the host. UI thread.

#include <QString>

#include <optional>

namespace orvi {
class IORVI;
}

namespace zv {

class AlbumCommandHost;
struct OpenAlbumState;

enum class AlbumTextField { Title, Comment };

// The box title of the title or comment command.
QString albumTextTitle(AlbumTextField field);
// The input box prompt: the request, an empty line, the old value; with a current value
// also an empty line and how to delete it.
QString albumTextPrompt(AlbumTextField field, const QString& current);
// The value an answer gives: nothing for an empty answer (also a cancelled box), an empty
// text for exactly one blank (half or full width), else the answer as typed.
std::optional<QString> albumTextFromAnswer(const QString& answer);

QString albumDateTitle();
QString albumDatePrompt(double currentDate);
QString albumDateFormatError();
QString albumDateConfirmText(double newDate, double currentDate);

QString indexDateTitle();
QString indexDateSameText();
QString indexDateConfirmText(double currentDate, double indexDate);
// The TakeDate of the index picture; the zero date when the index is not a picture of
// the album (an album without pictures).
double indexPictureDate(orvi::IORVI& control);

// The date as the program writes dates into texts (empty for a value without a date).
QString albumDateText(double date);

// True when the album commands may change the open album: an album is open, the
// full-frame view is not shown and the album is not open "ReadOnly".
bool albumInfoEditable(orvi::IORVI& control, const AlbumCommandHost& host);
// After the control took a new value: the album counts as edited, the shelves and lists
// learn the new values and the window lays itself out again (its caption shows the title).
void albumInfoChanged(OpenAlbumState& album, AlbumCommandHost& host);

} // namespace zv
