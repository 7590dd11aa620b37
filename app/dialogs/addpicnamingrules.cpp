/*
 * Turns typed text into a JPEG file name through baseNameOf and judge, and places a picture in the
 * fixed preview box by its proportions.
 */
#include "app/dialogs/addpicnamingrules.h"

#include "platform/text/cp932.h"
#include "platform/text/rounding.h"

namespace zv {

QString AddPicNamingRules::baseNameOf(const QString& typed)
{
    const qsizetype dot = typed.lastIndexOf(QLatin1Char('.'));
    // "a.b.txt" gives "a.b"; ".jpg" gives an empty base name, which judge ignores.
    return dot < 0 ? typed : typed.left(dot);
}

AddPicNamingRules::Result AddPicNamingRules::judge(const QString& typed,
                                                   const std::function<bool(const QString&)>& nameWorks)
{
    Result r;
    if (typed.isEmpty())
        return r;
    r.baseName = baseNameOf(typed);
    if (r.baseName.isEmpty())
        return r;
    // The CP932 test runs first, so nameWorks only sees names that CP932 can hold.
    if (!isCp932Encodable(r.baseName) || !nameWorks(r.baseName)) {
        r.verdict = Verdict::Invalid;
        return r;
    }
    r.verdict = Verdict::Accepted;
    r.fileName = r.baseName + QStringLiteral(".jpg");
    return r;
}

QString AddPicNamingRules::invalidNameMessage(const QString& baseName)
{
    return QStringLiteral("このファイル名\n\n  ") + baseName + QStringLiteral("\n\nは、ファイル名として不適当です。");
}

QRect AddPicNamingRules::pictureFrame(int pictureWidth, int pictureHeight)
{
    // A non-positive width or height fills the whole box.
    if (pictureWidth <= 0 || pictureHeight <= 0)
        return QRect(120, 120, 2400, 1800);
    const float r = float(pictureWidth) / float(pictureHeight);
    // Pictures no wider than 4:3 take the full 1800 height and are centred across: 300 x 400 gives
    // width 1350 at left 645. Wider pictures take the full 2400 width and are centred down.
    if (r <= 4.0f / 3.0f) {
        const int w = clampToInt32(double(r * 1800.0f));
        return QRect(clampToInt32((2400 - w) * 0.5 + 120), 120, w, 1800);
    }
    const int h = clampToInt32(double(2400.0f / r));
    return QRect(120, clampToInt32((1800 - h) * 0.5 + 120), 2400, h);
}

QString AddPicNamingRules::sizeText(int width, int height)
{
    return QStringLiteral("画像の大きさ: \n (ピクセル)\n\n   幅 : %1\n\n 高さ : %2").arg(width).arg(height);
}

} // namespace zv
