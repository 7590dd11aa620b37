/*
 * Turns a press's button, modifier bits and hit into a gesture, and applies the two selection
 * rules that Shift and Alt clicks use. While a press is pending the view calls farEnough on each
 * move; once it is true it asks forMove, and a press that ends before that is judged by forRelease
 * instead. Both mask the modifier bits to Shift, Ctrl and Alt, so the exact matches below ignore
 * any other bit. range and allOrNone edit the caller's list of marks in place and return the
 * changed indices, so the caller writes back and redraws only those.
 */
#include "app/mainwindow/thumbnails/thumbgesture.h"

#include <cmath>

namespace zv {

namespace {
// Modifier bits in the form the view passes them: 1 Shift, 2 Ctrl, 4 Alt, combined by OR.
constexpr int kShift = 1;
constexpr int kCtrl = 2;
constexpr int kAlt = 4;

// copyKind and treeButton default to 0; only DragOut and ExpertDrag give them a meaning.
ThumbGesture make(ThumbGesture::Kind kind, int copyKind = 0, int treeButton = 0)
{
    ThumbGesture g;
    g.kind = kind;
    g.copyKind = copyKind;
    g.treeButton = treeButton;
    return g;
}
} // namespace

// Each axis is checked on its own in float, so either one reaching 16 pixels starts a gesture:
// with a press at (100, 100), a pointer at (110, 116) qualifies but one at (115, 115) does not.
bool ThumbGesture::farEnough(double x, double y, int pressX, int pressY)
{
    const float dx = std::fabs(float(x) - float(pressX));
    const float dy = std::fabs(float(y) - float(pressY));
    return dx >= kStartDistance || dy >= kStartDistance;
}

ThumbGesture ThumbGesture::forMove(int button, int shift, const ThumbHit& hit, bool expertMode, bool readOnly)
{
    // Exact combinations are matched below, so a bit outside the three would otherwise turn every
    // case into the default.
    const int keys = shift & (kShift | kCtrl | kAlt);
    // Over an image a move starts a drag: the left button picks the picture move, one of five
    // drag-out copy kinds or the expert drag by its modifiers; the right button starts only the
    // expert drag, and only without modifiers.
    if (hit.picNo >= 0 && hit.image) {
        if (button == 1) {
            switch (keys) {
            case kShift:
                return readOnly ? make(Kind::None) : make(Kind::PictureMove);
            case kCtrl:
                return make(Kind::DragOut, 0);
            case kCtrl | kAlt:
                return make(Kind::DragOut, 1);
            case kCtrl | kShift:
                return make(Kind::DragOut, 2);
            case kAlt:
                return make(Kind::DragOut, 3);
            case kCtrl | kShift | kAlt:
                return make(Kind::DragOut, 4);
            default: // none, or Shift + Alt
                return expertMode ? make(Kind::ExpertDrag, 0, 1) : make(Kind::None);
            }
        }
        if (button == 2 && keys == 0)
            return expertMode ? make(Kind::ExpertDrag, 0, 2) : make(Kind::None);
        return make(Kind::None);
    }
    // On a number strip a drag acts at once like the matching click, because the view no longer
    // treats the release as a click once a move has started a gesture.
    if (hit.picNo >= 0 && hit.numberBar) {
        if (button == 1 && keys == 0)
            return make(Kind::Toggle);
        if (button == 1 && keys == kShift)
            return make(Kind::RangeSelect);
        if (button == 2 && keys == 0)
            return make(Kind::AlbumMenu);
    }
    return make(Kind::None);
}

// Zones are checked as image, number strip, then caption; a point outside every picture gives
// nothing.
ThumbGesture ThumbGesture::forRelease(int button, int shift, const ThumbHit& hit)
{
    const int keys = shift & (kShift | kCtrl | kAlt);
    if (hit.picNo < 0)
        return make(Kind::None);
    if (hit.image) {
        if (button == 1 && keys == 0)
            return make(Kind::ShowPicture);
        if (button == 2 && keys == 0)
            return make(Kind::EditMenu);
        return make(Kind::None);
    }
    if (hit.numberBar) {
        if (button == 1 && keys == 0)
            return make(Kind::Toggle);
        if (button == 1 && keys == kShift)
            return make(Kind::RangeSelect);
        if (button == 1 && keys == kAlt)
            return make(Kind::AllOrNone);
        if (button == 2 && keys == 0)
            return make(Kind::AlbumMenu);
        return make(Kind::None);
    }
    if (hit.caption) {
        // Any left click on a caption opens a view: with Ctrl, whatever the other keys, the camera
        // information, otherwise the picture's properties.
        if (button == 1)
            return (keys & kCtrl) ? make(Kind::CameraInfo) : make(Kind::Property);
        if (button == 2 && keys == 0)
            return make(Kind::FileNameMenu);
    }
    return make(Kind::None);
}

// Example with marks [T, F, F, F] and focus 3: picture 3 is marked, the walk back stops at 0, and
// 1 and 2 are marked, returning [3, 1, 2]. With no marked picture before F only F changes.
QList<int> ThumbSelection::range(QList<bool>& selected, int focusPicNo)
{
    QList<int> changed;
    const int f = focusPicNo;
    if (f < 0 || f >= selected.size() || selected[f])
        return changed;
    selected[f] = true;
    changed.append(f);
    // Only the nearest marked picture before F bounds the range; marks after F never extend it.
    for (int k = f - 1; k >= 0; --k) {
        if (selected[k]) {
            for (int i = k + 1; i < f; ++i) {
                if (!selected[i]) {
                    selected[i] = true;
                    changed.append(i);
                }
            }
            break;
        }
    }
    return changed;
}

QList<int> ThumbSelection::allOrNone(QList<bool>& selected, int focusPicNo)
{
    bool all = true;
    bool none = true;
    for (bool s : selected) {
        all = all && s;
        none = none && !s;
    }
    // An empty list counts as all marked, so the value is false and nothing changes. Mixed
    // example: marks [T, F] with focus 0 give false and change only 0; a focus out of range gives
    // true.
    bool value;
    if (all)
        value = false;
    else if (none)
        value = true;
    else
        value = !(focusPicNo >= 0 && focusPicNo < selected.size() && selected[focusPicNo]);
    QList<int> changed;
    for (int i = 0; i < selected.size(); ++i) {
        if (selected[i] != value) {
            selected[i] = value;
            changed.append(i);
        }
    }
    return changed;
}

} // namespace zv
