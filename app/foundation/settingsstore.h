#pragma once
// The settings store: the program's user settings, each a key (compared ignoring letter
// case) with a value of a simple type, kept between runs in "SettingInfo.afi" in the data
// folder. The store keeps the writer's type (short, int, float, double, orvi::OleDate,
// QString, bool); each reader supplies its own default.
//
// One store is loaded once at start and saved once at exit; windows get it by reference.
// A file that exists but cannot be read (damaged, hidden, foreign, negative count) loads
// as the empty store and is then never overwritten by save(): the user's settings stay
// on disk for a later version or a repair, unless the user resets all settings.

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
    // write failed, or when the file was there but could not be loaded (nothing written).
    bool SaveSettingInfo();

    // Empties the store and allows the next save to replace the file (reset of all settings).
    void clearAll();

    // True unless the last load met a file it could not read.
    bool loadSucceeded() const { return m_loadSucceeded; }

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

    QString m_filePath;
    QList<SettingEntry> m_entries;
    bool m_loadSucceeded = true;
};

} // namespace zv
