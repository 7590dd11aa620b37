#pragma once
// The settings store: the program's user settings, each a key (compared ignoring letter
// case) with a value of a simple type, kept between runs in "SettingInfo.afi" in the data
// folder. The store keeps the writer's type (short, int, float, double, orvi::OleDate,
// QString, bool); each reader supplies its own default.
//
// One store is loaded once at start; windows get it by reference. A window that puts its
// settings into the store as it closes writes the store at once (saveSettingsNow), so
// that an end by a signal or a logout keeps them; the exit writes it again.
// A file that exists but cannot be read (damaged, hidden, foreign, negative count) loads
// as the empty store and is renamed to "SettingInfo.afi.damaged-<yyyyMMdd>" (a free name,
// never replacing one), so that the next save writes a complete new file while the
// user's old settings stay on disk for a repair. Should that rename fail, the file is
// never overwritten, unless the user resets all settings.
// A float, double or date read back that is not finite reads as the caller's default.

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace zv {

struct SettingEntry
{
    QString Key;
    QVariant Value;
};

// The one notice of a start that set an unreadable settings file aside as `keptAs`.
QString settingsKeptAsideText(const QString& keptAs);

class SettingsStore;

// Writes the store to its file now. A write that fails tells the user which file and why;
// a store that has no file, or whose unreadable file could not be set aside (the start
// said so), is not written and says nothing more. False when nothing was written.
bool saveSettingsNow(SettingsStore& store);

class SettingsStore
{
public:
    explicit SettingsStore(QString filePath = QString());

    const QString& filePath() const { return m_filePath; }
    void setFilePath(const QString& path) { m_filePath = path; }

    // The value of the first entry whose key matches, or defaultValue (not added).
    QVariant GetSettingValue(const QString& key, const QVariant& defaultValue = QVariant()) const;
    // Changes the matching entry's value (its spelling stays) or adds a new last entry.
    void SetSettingValue(const QString& key, const QVariant& value);

    // Replaces the store with the file's entries, or with the empty store.
    void LoadSettingInfo();
    // Writes the whole store through a temporary file renamed into place. False when the
    // write failed, or when the file was there, could not be loaded and could not be set
    // aside (nothing written).
    bool SaveSettingInfo();

    // Empties the store and allows the next save to replace the file (reset of all settings).
    void clearAll();

    // True unless the last load met a file it could not read.
    bool loadSucceeded() const { return m_loadSucceeded; }
    // Where the last load put the file it could not read; empty when it read it (or
    // there was none, or it could not be moved).
    const QString& keptUnreadableAs() const { return m_keptAs; }

    int SettingN() const { return static_cast<int>(m_entries.size()); }
    // Entries 1 to SettingN in order (entry 0 is implicit and empty).
    const QList<SettingEntry>& entries() const { return m_entries; }

    // The file's bytes for the entries (signature, count, entry 0, the entries). Entries
    // whose key or value CP932 cannot hold are left out rather than stored altered.
    static QByteArray encode(const QList<SettingEntry>& entries);
    // The entries of a file's bytes; nothing for a foreign, damaged or negative-count file.
    static std::optional<QList<SettingEntry>> decode(const QByteArray& bytes);

private:
    int indexOf(const QString& key) const;
    bool readFile();
    void setAsideUnreadable();

    QString m_filePath;
    QList<SettingEntry> m_entries;
    bool m_loadSucceeded = true;
    QString m_keptAs;
};

} // namespace zv
