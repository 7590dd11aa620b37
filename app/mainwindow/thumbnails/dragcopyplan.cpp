/*
 * Works out which copy to make from the drag kind, the file name and the picture size. Kind 3
 * copies the file as it is. Every other kind adds a kind suffix to the name, and reduces the
 * picture only when it exceeds that kind's box. A reduced copy is saved as JPEG.
 */
#include "app/mainwindow/thumbnails/dragcopyplan.h"

#include "platform/text/rounding.h"

namespace zv {

namespace {
// Kinds 3 and any unknown kind get "."; replacing the dot with "." leaves the name as it was.
const char* suffixOf(int kind)
{
    switch (kind) {
    case 0:
        return "-m.";
    case 1:
        return "-l.";
    case 2:
        return "-s.";
    case 4:
        return "-i.";
    default:
        return ".";
    }
}
} // namespace

QString DragCopyPlan::suffixed(const QString& fileName, const QString& suffix)
{
    const int dot = int(fileName.lastIndexOf(QLatin1Char('.')));
    if (dot < 0)
        return fileName;
    // For example, "IMG.PNG" with "-m." gives "IMG-m.PNG".
    return fileName.left(dot) + suffix + fileName.mid(dot + 1);
}

QString DragCopyPlan::withJpgExtension(const QString& fileName)
{
    const int dot = int(fileName.lastIndexOf(QLatin1Char('.')));
    if (dot < 0)
        return fileName + QStringLiteral(".jpg");
    // Everything up to and including the last dot is kept: "a.b.tif" gives "a.b.jpg".
    return fileName.left(dot + 1) + QStringLiteral("jpg");
}

QSize DragCopyPlan::fit(double width, double height, double boxW, double boxH)
{
    const float r = float(width) / float(height);
    const float rb = float(boxW) / float(boxH);
    float w;
    float h;
    // A picture wider than the box fills the box's width: 4000 x 2000 in 1024 x 768 gives r = 2 >
    // 1.33, so the size is 1024 x 512.
    if (r > rb) {
        w = float(boxW);
        h = float(boxW) / r;
    } else {
        h = float(boxH);
        w = float(boxH) * r;
    }
    return QSize(int(roundHalfEven(w)), int(roundHalfEven(h)));
}

DragCopyPlan DragCopyPlan::make(int kind, const QString& fileName, int width, int height, const DragCopySettings& s)
{
    DragCopyPlan plan;
    if (kind == 3) {
        plan.action = Action::Original;
        plan.targetName = fileName;
        return plan;
    }
    const QString named = suffixed(fileName, QString::fromLatin1(suffixOf(kind)));
    plan.targetName = named;
    // An unknown size (zero or negative) leaves the plan Unchanged, with the suffixed name.
    if (width <= 0 || height <= 0)
        return plan;
    if (kind == 0 && (width > s.mailWidth || height > s.mailHeight)) {
        plan.action = Action::Reduce;
        plan.size = fit(width, height, s.mailWidth, s.mailHeight);
    } else if (kind == 2 && (width > 640 || height > 480)) {
        plan.action = Action::Reduce;
        plan.size = fit(width, height, 640, 480);
    } else if (kind == 4 && (width > s.cellularWidth || height > s.cellularHeight)) {
        plan.action = Action::Reduce;
        const float r = float(width) / float(height);
        const float rc = float(s.cellularWidth) / float(s.cellularHeight);
        // The picture is turned only when a rotation is set and the picture and the phone box lie
        // opposite ways; a square picture (r == 1) is never turned.
        const bool turn = s.cellularRotation != 0 && ((r > 1 && rc < 1) || (r < 1 && rc > 1));
        if (turn) {
            // A turned picture that already fits only swaps its sides: 300 x 200 for a 240 x 320
            // phone becomes 200 x 300.
            if (width <= s.cellularHeight && height <= s.cellularWidth)
                plan.size = QSize(height, width);
            else
                plan.size = fit(height, width, s.cellularWidth, s.cellularHeight);
            // Setting 1 turns by -90 degrees; any other non-zero setting turns by +90.
            plan.rotation = s.cellularRotation == 1 ? -9000 : 9000;
        } else {
            plan.size = fit(width, height, s.cellularWidth, s.cellularHeight);
        }
    } else {
        // Kind 1, an unknown kind, and any picture already inside its box stay Unchanged and keep
        // their own extension.
        return plan;
    }
    // Only reduced copies are renamed to jpg, because they are saved as JPEG.
    plan.targetName = withJpgExtension(named);
    return plan;
}

} // namespace zv
