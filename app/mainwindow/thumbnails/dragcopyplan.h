#pragma once
// DragCopyPlan: what copy of one picture a drag out of the thumbnail view makes: its name
// in the work folder, whether it is reduced (and to what size), turned for a phone, or the
// picture file unchanged. Widget-free; DragCopyMaker carries the plan out.

#include <QSize>
#include <QString>

namespace zv {

struct DragCopySettings
{
    int mailWidth = 1024;
    int mailHeight = 768;
    int cellularWidth = 240;
    int cellularHeight = 320;
    int cellularRotation = 0; // 0 none, 1 by -90 degrees, 2 by +90 degrees
};

struct DragCopyPlan
{
    enum class Action {
        Reduce,    // load, (turn,) resize to size, save as JPEG named targetName
        Unchanged, // copy without size change, named targetName
        Original,  // the album's file copied under its own name (kind 3)
    };
    Action action = Action::Unchanged;
    QString targetName; // name in the work folder (a reduced copy ends in "jpg")
    QSize size;         // Reduce: the size of the copy
    int rotation = 0;   // Reduce: hundredths of a degree to turn before resizing

    // kind: 0 mail size, 1 full size, 2 small (640 x 480), 3 unchanged files, 4 phone size.
    static DragCopyPlan make(int kind, const QString& fileName, int width, int height,
                             const DragCopySettings& settings);

    // The name with its last dot replaced by the suffix ("-m.", "-l.", "-s.", "-i.").
    static QString suffixed(const QString& fileName, const QString& suffix);
    // The name with its extension replaced by "jpg".
    static QString withJpgExtension(const QString& fileName);
    // A w x h picture fitted into a bw x bh box (single precision, half to even).
    static QSize fit(double width, double height, double boxW, double boxH);
};

} // namespace zv
