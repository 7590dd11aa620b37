#pragma once
// The texts and files of the splash window and the about box, apart from the windows.

#include <QDateTime>
#include <QString>

namespace zv {

struct SplashAboutTexts
{
    static constexpr char kProductName[] = "Zendravolist";

    // "Version 5.2.9".
    static QString splashVersion();
    // The month's picture: <program folder>/SplashPic<1..12>.jpg (no leading zero).
    static QString splashPicturePath(const QString& programFolder, int month);

    // The build date this version carries (set when it is built).
    static QDateTime buildDate();
    // "ﾊﾞｰｼﾞｮﾝ 5.2.9(作成日時 : 2011/08/12 14:30:00)".
    static QString aboutVersion();
    static QString aboutCaption();
    static QString aboutDescription();
    // The newer-version notice when nowVersion names a newer version, else empty.
    static QString newerVersionNotice(const QString& nowVersion);
    static QString sysInfoUnavailable();
};

} // namespace zv
