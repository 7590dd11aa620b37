#pragma once
// A maker's notes for a fixture laid out by hand: every file and folder under a folder, as if
// one maker had written them all.

#include "app/foundation/madefiles/maderecord.h"

#include <QDir>
#include <QDirIterator>

namespace zv::test {

inline MadeNotes notesOfEverything(const QString& folder)
{
    MadeNotes notes;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        notes.note(it.next());
    return notes;
}

} // namespace zv::test
