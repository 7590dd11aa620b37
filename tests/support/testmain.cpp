#include "tests/support/testenv.h"

#include "platform/controls/choiceservice.h"
#include "platform/fs/fileops.h"
#include "platform/fs/safewrite.h"
#include "platform/printing/printbackend.h"
#include "platform/scanner/scannerservice.h"
#include "platform/threads/detachedwork.h"
#include "tests/support/othermount.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <memory>

namespace zv::test {

namespace {

struct PerTest
{
    std::unique_ptr<QTemporaryDir> root;
    std::unique_ptr<ScriptedPrompt> prompt;
    std::unique_ptr<RecordingPrintBackend> printer;
    std::unique_ptr<ScriptedChoices> choices;
    std::unique_ptr<FakeScannerService> scanner;
    QString work;
};
PerTest g_current;
// The temporary folder the process started with: each test's own folders go below
// it, never below the previous test's (already removed) TMPDIR.
QString g_baseTemp;
// The environment and the working folder the process started with: every test starts from
// them, whatever the tests before it set or changed.
QProcessEnvironment g_baseEnvironment;
QString g_baseWorkingFolder;

void restoreEnvironment()
{
    const QProcessEnvironment now = QProcessEnvironment::systemEnvironment();
    for (const QString& name : now.keys()) {
        if (!g_baseEnvironment.contains(name))
            qunsetenv(name.toLocal8Bit().constData());
    }
    for (const QString& name : g_baseEnvironment.keys()) {
        const QString value = g_baseEnvironment.value(name);
        if (!now.contains(name) || now.value(name) != value)
            qputenv(name.toLocal8Bit().constData(), value.toLocal8Bit());
    }
    QDir::setCurrent(g_baseWorkingFolder);
}

// A run in a mount namespace of its own (tests/support/othermount.h) has one tmpfs for all
// its tests: each starts on it empty.
void emptyOtherMount()
{
    const QString mounted = otherMount();
    if (mounted.isEmpty())
        return;
    QDir dir(mounted);
    for (const QFileInfo& entry :
         dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath());
    }
}

class FreshEnvironment : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo&) override
    {
        restoreEnvironment();
        // Faults a test injects into the file layer end with it, even when it failed half-way.
        setWriteFailureForTests(0);
        setFileStepHookForTests(nullptr);
        setForceCrossDeviceForTests(false);
        emptyOtherMount();
        g_current.root = std::make_unique<QTemporaryDir>(g_baseTemp + QStringLiteral("/zvtest-XXXXXX"));
        const QString base = g_current.root->path();
        for (const char* sub : {"home", "config", "data", "tmp", "work"})
            QDir(base).mkpath(QString::fromLatin1(sub));
        qputenv("HOME", (base + QStringLiteral("/home")).toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (base + QStringLiteral("/config")).toLocal8Bit());
        qputenv("XDG_DATA_HOME", (base + QStringLiteral("/data")).toLocal8Bit());
        qputenv("TMPDIR", (base + QStringLiteral("/tmp")).toLocal8Bit());
        g_current.work = base + QStringLiteral("/work");
        g_current.prompt = std::make_unique<ScriptedPrompt>();
        setPromptService(g_current.prompt.get());
        // Nothing a test prints reaches paper, and no real colour or font dialog opens.
        g_current.printer = std::make_unique<RecordingPrintBackend>();
        setPrintBackend(g_current.printer.get());
        g_current.choices = std::make_unique<ScriptedChoices>();
        setChoiceService(g_current.choices.get());
        // No real scanner is searched or asked to scan.
        g_current.scanner = std::make_unique<FakeScannerService>();
        setScannerService(g_current.scanner.get());
    }

    void OnTestEnd(const ::testing::TestInfo&) override
    {
        setPromptService(nullptr);
        g_current.prompt.reset();
        setPrintBackend(nullptr);
        g_current.printer.reset();
        setChoiceService(nullptr);
        g_current.choices.reset();
        setScannerService(nullptr);
        g_current.scanner.reset();
        // Tests may leave read-only files and folders behind; make the tree removable.
        if (g_current.root) {
            const auto all = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
            QFile::setPermissions(g_current.root->path(), all);
            QDirIterator it(g_current.root->path(),
                            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QFileInfo fi(it.next());
                if (!fi.isSymLink())
                    QFile::setPermissions(fi.filePath(), fi.permissions() | all);
            }
        }
        g_current.root.reset();
    }
};

} // namespace

ScriptedPrompt& prompt()
{
    return *g_current.prompt;
}

RecordingPrintBackend& printer()
{
    return *g_current.printer;
}

ScriptedChoices& choices()
{
    return *g_current.choices;
}

FakeScannerService& scanner()
{
    return *g_current.scanner;
}

QString tempDir()
{
    return g_current.work;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(bytes) == bytes.size();
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QByteArray tinyJpeg(int width, int height, unsigned rgb)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor::fromRgb(rgb));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

QByteArray noisyJpeg(int width, int height)
{
    QImage photo(width, height, QImage::Format_RGB32);
    QRandomGenerator noise(7);
    for (int y = 0; y < photo.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x)
            line[x] = qRgb((x / 16 + int(noise.bounded(24))) & 255, (y / 12) & 255, ((x + y) / 32) & 255);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "JPEG", 90);
    return bytes;
}

namespace {

// True for a folder inside the system's folders, where the program takes no album.
bool inSystemFolder(const QString& path)
{
    const QString first = QDir::cleanPath(path).section(QLatin1Char('/'), 1, 1);
    const QString second = QDir::cleanPath(path).section(QLatin1Char('/'), 2, 2);
    static const QStringList system{QStringLiteral("bin"), QStringLiteral("boot"), QStringLiteral("dev"),
                                    QStringLiteral("etc"), QStringLiteral("proc"), QStringLiteral("sbin"),
                                    QStringLiteral("sys"), QStringLiteral("usr"),  QStringLiteral("var")};
    return system.contains(first) || first.startsWith(QLatin1String("lib")) ||
           (first == QLatin1String("run") && second != QLatin1String("media"));
}

// The folder the tests' own folders go below: the temporary folder, unless it lies in the
// system's folders (TMPDIR=/var/tmp, /run/user/...), where no album may be opened; then /tmp,
// else the home folder.
QString testsBase()
{
    const QString temporary = QDir::tempPath();
    if (!inSystemFolder(QFileInfo(temporary).absoluteFilePath()))
        return temporary;
    for (const QString& other : {QStringLiteral("/tmp"), QDir::homePath()}) {
        const QFileInfo info(other);
        if (info.isDir() && info.isWritable() && !inSystemFolder(info.canonicalFilePath()))
            return other;
    }
    return temporary;
}

} // namespace

} // namespace zv::test

int main(int argc, char** argv)
{
    // A test of real input has started its own X server (tests/support/xserver.h).
    if (!qEnvironmentVariableIsSet("ZV_TEST_OWN_X"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_FONT_DPI", "96");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    zv::test::g_baseTemp = zv::test::testsBase();
    zv::test::g_baseEnvironment = QProcessEnvironment::systemEnvironment();
    zv::test::g_baseWorkingFolder = QDir::currentPath();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zendravolist"));
    QApplication::setOrganizationName(QStringLiteral("VELMORAN"));
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new zv::test::FreshEnvironment);
    const int code = RUN_ALL_TESTS();
    // Checks of pictures the last tests left running are not waited for, as in the program.
    zv::endBesideDetachedWork(code);
    return code;
}
