#pragma once
// A large fixture file made once in the run of a test program and shared by its cases: several
// cases read the same huge picture, and making one takes seconds of encoding. Each case gets a
// hard link of it in its own folder where the cases only read it, or replace it by a rename
// (which leaves the shared file as it was made); a copy of its own where the program under test
// may change the file in place (its times, its attributes).

#include "tests/support/testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>

#include <unistd.h>

#include <functional>
#include <memory>

namespace zv::test {

namespace madeonce {

// The folder of the made files, beside the folders of the tests (on their file system, so that
// a link reaches them), removed as the program ends by the process that made it: a forked child
// that exits leaves it to its parent.
class Folder
{
public:
    explicit Folder(const QString& base) : m_dir(base + QStringLiteral("/zvmade-XXXXXX")), m_maker(::getpid())
    {
        m_dir.setAutoRemove(false);
    }
    ~Folder()
    {
        if (::getpid() == m_maker)
            m_dir.remove();
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    QString path() const { return m_dir.isValid() ? m_dir.path() : QString(); }
    QHash<QString, QString>& made() { return m_made; }

private:
    QTemporaryDir m_dir;
    pid_t m_maker;
    QHash<QString, QString> m_made; // by name, the files made so far
};

inline Folder& folder()
{
    // The running test's folder lies two levels below the folder of all the tests' folders.
    static Folder made(QFileInfo(tempDir() + QStringLiteral("/../..")).canonicalFilePath());
    return made;
}

} // namespace madeonce

enum class Share { Link, Copy };

// Gives `path` the file named `name` (the same name, the same bytes), which make(path) writes
// the first time it is asked for. False when it could not be made, linked or copied.
inline bool madeOnce(const QString& path, const QString& name, const std::function<bool(const QString&)>& make,
                     Share share = Share::Link)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    madeonce::Folder& made = madeonce::folder();
    if (made.path().isEmpty())
        return make(path);
    QString shared = made.made().value(name);
    if (shared.isEmpty()) {
        shared = made.path() + QLatin1Char('/') + name;
        if (!make(shared)) {
            QFile::remove(shared);
            return false;
        }
        made.made().insert(name, shared);
    }
    QFile::remove(path);
    if (share == Share::Link && ::link(QFile::encodeName(shared).constData(), QFile::encodeName(path).constData()) == 0)
        return true;
    if (!QFile::copy(shared, path))
        return false;
    // A copy is the case's own, writable as a file it made itself.
    return QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
}

} // namespace zv::test
