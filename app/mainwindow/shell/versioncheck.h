#pragma once
// The daily version check: fetches the short version-information text from the address
// set for it (none set: no check), learns the newest published version, and tells the
// user once in more than seven days when it is newer than the running one. Only HTTPS
// with certificate checks, at most 20 s and 16 KiB; the text is shown as plain text.
// Every failure is silent. UI thread: the fetch waits in a local event loop, so the
// window keeps handling events (its close is refused while m_Downloading is set).

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace zv {

struct StartupValues;

// What a version-information text says.
struct VersionInfoText
{
    bool accepted = false; // signature and "ProgramVersion" line found
    QString NowVersion;
    QString message; // broken into lines of 20 characters
};

// How a fetch may go. The program always uses the defaults; tests may allow plain HTTP
// to a loopback server.
struct VersionFetchPolicy
{
    bool allowLoopbackHttp = false;
    int timeoutMs = 20000;
    qint64 maxBytes = 16 * 1024;
};

class VersionCheck
{
public:
    static constexpr char kSignature[] = "Zendravolist 98 By Velmoran";

    // The lines of the text (system code page, lines ending in CR LF).
    static VersionInfoText parse(const QByteArray& bytes);
    // The text cut into pieces of width characters joined by CR LF.
    static QString breakLines(const QString& text, int width = 20);
    // True when more than seven whole days passed since the notice was last shown.
    static bool noticeDue(double announceDate, double today);
    static QString noticeTitle();
    static QString noticeText(const QString& runningVersion, const QString& nowVersion, const QString& message);
    // True when the address may be fetched under the policy.
    static bool addressAllowed(const QUrl& url, const VersionFetchPolicy& policy);
    // The text at the address; nothing on any failure (refused address, network error,
    // time-out, a reply larger than the cap).
    static std::optional<QByteArray> fetch(const QUrl& url, const VersionFetchPolicy& policy);

    // One tick of the check: fetch, keep the text in dataFolder/NetVerifyFolder3 while it
    // is read, update the dates and NowVersion, and show the notice when due. downloading
    // is the main window's flag, true while the tick runs. now is the date value of now.
    static void run(StartupValues& values, bool& downloading, const QString& dataFolder, const QString& address,
                    double now, const VersionFetchPolicy& policy = {});
};

} // namespace zv
