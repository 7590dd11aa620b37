// The installed scanner service against SANE's "test" backend: the devices are listed, the
// chosen one scans a picture, and a device that is not there is reported not ready. A
// configuration folder that lists only that backend keeps real scanners out of the test.
// Skipped where the program is built without SANE or the backend is not installed.

#include "platform/scanner/scannerservice.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QDir>

namespace zv {
namespace {

class SaneTestBackend : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString config = test::tempDir() + QStringLiteral("/sane.d");
        ASSERT_TRUE(QDir().mkpath(config));
        ASSERT_TRUE(test::writeFile(config + QStringLiteral("/dll.conf"), "test\n"));
        m_oldConfig = qgetenv("SANE_CONFIG_DIR");
        qputenv("SANE_CONFIG_DIR", config.toLocal8Bit());
        setScannerService(nullptr);
        m_devices = scanners().devices();
        if (!m_devices.contains(QStringLiteral("test:0")))
            GTEST_SKIP() << "SANE's test backend is not available";
    }
    void TearDown() override
    {
        if (m_oldConfig.isNull())
            qunsetenv("SANE_CONFIG_DIR");
        else
            qputenv("SANE_CONFIG_DIR", m_oldConfig);
    }

    QByteArray m_oldConfig;
    QStringList m_devices;
};

TEST_F(SaneTestBackend, ChosenDeviceScansAndOthersAreNotReady)
{
    EXPECT_TRUE(m_devices.contains(QStringLiteral("test:1")));
    scanners().setCurrentSource(QStringLiteral("test:0"));
    QImage image;
    ASSERT_EQ(scanners().acquire(nullptr, &image), ScanResult::Done);
    EXPECT_FALSE(image.isNull());

    // SANE reads its configuration folder once per process: the failures are tried here too.
    for (const char* name : {"", "test:99", "nosuchbackend:0"}) {
        scanners().setCurrentSource(QString::fromLatin1(name));
        EXPECT_EQ(scanners().acquire(nullptr, &image), ScanResult::NotReady) << name;
    }
}

} // namespace
} // namespace zv
