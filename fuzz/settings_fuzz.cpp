// Feeds arbitrary bytes to the settings file's reader (SettingInfo.afi) and checks the round
// trip: the entries read are written, read back as what was read, and written again to the
// same bytes; a file that does not read, loaded by the store, stays on disk with its bytes.
#include "app/foundation/settingsstore.h"
#include "control/base/recordwriter.h"
#include "fuzz/roundtrip.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

using namespace zv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto read = SettingsStore::decode(bytes);
    if (read) {
        const QByteArray written = SettingsStore::encode(*read);
        const auto again = SettingsStore::decode(written);
        if (!again || SettingsStore::encode(*again) != written)
            __builtin_trap();
        // An entry whose key or text CP932 cannot hold (a damaged byte) is left out by design:
        // the store keeps no bytes it read. Every other entry reads back as it was read.
        qsizetype next = 0;
        for (const SettingEntry& entry : *read) {
            orvi::RecordWriter one;
            one.writeText(entry.Key);
            one.writeVariant(entry.Value);
            if (!one.ok())
                continue;
            if (next >= again->size() || (*again)[next].Key != entry.Key ||
                !fuzz::sameVariant((*again)[next].Value, entry.Value))
                __builtin_trap();
            ++next;
        }
        if (next != again->size())
            __builtin_trap();
        return 0;
    }
    // A refused file is kept aside with its bytes before anything is saved over its name;
    // where it could not be kept aside, the store never saves over it.
    static QTemporaryDir dir;
    if (!dir.isValid())
        return 0;
    const QString path = dir.path() + QStringLiteral("/SettingInfo.afi");
    QFile::remove(path);
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
            return 0;
    }
    SettingsStore store(path);
    store.LoadSettingInfo();
    store.SetSettingValue(QStringLiteral("Key"), 1);
    if (store.loadSucceeded())
        return 0;
    const QString keptAs = store.keptUnreadableAs();
    if (keptAs.isEmpty()) {
        if (store.SaveSettingInfo())
            __builtin_trap();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly) || f.readAll() != bytes)
            __builtin_trap();
        return 0;
    }
    QFile kept(keptAs);
    if (!kept.open(QIODevice::ReadOnly) || kept.readAll() != bytes)
        __builtin_trap();
    kept.close();
    QFile::remove(keptAs);
    return 0;
}
