/*
 * Keeps the program's settings as an ordered list of key/value entries, looked up ignoring letter
 * case, and stores them as one signed record file. LoadSettingInfo fills the list from disk. If
 * the file cannot be decoded, it moves the file aside under a new name and starts empty.
 * SaveSettingInfo writes the whole list back only after a good load, or once the old file was
 * moved aside. A file that could neither be read nor moved aside is therefore not replaced by a
 * save. saveSettingsNow adds a message box when a permitted save fails.
 */
#include "app/foundation/settingsstore.h"

#include "control/base/infofileaccess.h"
#include "control/base/olevariant.h"
#include "control/base/pathhelpers.h"
#include "control/base/recordreader.h"
#include "control/base/recordwriter.h"
#include "control/base/signature.h"

#include "platform/fs/attributes.h"
#include "platform/fs/fileops.h"
#include "platform/fs/regularfile.h"
#include "platform/fs/safewrite.h"
#include "platform/prompt/prompt.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace zv {

namespace {
// Far above any real store (a few hundred keys); a larger file is not ours.
constexpr qint64 kMaxSettingsFileBytes = 16 * 1024 * 1024;

// A float, double or date that is NaN or infinite: no setting means that.
bool nonFinite(const QVariant& value)
{
    // GetSettingValue uses this to return the caller's default instead of a stored NaN or
    // infinity.
    switch (value.typeId()) {
    case QMetaType::Float:
        return !std::isfinite(value.value<float>());
    case QMetaType::Double:
        return !std::isfinite(value.toDouble());
    default:
        if (value.metaType() == QMetaType::fromType<orvi::OleDate>())
            return !std::isfinite(value.value<orvi::OleDate>().value);
        return false;
    }
}
} // namespace

QString settingsKeptAsideText(const QString& keptAs)
{
    return QStringLiteral("設定ファイルを読めなかったため、設定を初期値に戻しました。\r\n"
                          "読めなかったファイルは次の名前で残してあります。\r\n%1\r\n"
                          "今回の設定は、終了時に新しい設定ファイルに保存されます。")
        .arg(keptAs);
}

SettingsStore::SettingsStore(QString filePath) : m_filePath(std::move(filePath)) {}

int SettingsStore::indexOf(const QString& key) const
{
    // A linear scan that returns the first match.
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].Key.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant SettingsStore::GetSettingValue(const QString& key, const QVariant& defaultValue) const
{
    const int i = indexOf(key);
    if (i < 0 || nonFinite(m_entries[i].Value))
        return defaultValue;
    return m_entries[i].Value;
}

void SettingsStore::SetSettingValue(const QString& key, const QVariant& value)
{
    const int i = indexOf(key);
    // An existing key keeps its position and its original spelling; only the value changes.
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
        // Values that cannot be stored, or whose record fails, are skipped and not counted. The
        // count therefore always equals the number of records in body.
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
    // One empty key/value pair follows the count. decode reads it as record 0 and drops it.
    out.writeText(QString());
    out.writeVariant(QVariant());
    return out.data() + body;
}

std::optional<QList<SettingEntry>> SettingsStore::decode(const QByteArray& bytes)
{
    orvi::RecordReader in(bytes);
    const QString signature = in.readFixedText(orvi::kSignatureLength);
    const int16_t count = in.readInt16();
    // A negative count or a wrong signature rejects the file before any entries are read.
    if (!in.ok() || !orvi::signatureMatches(signature) || count < 0)
        return std::nullopt;
    QList<SettingEntry> entries;
    // i runs from 0 to count inclusive, so count real entries come out after the empty pair. Any
    // read error, including data that ends early, rejects the whole file. Bytes after the last
    // record are not checked.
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
    m_keptAs.clear();
    if (m_filePath.isEmpty())
        return;
    const QFileInfo info(m_filePath);
    // No file and no dangling link means a fresh start with the load counted as succeeded. A
    // dangling link goes on to readFile, fails there, and is set aside.
    if (!info.exists() && !info.isSymLink())
        return;
    if (readFile())
        return;
    m_loadSucceeded = false;
    setAsideUnreadable();
}

bool SettingsStore::readFile()
{
    // Hidden files are not ours to read, as the look-up of ordinary files has it.
    if (!QFileInfo(m_filePath).isFile() || orvi::SafeDir(m_filePath, orvi::kMaskFiles).isEmpty())
        return false;
    QFile file(m_filePath);
    if (!openRegularFile(file) || file.size() > kMaxSettingsFileBytes)
        return false;
    // m_entries is replaced only after a complete decode.
    const auto entries = decode(file.readAll());
    if (!entries)
        return false;
    m_entries = *entries;
    return true;
}

void SettingsStore::setAsideUnreadable()
{
    // The unreadable file moves aside under a name of its own, so that the user's
    // settings stay on disk for a repair and the next save can write a complete file.
    const QString base = m_filePath + QStringLiteral(".damaged-") + QDate::currentDate().toString(u"yyyyMMdd");
    QString target = base;
    for (int n = 2; QFileInfo(target).exists() || QFileInfo(target).isSymLink(); ++n) {
        // If every name is taken, m_keptAs stays empty, which keeps saving blocked.
        if (n > 999)
            return;
        target = base + QLatin1Char('-') + QString::number(n);
    }
    // Its name leaves the folder's hidden list first, or the new file would be hidden too.
    const int attributes = fileAttributes(m_filePath);
    const bool listedHidden = attributes >= 0 && (attributes & Attr::Hidden) &&
                              !QFileInfo(m_filePath).fileName().startsWith(QLatin1Char('.'));
    if (listedHidden && !setFileAttributes(m_filePath, Attr::Normal).ok())
        return;
    // The move never replaces an existing file. On failure, the Hidden mark cleared above is put
    // back.
    if (!renameNoReplace(m_filePath, target).ok()) {
        if (listedHidden)
            setFileAttributes(m_filePath, Attr::Hidden);
        return;
    }
    m_keptAs = target;
}

bool SettingsStore::SaveSettingInfo()
{
    if (m_filePath.isEmpty() || (!m_loadSucceeded && m_keptAs.isEmpty()))
        return false;
    return orvi::infofile::replaceFile(m_filePath, encode(m_entries));
}

bool saveSettingsNow(SettingsStore& store)
{
    // Repeats SaveSettingInfo's guard, so no message appears when a save is blocked on purpose.
    if (store.filePath().isEmpty() || (!store.loadSucceeded() && store.keptUnreadableAs().isEmpty()))
        return false;
    if (store.SaveSettingInfo())
        return true;
    QString text = QStringLiteral("設定を保存できませんでした。\r\n") + store.filePath();
    if (const QString reason = lastWriteFailure(); !reason.isEmpty())
        text += QStringLiteral("\r\n") + reason;
    msgBox(text, MsgButtons::OK, QStringLiteral("Zendravolist"), MsgIcon::Exclamation);
    return false;
}

// Marking the load as succeeded lifts the save block, so the empty list can be written.
void SettingsStore::clearAll()
{
    m_entries.clear();
    m_loadSucceeded = true;
}

} // namespace zv
