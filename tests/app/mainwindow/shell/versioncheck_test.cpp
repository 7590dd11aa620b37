/*
 * Tests VersionCheck, which fetches a program-info text, reads its version and message, and may
 * announce a newer version. Separate tests cover breaking a message into lines, parsing the text
 * and deciding which addresses may be fetched. The run tests each start a LoopbackServer, a fresh
 * StartupValues and a downloading flag, and call run with the fixed day kToday. They then check
 * the server's request count, the values, the boxes shown and the files left in the data folder.
 * testPolicy lets run use plain HTTP to the local server, which the default policy refuses.
 */
#include "app/mainwindow/shell/versioncheck.h"

#include "app/foundation/startupvalues.h"
#include "platform/fs/attributes.h"
#include "platform/text/cp932.h"
#include "platform/text/datevalue.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>

using namespace zv;

namespace {

// A one-page HTTP server on 127.0.0.1 that answers every request with the body.
class LoopbackServer
{
public:
    // Listens on a free local port. On a read that holds the blank line ending the headers, the
    // handler counts the request, writes the status, length and body, and closes the connection.
    explicit LoopbackServer(QByteArray body, int status = 200) : m_body(std::move(body)), m_status(status)
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    if (!socket->readAll().contains("\r\n\r\n"))
                        return;
                    // requests counts only answered requests, so a test can tell whether run
                    // fetched at all.
                    ++requests;
                    // Content-Length together with Connection: close tells the client where the
                    // body ends; the reason phrase is not checked.
                    socket->write("HTTP/1.1 " + QByteArray::number(m_status) + " X\r\nContent-Type: text/plain\r\n" +
                                  "Content-Length: " + QByteArray::number(m_body.size()) +
                                  "\r\nConnection: close\r\n\r\n" + m_body);
                    socket->disconnectFromHost();
                });
            }
        });
    }
    // serverPort is known only after listen, so the address is built each time it is asked for.
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/ProgramInfo.txt").arg(m_server.serverPort()); }
    int requests = 0;

private:
    QTcpServer m_server;
    QByteArray m_body;
    int m_status;
};

// Builds the text as CP932 bytes: a signature line, the version key and value, then a
// NewVersionMessage line, each ended by CRLF. first and versionKey let a case spoil the signature
// or the key. The conversion's result is dereferenced, so every text given here must convert.
QByteArray infoText(const QString& version, const QString& message,
                    const QString& first = QStringLiteral("Zendravolist 98 By Velmoran  ProgramInfo"),
                    const QString& versionKey = QStringLiteral("ProgramVersion"))
{
    return *toCp932(first + QStringLiteral("\r\n") + versionKey + QStringLiteral(":") + version +
                    QStringLiteral("\r\nNewVersionMessage:") + message + QStringLiteral("\r\n"));
}

// The default policy with loopback HTTP allowed; OnlyHttpsIsFetchedOutsideTests shows it still
// refuses plain HTTP to other hosts.
VersionFetchPolicy testPolicy()
{
    VersionFetchPolicy p;
    p.allowLoopbackHttp = true;
    return p;
}

// The fraction shows that run records only the whole day: every date it sets comes out as 46000.
constexpr double kToday = 46000.25; // a day number and a quarter of a day

} // namespace

// A CRLF goes after every 20 characters and none goes at the end: 45 gives 20, 20 and 5, 40 gives
// exactly two lines, and an empty text stays empty.
TEST(VersionCheck, MessagesAreBrokenIntoLinesOf20)
{
    const QString forty5 = QString(45, QChar(u'あ'));
    EXPECT_EQ(VersionCheck::breakLines(forty5),
              QString(20, QChar(u'あ')) + "\r\n" + QString(20, QChar(u'あ')) + "\r\n" + QString(5, QChar(u'あ')));
    const QString forty = QString(40, QLatin1Char('x'));
    EXPECT_EQ(VersionCheck::breakLines(forty), QString(20, QLatin1Char('x')) + "\r\n" + QString(20, QLatin1Char('x')));
    EXPECT_EQ(VersionCheck::breakLines(QString()), QString());
}

TEST(VersionCheck, TextsAreAcceptedByTheirSignatureAndKeys)
{
    // The signature is matched without regard to case but must be whole, and so is the key name.
    // The value is split at the first colon only and not trimmed, LF-only lines are accepted, and
    // an empty text is refused with empty fields.
    const struct
    {
        const char* what;
        QByteArray bytes;
        bool accepted;
        const char* version;
        const char* message;
    } cases[] = {
        {"plain", infoText("5.3.0", "abc"), true, "5.3.0", "abc"},
        {"signature in other case", infoText("5.3.0", "", "ZENDRAVOLIST 98 by velmoran"), true, "5.3.0", ""},
        {"short signature", infoText("5.3.0", "", "Zendravolist 98"), false, "", ""},
        {"other key", infoText("5.3.0", "", "Zendravolist 98 By Velmoran", "Version"), false, "", ""},
        {"key case", infoText("5.3.0", "", "Zendravolist 98 By Velmoran", "programversion"), true, "5.3.0", ""},
        {"value untrimmed, split at the first colon", infoText(" 5.3.0", "a:b"), true, " 5.3.0", "a:b"},
        {"LF only", QByteArray("Zendravolist 98 By Velmoran\nProgramVersion:6.0.0\n"), true, "6.0.0", ""},
        {"empty", QByteArray(), false, "", ""},
    };
    for (const auto& c : cases) {
        const VersionInfoText info = VersionCheck::parse(c.bytes);
        EXPECT_EQ(info.accepted, c.accepted) << c.what;
        EXPECT_EQ(info.NowVersion, QString::fromUtf8(c.version)) << c.what;
        EXPECT_EQ(info.message, QString::fromUtf8(c.message)) << c.what;
    }
}

