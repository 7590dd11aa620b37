#pragma once
// The rules of the pasted-picture naming dialog, apart from its window: the name the
// typed text gives (always a JPEG), and where the picture sits in its preview box.

#include <QRect>
#include <QString>

#include <functional>

namespace zv {

struct AddPicNamingRules
{
    enum class Verdict { Ignore, Invalid, Accepted };
    struct Result
    {
        Verdict verdict = Verdict::Ignore;
        QString baseName; // for Invalid: the name the message shows
        QString fileName; // for Accepted: baseName + ".jpg"
    };

    // The text before the last "."; the whole text without one.
    static QString baseNameOf(const QString& typed);

    // Judges a typed text: an empty text or an empty base name is ignored; a base name
    // that nameWorks refuses (or that CP932 cannot hold, since the name is stored in the
    // album's information) is invalid; otherwise the name is the base name + ".jpg".
    static Result judge(const QString& typed, const std::function<bool(const QString& baseName)>& nameWorks);

    // The "ファイル名確認" message for a refused base name.
    static QString invalidNameMessage(const QString& baseName);

    // The picture's frame (twips) inside the 2400 x 1800 box at 120, 120, keeping its
    // proportions.
    static QRect pictureFrame(int pictureWidth, int pictureHeight);

    // The size text of Label1.
    static QString sizeText(int width, int height);
};

} // namespace zv
