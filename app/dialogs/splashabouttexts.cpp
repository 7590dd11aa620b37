/*
 * Builds the fixed texts and the monthly picture path that the splash window and the about box
 * show; only the newer-version notice depends on what is passed in.
 */
#include "app/dialogs/splashabouttexts.h"

#include "app/foundation/versionnumbers.h"

namespace zv {

QString SplashAboutTexts::splashVersion()
{
    return QStringLiteral("Version ") + QString::fromLatin1(kRunningVersion);
}

QString SplashAboutTexts::splashPicturePath(const QString& programFolder, int month)
{
    // Month 8 in folder P gives P/SplashPic8.jpg; the month's range is not checked here.
    return programFolder + QStringLiteral("/SplashPic") + QString::number(month) + QStringLiteral(".jpg");
}

QDateTime SplashAboutTexts::buildDate()
{
    // A fixed value set in the code and not read from the program file; aboutVersion formats it as
    // yyyy/MM/dd HH:mm:ss.
    return QDateTime(QDate(2011, 8, 12), QTime(14, 30, 0));
}

QString SplashAboutTexts::aboutVersion()
{
    return QStringLiteral("ﾊﾞｰｼﾞｮﾝ ") + QString::fromLatin1(kRunningVersion) + QStringLiteral("(作成日時 : ") +
           buildDate().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")) + QStringLiteral(")");
}

QString SplashAboutTexts::aboutCaption()
{
    return QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報  ") + QString::fromLatin1(kProductName);
}

QString SplashAboutTexts::aboutDescription()
{
    return QStringLiteral("このプログラムはディジタルカメラの写真を閲覧することを主目的としたものです。\n\n"
                          "さらに画像の回転、画質補正、トリミング、台形補正などユニークな機能があります。");
}

QString SplashAboutTexts::newerVersionNotice(const QString& nowVersion)
{
    // An unreadable announced version is no newer version.
    if (IsNewerVersion(nowVersion).value_or(false))
        return QStringLiteral("このプログラムのバージョン(") + QString::fromLatin1(kRunningVersion) +
               QStringLiteral(")よりも\n新しいプログラム(") + nowVersion +
               QStringLiteral(")がリリースされています。\nバージョンアップをされることをお勧めします。");
    // An empty text means there is nothing to announce.
    return {};
}

QString SplashAboutTexts::sysInfoUnavailable()
{
    return QStringLiteral("現時点ではｼｽﾃﾑ情報を使用できません");
}

} // namespace zv
