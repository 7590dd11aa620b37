#include "app/foundation/settingsstore.h"

#include "control/base/infofileaccess.h"
#include "control/base/olevariant.h"
#include "control/base/pathhelpers.h"
#include "control/base/recordreader.h"
#include "control/base/recordwriter.h"
#include "control/base/signature.h"

#include <QFile>
#include <QFileInfo>

namespace zv {

namespace {
// Far above any real store (a few hundred keys); a larger file is not ours.
constexpr qint64 kMaxSettingsFileBytes = 16 * 1024 * 1024;
} // namespace

SettingsStore::SettingsStore(QString filePath) : m_filePath(std::move(filePath)) {}

int SettingsStore::indexOf(const QString& key) const
{
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].Key.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant SettingsStore::GetSettingValue(const QString& key, const QVariant& defaultValue) const
{
    const int i = indexOf(key);
    return i < 0 ? defaultValue : m_entries[i].Value;
}

void SettingsStore::SetSettingValue(const QString& key, const QVariant& value)
{
    const int i = indexOf(key);
    if (i >= 0)
        m_entries[i].Value = value;
    else if (m_entries.size() < 32767) // the count is 16-bit on disk
        m_entries.append({key, value});
}

QByteArray SettingsStore::encode(const QList<SettingEntry>& entries)
{
    QByteArray body;
    int16_t count = 0;
    for (const SettingEntry& entry : entries) {
        const auto storable = orvi::storableVariant(entry.Value);
        if (!storable)
            continue;
        orvi::RecordWriter one;
        one.writeText(entry.Key);
        one.writeVariant(*storable);
        if (!one.ok())
            continue;
        body += one.data();
        ++count;
    }
    orvi::RecordWriter out;
    out.writeFixed(orvi::signatureBytes());
    out.writeInt16(count);
    out.writeText(QString());
    out.writeVariant(QVariant());
    return out.data() + body;
}

std::optional<QList<SettingEntry>> SettingsStore::decode(const QByteArray& bytes)
{
    orvi::RecordReader in(bytes);
    const QString signature = in.readFixedText(orvi::kSignatureLength);
    const int16_t count = in.readInt16();
    if (!in.ok() || !orvi::signatureMatches(signature) || count < 0)
        return std::nullopt;
    QList<SettingEntry> entries;
    for (int i = 0; i <= count; ++i) {
        SettingEntry entry;
        entry.Key = in.readText();
        entry.Value = in.readVariant();
        if (!in.ok())
            return std::nullopt;
        if (i > 0)
            entries.append(entry);
    }
    return entries;
}

void SettingsStore::LoadSettingInfo()
{
    m_entries.clear();
    m_loadSucceeded = true;
    if (m_filePath.isEmpty())
        return;
    const bool exists = QFileInfo(m_filePath).isFile();
    // Hidden files are not ours to read (as the look-up of ordinary files has it), but
    // they are not ours to overwrite either.
    if (orvi::SafeDir(m_filePath, orvi::kMaskFiles).isEmpty()) {
        m_loadSucceeded = !exists;
        return;
    }
    QFile file(m_filePath);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxSettingsFileBytes) {
        m_loadSucceeded = false;
        return;
    }
    const auto entries = decode(file.readAll());
    if (!entries) {
        m_loadSucceeded = false;
        return;
    }
    m_entries = *entries;
}

bool SettingsStore::SaveSettingInfo()
{
    if (!m_loadSucceeded || m_filePath.isEmpty())
        return false;
    return orvi::infofile::replaceFile(m_filePath, encode(m_entries));
}

void SettingsStore::clearAll()
{
    m_entries.clear();
    m_loadSucceeded = true;
}

} // namespace zv
