/*
 * Runs the version check from the fetch to the notice. run() uses the caller's downloading flag to
 * refuse a second tick. It fetches the text through fetch(), which applies addressAllowed and the
 * size and time caps, writes it to a file under the data folder, reads it back, parses it and
 * deletes the file. It then compares the version and decides on the notice. Each failure on that
 * path goes through one cleanup that removes the file, clears NowVersion and clears the flag. The
 * parsing and text helpers are static and keep no state.
 */
#include "app/mainwindow/shell/versioncheck.h"

#include "app/foundation/startupvalues.h"
#include "app/foundation/versionnumbers.h"
#include "app/mainwindow/shell/startupfolders.h"
#include "platform/fs/pathjoin.h"
#include "platform/prompt/prompt.h"
#include "platform/text/cp932.h"
#include "platform/text/crlf.h"

#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>

#include <cmath>

namespace zv {

namespace {

// A line split at its first ":" (no ":": nothing).
std::optional<QPair<QString, QString>> keyValue(const QString& line)
{
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return std::nullopt;
    // The value keeps everything after the first colon, untrimmed: "ProgramVersion:1.2:3" gives
    // the key "ProgramVersion" and the value "1.2:3".
    return QPair<QString, QString>(line.left(colon), line.mid(colon + 1));
}

} // namespace

VersionInfoText VersionCheck::parse(const QByteArray& bytes)
{
    VersionInfoText info;
    // Lines are split on LF and a trailing CR is cut, so CR LF and bare LF texts read the same.
    QStringList lines = fromCp932(bytes).split(QLatin1Char('\n'));
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    const QString signature = QString::fromLatin1(kSignature);
    // Only the start of the first line must match the signature, ignoring case; text after it is
    // allowed.
    if (lines.isEmpty() || lines[0].left(signature.size()).compare(signature, Qt::CaseInsensitive) != 0)
        return info;
    const auto version = lines.size() > 1 ? keyValue(lines[1]) : std::nullopt;
    if (!version || version->first.compare(QStringLiteral("ProgramVersion"), Qt::CaseInsensitive) != 0)
        return info;
    info.accepted = true;
    info.NowVersion = version->second;
    // The message line is optional: a text with only the signature and version lines is still
    // accepted, with an empty message.
    const auto message = lines.size() > 2 ? keyValue(lines[2]) : std::nullopt;
    if (message && message->first.compare(QStringLiteral("NewVersionMessage"), Qt::CaseInsensitive) == 0)
        info.message = breakLines(message->second);
    return info;
}

QString VersionCheck::breakLines(const QString& text, int width)
{
    QStringList pieces;
    // The text is cut by QString length: 45 characters at width 20 give pieces of 20, 20 and 5
    // joined by two CR LF, and an empty text gives an empty string.
    for (qsizetype i = 0; i < text.size(); i += width)
        pieces.append(text.mid(i, width));
    return pieces.join(kCrLf);
}

bool VersionCheck::noticeDue(double announceDate, double today)
{
    // Only whole days count: announced at 100.7, today 108.2 gives 108 − 100 = 8, so the notice is
    // due; today 107.9 gives 7, so it is not.
    return std::floor(today) - std::floor(announceDate) > 7;
}

QString VersionCheck::noticeTitle()
{
    return QStringLiteral("新バージョンのお知らせ");
}

QString VersionCheck::noticeText(const QString& runningVersion, const QString& nowVersion, const QString& message)
{
    return QStringLiteral("Zendravolist は") + kCrLf + kCrLf + QStringLiteral("ご使用中のバージョン　 : ") +
           runningVersion + kCrLf + kCrLf + QStringLiteral("よりも新しいバージョン : ") + nowVersion + kCrLf + kCrLf +
           QStringLiteral("が公開されています。") + kCrLf + kCrLf + message;
}

bool VersionCheck::addressAllowed(const QUrl& url, const VersionFetchPolicy& policy)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    // Plain HTTP passes only under the test policy and only to a literal loopback address, since
    // the host is parsed as an IP address; a host name is refused. Any scheme other than https or
    // http is refused.
    return policy.allowLoopbackHttp && url.scheme() == QLatin1String("http") && QHostAddress(url.host()).isLoopback();
}

