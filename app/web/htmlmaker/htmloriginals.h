#pragma once
// The pictures as the user chose them, until the HTML page maker's work album holds its own
// copies. Adding pictures records each chosen file by its path, size and a hash of its bytes
// (read once, in the add's wait), and a thread beside the window then copies them into the
// work album (a reflink where the file system has one), each copy kept only when its bytes
// are the chosen ones, all of them flushed at once before the record stops naming them. At
// 作成 the work album's copy serves; a picture it lacks yet is copied from its album's file
// then, when that file's bytes are still the chosen ones, whatever else happened to it (a
// chmod, a tag, a rename undone, its album moved back). What neither can give is asked about.

#include "app/web/htmlmaker/htmlrecords.h"
#include "platform/fs/entryidentity.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <optional>
#include <thread>

namespace zv {

// A picture's file as it was chosen.
struct ChosenOriginal
{
    QString path;
    qint64 size = -1;
    QByteArray hash; // SHA-256 of its bytes; empty in a record of an older version
    // A record of an older version proved the file by its identity instead (change time too).
    fs::EntryIdentity identity = {};
    bool operator==(const ChosenOriginal&) const = default;
};

// The regular file at path read once (opened without blocking): its size and hash. Nothing,
// with the reason in the user's words in why (when given), when it cannot be read.
std::optional<ChosenOriginal> ChooseOriginal(const QString& path, QString* why = nullptr);

// The chosen originals by work name.
using PendingOriginals = QHash<QString, ChosenOriginal>;
// The record beside the work files (WorkSFolder); a reset of the work area deletes it with them.
QString PendingOriginalsPath(const HtmlMakerPaths& paths);
// The record, with what an older version's record (read, never written) names besides.
// Missing, damaged or larger than any the maker writes: empty.
PendingOriginals LoadPendingOriginals(const HtmlMakerPaths& paths);
// Keeps the names in names only (the entries listed); an empty record is removed, and so is
// an older version's once it names none of them. False with the reason in why.
bool SavePendingOriginals(const HtmlMakerPaths& paths, const PendingOriginals& pending, const QStringList& names,
                          QString* why = nullptr);

// How a copy of a chosen picture went.
struct ChosenCopy
{
    enum Outcome { Copied, Lost, Failed };
    Outcome outcome = Copied;
    // Lost: why the chosen bytes cannot be had (the file gone, or changed in content); Failed:
    // the copy could not be written (the path and the system's reason). User's words.
    QString why;
    // Lost because the file holds other bytes now: the chosen ones are gone for good.
    bool changed = false;
};
// Copies the chosen picture into target (replacing a file there), not flushed, through a
// temporary that takes the name only when its bytes are the chosen ones.
ChosenCopy CopyChosenOriginal(const ChosenOriginal& chosen, const QString& target);

// The work album's copies of the chosen pictures, one after another on a thread of their own
// while the window answers: the copies flushed at once, then the record rewritten without the
// names the work album holds. Whatever touches the work album first stops it (the copy in
// flight completes or goes). A picture not copied stays recorded for 作成 or the next start.
class HtmlWorkCopies
{
public:
    HtmlWorkCopies() = default;
    ~HtmlWorkCopies();
    HtmlWorkCopies(const HtmlWorkCopies&) = delete;
    HtmlWorkCopies& operator=(const HtmlWorkCopies&) = delete;

    // Stops the copies still running, then copies the recorded pictures of these entries the
    // work album lacks.
    void start(const HtmlMakerPaths& paths, const QStringList& names);
    // Stops after the copy in flight; on the window thread its paint and timer events run meanwhile.
    void stop();
    // Waits until every copy was made (or failed), as stop() waits.
    void finish();
    bool running() const;
    // How many copies were made since the last start.
    int copiedCount() const;
    // The first copy that could not be written since the last start (its path and the
    // system's reason), once the copies ended; empty when none. Taken: given once.
    QString takeFailure();

private:
    void join();

    struct Shared
    {
        std::atomic<bool> stop{false};
        std::atomic<bool> done{false};
        std::atomic<int> copied{0};
        QString failure; // written by the thread before done
    };
    std::shared_ptr<Shared> m_shared;
    std::thread m_thread;
};

} // namespace zv