TEST(VersionCheck, OnlyHttpsIsFetchedOutsideTests)
{
    const VersionFetchPolicy program;
    EXPECT_TRUE(VersionCheck::addressAllowed(QUrl(QStringLiteral("https://example.org/ProgramInfo.txt")), program));
    EXPECT_FALSE(VersionCheck::addressAllowed(QUrl(QStringLiteral("http://127.0.0.1/ProgramInfo.txt")), program));
    EXPECT_FALSE(VersionCheck::addressAllowed(QUrl(QStringLiteral("file:///etc/passwd")), program));
    EXPECT_FALSE(VersionCheck::addressAllowed(QUrl(QStringLiteral("ftp://example.org/x")), program));
    EXPECT_TRUE(VersionCheck::addressAllowed(QUrl(QStringLiteral("http://127.0.0.1/x")), testPolicy()));
    EXPECT_FALSE(VersionCheck::addressAllowed(QUrl(QStringLiteral("http://example.org/x")), testPolicy()));
}

// With no earlier announcement, 5.3.0 is announced against the running 5.2.9, and the 45-character
// message is broken 20, 20 and 5. Both dates become the whole day 46000.
TEST(VersionCheck, ANewerVersionIsAnnouncedAndTheRegistryKeepsTheDates)
{
    const QString message = QString(45, QChar(u'新'));
    LoopbackServer server(infoText(QStringLiteral("5.3.0"), message));
    StartupValues values;
    values.NewVersionAnnounceDate = StartupValues::absentDate();
    bool downloading = false;
    const QString data = test::tempDir() + QStringLiteral("/data");
    QDir().mkpath(data);
    VersionCheck::run(values, downloading, data, server.url(), kToday, testPolicy());
    EXPECT_EQ(server.requests, 1);
    EXPECT_FALSE(downloading);
    EXPECT_EQ(values.NowVersion, QStringLiteral("5.3.0"));
    EXPECT_EQ(values.NetVerifiedDate, 46000);
    EXPECT_EQ(values.NewVersionAnnounceDate, 46000);
    ASSERT_EQ(test::prompt().shown().size(), 1);
    const ScriptedPrompt::Shown& box = test::prompt().shown()[0];
    EXPECT_EQ(box.title, QStringLiteral("新バージョンのお知らせ"));
    EXPECT_EQ(box.buttons, MsgButtons::OK);
    EXPECT_EQ(box.text, QStringLiteral("Zendravolist は\r\n\r\nご使用中のバージョン　 : 5.2.9\r\n\r\n"
                                       "よりも新しいバージョン : 5.3.0\r\n\r\nが公開されています。\r\n\r\n") +
                            QString(20, QChar(u'新')) + "\r\n" + QString(20, QChar(u'新')) + "\r\n" +
                            QString(5, QChar(u'新')));
    // The text was kept only while it was read.
    EXPECT_FALSE(QFileInfo::exists(data + QStringLiteral("/NetVerifyFolder3/ProgramInfo.txt")));
    // Only the downloaded file is removed; its folder stays.
    EXPECT_TRUE(QFileInfo(data + QStringLiteral("/NetVerifyFolder3")).isDir());

    // At exit the registry holds the day of the download, the notice and the version.
    auto registry = openRegistry();
    // A round trip through the registry. BeforRunVersion reads back as 5.2.9, the running version.
    values.writeAtExit(*registry);
    registry->sync();
    StartupValues next;
    next.readAtStart(*registry);
    EXPECT_EQ(next.NowVersion, QStringLiteral("5.3.0"));
    EXPECT_EQ(next.NetVerifiedDate, 46000);
    EXPECT_EQ(next.NewVersionAnnounceDate, 46000);
    EXPECT_EQ(next.BeforRunVersion, QStringLiteral("5.2.9"));
}

TEST(VersionCheck, TheNoticeComesBackOnlyAfterMoreThanSevenDays)
{
    const struct
    {
        double announced;
        bool shown;
    } cases[] = {{46000 - 7 + 0.9, false}, {46000 - 8 + 0.99, true}, {46000 - 7, false}};
    for (const auto& c : cases) {
        test::prompt().clear();
        LoopbackServer server(infoText(QStringLiteral("5.3.0"), QStringLiteral("m")));
        StartupValues values;
        values.NewVersionAnnounceDate = c.announced;
        bool downloading = false;
        VersionCheck::run(values, downloading, test::tempDir(), server.url(), kToday, testPolicy());
        EXPECT_EQ(test::prompt().shown().size(), c.shown ? 1 : 0) << c.announced;
        // The check counts as done on that day even when the notice stays quiet.
        EXPECT_EQ(values.NetVerifiedDate, 46000) << c.announced;
    }
}

