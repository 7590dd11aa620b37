// The GNOME wallpaper service against a stand-in gsettings that logs its arguments and
// keeps the key's value in a file: each argument reaches it unchanged (no shell), the
// keys get the file URI, and showing checks what the key holds.

#include "platform/wallpaper/gnomewallpaperservice.h"
#include "platform/wallpaper/unsupportedwallpaperservice.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace zv;

namespace {

class GnomeWallpaper : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_program = m_dir.filePath(QStringLiteral("gsettings"));
        QFile script(m_program);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // Logs "<arg>|" per argument; "set" stores the value, "get" prints it quoted.
        script.write("#!/bin/sh\n"
                     "d=\"$(dirname \"$0\")\"\n"
                     "for a in \"$@\"; do printf '%s|' \"$a\" >> \"$d/log\"; done; echo >> \"$d/log\"\n"
                     "[ -e \"$d/fail\" ] && exit 1\n"
                     "case \"$1\" in\n"
                     "  set) [ \"$3\" = picture-uri ] && printf '%s' \"$4\" > \"$d/value\" ;;\n"
                     "  get) printf \"'%s'\\n\" \"$(cat \"$d/value\" 2>/dev/null)\" ;;\n"
                     "esac\n"
                     "exit 0\n");
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    QByteArray log() const
    {
        QFile f(m_dir.filePath(QStringLiteral("log")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
    QString m_program;
};

TEST_F(GnomeWallpaper, PassesThePathAsOneArgumentAndShowsIt)
{
    // Blanks, quotes and shell syntax in the name stay inside the one URI argument.
    const QString path = m_dir.filePath(QStringLiteral("my wall $(touch pwned);'x'.bmp"));
    GnomeWallpaperService service(m_program);
    EXPECT_EQ(service.recordWallpaper(path), WallpaperResult::Done);
    const QString uri = GnomeWallpaperService::uriOf(path);
    EXPECT_TRUE(uri.startsWith(QLatin1String("file:///")));
    EXPECT_EQ(log(), ("set|org.gnome.desktop.background|picture-uri|" + uri + "|\n" +
                      "set|org.gnome.desktop.background|picture-uri-dark|" + uri + "|\n")
                         .toUtf8());
    EXPECT_FALSE(QFile::exists(m_dir.filePath(QStringLiteral("pwned"))));
    EXPECT_EQ(service.showWallpaper(path), WallpaperResult::Done);
    EXPECT_EQ(service.showWallpaper(m_dir.filePath(QStringLiteral("other.bmp"))), WallpaperResult::Failed);
}

TEST_F(GnomeWallpaper, FailuresOfGsettingsAreReported)
{
    QFile(m_dir.filePath(QStringLiteral("fail"))).open(QIODevice::WriteOnly);
    GnomeWallpaperService service(m_program);
    EXPECT_EQ(service.recordWallpaper(m_dir.filePath(QStringLiteral("a.bmp"))), WallpaperResult::Failed);
    EXPECT_EQ(service.showWallpaper(m_dir.filePath(QStringLiteral("a.bmp"))), WallpaperResult::Failed);
    GnomeWallpaperService missing(m_dir.filePath(QStringLiteral("no-such-program")));
    EXPECT_EQ(missing.recordWallpaper(m_dir.filePath(QStringLiteral("a.bmp"))), WallpaperResult::Failed);
}

TEST(UnsupportedWallpaper, AnswersNotSupported)
{
    UnsupportedWallpaperService service;
    EXPECT_EQ(service.recordWallpaper(QStringLiteral("/tmp/a.bmp")), WallpaperResult::NotSupported);
    EXPECT_EQ(service.showWallpaper(QStringLiteral("/tmp/a.bmp")), WallpaperResult::NotSupported);
}

} // namespace
