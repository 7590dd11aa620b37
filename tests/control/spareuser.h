#pragma once
// Running a part of a test as a user without privileges. Root writes into folders whatever
// their permissions, so faults that only a user meets (a read-only folder of his own) pass
// unseen when the suite runs as root. When it does, the part runs in a forked child that
// first gives the test's folders to a spare user id (one that no account uses) and then
// becomes that user; otherwise it runs in a child as the user the suite runs as. The
// child's failed expectations are printed by GoogleTest in the child and reported here.

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QString>
#include <QStringList>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

namespace orvi::test {

// A user id that no account uses.
inline uid_t spareUserId()
{
    for (uid_t id = 61000; id < 62000; ++id) {
        if (!::getpwuid(id) && !::getgrgid(gid_t(id)))
            return id;
    }
    return 65534;
}

// Gives the entry to the user unless it is the user's already: a change of owner changes the
// entry's change time, which a maker's record of it compares.
inline bool giveEntry(const QString& path, uid_t id)
{
    struct stat st = {};
    const QByteArray name = QFile::encodeName(path);
    if (::lstat(name.constData(), &st) == 0 && st.st_uid == id && st.st_gid == gid_t(id))
        return true;
    return ::lchown(name.constData(), id, gid_t(id)) == 0;
}

// Gives the tree to the user (symbolic links themselves, never what they point to).
inline bool giveTree(const QString& root, uid_t id)
{
    bool ok = giveEntry(root, id);
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        ok = giveEntry(it.next(), id) && ok;
    return ok;
}

// For a fixture that records the identity of its files (change time included) before a part
// runs as the user: gives the tree now, as runUnprivileged would, when the suite runs as root.
inline void giveTreeAhead(const QString& root)
{
    if (::geteuid() == 0)
        giveTree(root, spareUserId());
}

// Whether every folder above the path lets others through (the spare user must reach it).
inline bool reachableByOthers(const QString& path)
{
    QString p = path;
    while (p.size() > 1) {
        p = p.left(p.lastIndexOf(QLatin1Char('/')));
        if (p.isEmpty())
            p = QStringLiteral("/");
        struct stat st = {};
        if (::stat(QFile::encodeName(p).constData(), &st) != 0 || !(st.st_mode & S_IXOTH))
            return false;
    }
    return true;
}

// Runs `part` as a user without privileges, its folders under `tree` (the test's own
// folder); the paths in `others` (inside the tree) stay another user's (root's) when the
// suite runs as root. False when it could not be run that way (the caller skips the test).
inline bool runUnprivileged(const QString& tree, const std::function<void()>& part, bool& passed,
                            const QStringList& others = {})
{
    passed = false;
    const bool root = ::geteuid() == 0;
    if (root && !reachableByOthers(tree))
        return false;
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        if (root) {
            const uid_t id = spareUserId();
            bool given = giveTree(tree, id);
            for (const QString& other : others)
                given = ::lchown(QFile::encodeName(other).constData(), 0, 0) == 0 && given;
            if (!given || ::setgroups(0, nullptr) != 0 || ::setgid(gid_t(id)) != 0 || ::setuid(id) != 0 ||
                ::geteuid() == 0)
                ::_exit(3);
        }
        part();
        std::fflush(stdout);
        std::fflush(stderr);
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child)
        return false;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 3)
        return false;
    passed = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return true;
}

} // namespace orvi::test
