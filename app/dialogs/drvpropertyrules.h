#pragma once
// The rules of the drive properties dialog, apart from its window: the kind of a
// drive, the size texts, the usage bar (twips) and the volume-label check.

#include "platform/drives/driveservice.h"

#include <QString>

namespace zv {

struct DrvPropertyRules
{
    // "ローカルディスク", "リムーバブルディスク", ...
    static QString DriveKindText(DriveType type);

    // 512 B, 0.97 KB, 1.46 KB, 976 KB, 2.50 GB: at most four characters of the number.
    static QString FormatDriveSize(double bytes);
    // "1,234,567 バイト".
    static QString byteCountText(qint64 bytes);

    struct Bar
    {
        static constexpr int kLeft = 360;
        static constexpr int kLength = 5295;
        float share = 0; // used / total
        float used = 0;  // width of the used part
        float freeLeft = 0;
        float freeWidth = 0;
        bool zeroShown = true;    // "0" under the bar's start
        bool hundredShown = true; // "100%" under its end
        float percentLeft = 0;
        QString percentText;
        float freeLabelLeft = 0;
        bool freeLabelShown = true; // "空き"
    };
    static Bar usageBar(qint64 used, qint64 total);

    // The bytes of a label in the Japanese code page (a character it cannot hold
    // counts as two).
    static int labelBytes(const QString& label);
    // Empty when the label fits 11 bytes, else "文字数が n 文字オーバーです。".
    static QString labelTooLongMessage(const QString& label);
    static QString labelConfirmation(const QString& current, const QString& typed);

    static QString helpText(bool labelChangeAllowed);
};

} // namespace zv
