#pragma once
// What the source files of the bookshelf window share: the button colours and the shelf
// object of a slot. Only frmBookShelf*.cpp and the settings dialog include it.

#include "app/bookshelf/clsBookShelf.h"
#include "app/foundation/bookshelfwindowstate.h"
#include "platform/text/crlf.h"

#include <QPushButton>
#include <QString>

namespace zv::shelfwindow {

// The colour of a button that stops the running command.
inline const QString kStopColour = QStringLiteral("#ff00ff");

// The button's back colour as a style sheet colour; empty for the button face.
inline void setBack(QPushButton* button, const QString& colour)
{
    button->setStyleSheet(colour.isEmpty() ? QString() : QStringLiteral("background-color: %1").arg(colour));
}

// The shelf object of slot 0..4; nullptr for another slot or an empty one.
inline clsBookShelf* shelfInSlot(const BookShelfWindowState& state, int slot)
{
    return slot >= 0 && slot < 5 ? dynamic_cast<clsBookShelf*>(state.BookShelfObj[size_t(slot)]) : nullptr;
}

} // namespace zv::shelfwindow