TEST(VersionCheck, AnEqualVersionIsQuietButCountsAsChecked)
{
    LoopbackServer server(infoText(QStringLiteral("5.2.9"), QStringLiteral("m")));
    StartupValues values;
    bool downloading = false;
    VersionCheck::run(values, downloading, test::tempDir(), server.url(), kToday, testPolicy());
    EXPECT_TRUE(test::prompt().shown().isEmpty());
    EXPECT_EQ(values.NowVersion, QStringLiteral("5.2.9"));
    EXPECT_EQ(values.NetVerifiedDate, 46000);
}

TEST(VersionCheck, FailuresAreSilentAndLeaveTheCheckDue)
{
    const QByteArray big(17 * 1024, 'x');
    struct Case
    {
        const char* what;
        QByteArray body;
        int status;
    };
    const Case cases[] = {
        {"refused text", infoText(QStringLiteral("5.3.0"), QString(), QStringLiteral("Zendravolist 98 By Velmoran"),
                                  QStringLiteral("Version"))},
        {"not found", infoText(QStringLiteral("5.3.0"), QString()), 404},
        {"over 16 KiB", QByteArray("Zendravolist 98 By Velmoran\r\nProgramVersion:9.0.0\r\n") + big, 200},
    };
    // Each failure gets one request but clears NowVersion, keeps NetVerifiedDate at 45000 so the
    // check stays due, shows nothing and leaves no downloaded file.
    for (const Case& c : cases) {
        LoopbackServer server(c.body, c.status ? c.status : 200);
        StartupValues values;
        values.NowVersion = QStringLiteral("5.1.0");
        values.NetVerifiedDate = 45000;
        bool downloading = false;
        const QString data = test::tempDir() + QStringLiteral("/") + QString::fromUtf8(c.what);
        QDir().mkpath(data);
        VersionCheck::run(values, downloading, data, server.url(), kToday, testPolicy());
        EXPECT_EQ(server.requests, 1) << c.what;
        EXPECT_TRUE(values.NowVersion.isEmpty()) << c.what;
        EXPECT_EQ(values.NetVerifiedDate, 45000) << c.what;
        EXPECT_FALSE(downloading) << c.what;
        EXPECT_TRUE(test::prompt().shown().isEmpty()) << c.what;
        EXPECT_FALSE(QFileInfo::exists(data + QStringLiteral("/NetVerifyFolder3/ProgramInfo.txt"))) << c.what;
    }
}

TEST(VersionCheck, NoAddressOrPlainHttpInTheProgramFetchesNothing)
{
    LoopbackServer server(infoText(QStringLiteral("5.3.0"), QStringLiteral("m")));
    StartupValues values;
    values.NowVersion = QStringLiteral("5.1.0");
    bool downloading = false;
    // An empty address skips the check entirely. The next call uses the default policy, which
    // refuses plain HTTP before any request, yet NowVersion is cleared as in the other failures.
    VersionCheck::run(values, downloading, test::tempDir(), QString(), kToday);
    EXPECT_EQ(values.NowVersion, QStringLiteral("5.1.0")); // no check at all
    VersionCheck::run(values, downloading, test::tempDir(), server.url(), kToday);
    EXPECT_EQ(server.requests, 0);
    EXPECT_TRUE(values.NowVersion.isEmpty());
    EXPECT_FALSE(downloading);
}

TEST(VersionCheck, AHiddenFolderIsMadeVisibleAgain)
{
    LoopbackServer server(infoText(QStringLiteral("5.2.9"), QString()));
    const QString data = test::tempDir();
    const QString folder = data + QStringLiteral("/NetVerifyFolder3");
    QDir().mkpath(folder);
    // The folder is hidden before the run, which has to find it visible again afterwards.
    ASSERT_EQ(setFileAttributes(folder, int(Attr::Hidden)).ok(), true);
    StartupValues values;
    bool downloading = false;
    VersionCheck::run(values, downloading, data, server.url(), kToday, testPolicy());
    EXPECT_FALSE(fileAttributes(folder) & int(Attr::Hidden));
    EXPECT_EQ(values.NetVerifiedDate, 46000);
}

TEST(VersionCheck, ASecondTickWhileDownloadingDoesNothing)
{
    LoopbackServer server(infoText(QStringLiteral("5.3.0"), QString()));
    StartupValues values;
    bool downloading = true;
    // Since downloading is already true, run returns without a request and leaves the flag set.
    VersionCheck::run(values, downloading, test::tempDir(), server.url(), kToday, testPolicy());
    EXPECT_EQ(server.requests, 0);
    EXPECT_TRUE(downloading);
}