std::optional<QByteArray> VersionCheck::fetch(const QUrl& url, const VersionFetchPolicy& policy)
{
    if (!addressAllowed(url, policy))
        return std::nullopt;
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setTransferTimeout(policy.timeoutMs);
    // A redirect may never leave HTTPS (nor, in a test, the loopback server).
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, policy.allowLoopbackHttp
                                                                       ? QNetworkRequest::SameOriginRedirectPolicy
                                                                       : QNetworkRequest::NoLessSafeRedirectPolicy);
    // The cache is bypassed, so every tick asks the server.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    QNetworkReply* reply = manager.get(request);
    QByteArray bytes;
    bool tooLarge = false;
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        // Reading at most one byte beyond the cap is enough to tell an oversized reply from one of
        // exactly maxBytes: with 16,384 allowed, a 16,385th byte read marks the reply too large
        // and aborts it.
        bytes += reply->read(policy.maxBytes + 1 - bytes.size());
        if (bytes.size() > policy.maxBytes) {
            tooLarge = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The transfer time-out restarts with every byte; the whole fetch is bounded too.
    QTimer::singleShot(policy.timeoutMs, &loop, [reply] { reply->abort(); });
    // A reply that finished before the loop starts would never emit finished again, so the loop is
    // skipped for it.
    if (!reply->isFinished())
        loop.exec();
    if (!tooLarge && reply->error() == QNetworkReply::NoError)
        bytes += reply->read(policy.maxBytes + 1 - bytes.size());
    const bool ok = !tooLarge && bytes.size() <= policy.maxBytes && reply->error() == QNetworkReply::NoError &&
                    reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
    reply->deleteLater();
    if (!ok)
        return std::nullopt;
    return bytes;
}

void VersionCheck::run(StartupValues& values, bool& downloading, const QString& dataFolder, const QString& address,
                       double now, const VersionFetchPolicy& policy)
{
    // The fetch runs a local event loop, so a second tick can arrive while one is running; the
    // flag makes that tick return at once.
    if (downloading)
        return;
    // No address set: the check is switched off.
    if (address.trimmed().isEmpty())
        return;
    downloading = true;
    const QString folder = childPath(dataFolder, QStringLiteral("NetVerifyFolder3"));
    const QString file = childPath(folder, QStringLiteral("ProgramInfo.txt"));
    const auto fail = [&] {
        QFile::remove(file);
        values.NowVersion.clear();
        downloading = false;
    };
    const std::optional<QByteArray> bytes = fetch(QUrl(address.trimmed()), policy);
    // The folder is made only once the text is in hand. A fetch failure, or a folder that cannot
    // be made (for instance with a symbolic link in its place), ends in the cleanup.
    if (!bytes || !makeStartFolder(folder)) {
        fail();
        return;
    }
    // The text is kept in the data folder only while it is read.
    QFile out(file);
    // A short write counts as a failure too.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(*bytes) != bytes->size()) {
        out.close();
        fail();
        return;
    }
    out.close();
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        fail();
        return;
    }
    const VersionInfoText info = parse(in.readAll());
    in.close();
    if (!info.accepted) {
        fail();
        return;
    }
    // The file is removed here only after an accepted text; a rejected text is removed by the
    // cleanup.
    QFile::remove(file);
    values.NowVersion = info.NowVersion;
    const double today = std::floor(now);
    // The verified date is the day of the successful check, with the time of day dropped.
    values.NetVerifiedDate = today;
    // The flag is cleared before the comparison and the notice, so it is not set while the notice
    // box is shown.
    downloading = false;
    const std::optional<bool> newer = IsNewerVersion(values.NowVersion);
    // A version that IsNewerVersion cannot compare is cleared from NowVersion, and no notice is
    // shown.
    if (!newer) {
        values.NowVersion.clear();
        return;
    }
    // The announce date moves only when the notice is shown, so a newer version found again within
    // seven days stays silent.
    if (noticeDue(values.NewVersionAnnounceDate, today) && *newer) {
        values.NewVersionAnnounceDate = today;
        msgBox(noticeText(QString::fromLatin1(kRunningVersion), values.NowVersion, info.message), MsgButtons::OK,
               noticeTitle());
    }
}

} // namespace zv
