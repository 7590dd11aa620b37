/*
 * Keeps the program's start values in the INI registry section "Settings" and the user's addresses
 * in "Addresses". It also counts starts in a hidden StartupNo.afi file and makes the data folder
 * and its lock. readAtStart must run before CountStartup, because a missing, unreadable or zero
 * counter makes CountStartup remove the whole section and write it again from the values already
 * read. keepAddresses moves the addresses out before that removal. writeAtExit later records this
 * run's version, which keepShelvesAtStart compares on the next start.
 */
#include "app/foundation/startupvalues.h"

#include "app/foundation/versionnumbers.h"
#include "control/base/infofileaccess.h"
#include "control/base/pathhelpers.h"
#include "control/base/signature.h"
#include "platform/fs/regularfile.h"
#include "platform/text/datevalue.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <limits>

#include <sys/stat.h>

namespace zv {

namespace {

const QString kSection = QStringLiteral("Settings");
// The addresses the user may set live apart from the five start values, whose section the
// start counter rebuilds.
const QString kAddressSection = QStringLiteral("Addresses");
// These names are copied out by keepAddresses and read back by programAddress, so they must match
// in both places.
const char* const kAddressNames[] = {"VersionInfoAddress", "HomePageAddress"};

// Moves addresses still kept in the start values' section into their own section.
void keepAddresses(QSettings& registry)
{
    for (const char* name : kAddressNames) {
        const QString old = kSection + QLatin1Char('/') + QLatin1String(name);
        const QString kept = kAddressSection + QLatin1Char('/') + QLatin1String(name);
        // An address already in "Addresses" wins, so an old copy in "Settings" never overwrites
        // it; the old key is left for the section removal that follows.
        if (registry.contains(old) && !registry.contains(kept))
            registry.setValue(kept, registry.value(old));
    }
}

double readDate(QSettings& registry, const QString& name)
{
    const QVariant v = registry.value(kSection + QLatin1Char('/') + name);
    // A missing key and a text that does not parse both come back as absentDate, so callers have
    // only one case to test.
    if (!v.isValid())
        return StartupValues::absentDate();
    // An unreadable date counts as absent.
    return parseDateValueText(v.toString()).value_or(StartupValues::absentDate());
}

void writeValue(QSettings& registry, const QString& name, const QString& text)
{
    registry.setValue(kSection + QLatin1Char('/') + name, text);
}

QString dateText(double value)
{
    return dateValueText(value);
}

} // namespace

double StartupValues::absentDate()
{
    // The fixed date with time 0; readAtStart compares with it exactly, so a stored date equal to
    // it also counts as absent.
    return joinDateValue(QDate(2000, 5, 11), 0);
}

void StartupValues::readAtStart(QSettings& registry, const QDateTime& now)
{
    FirstDate = readDate(registry, QStringLiteral("FirstDate"));
    NetVerifiedDate = readDate(registry, QStringLiteral("NetVerifiedDate"));
    NewVersionAnnounceDate = readDate(registry, QStringLiteral("NewVersionAnnounceDate"));
    // A first start, or a lost FirstDate, records now and syncs at once, so the date stays even if
    // the program ends before writeAtExit.
    if (FirstDate == absentDate()) {
        FirstDate = dateValueFromDateTime(now);
        writeValue(registry, QStringLiteral("FirstDate"), dateText(FirstDate));
        registry.sync();
    }
    NowVersion = registry.value(kSection + QStringLiteral("/NowVersion"), QString()).toString();
    // The flag is needed because the value read below falls back to "1.0.0" and cannot show by
    // itself whether the key existed.
    BeforRunVersionStored = registry.contains(kSection + QStringLiteral("/BeforRunVersion"));
    BeforRunVersion = registry.value(kSection + QStringLiteral("/BeforRunVersion"), QStringLiteral("1.0.0")).toString();
}

// FirstDate is not written here; it is written only at a first start or when CountStartup rebuilds
// the section.
void StartupValues::writeAtExit(QSettings& registry) const
{
    writeValue(registry, QStringLiteral("NetVerifiedDate"), dateText(NetVerifiedDate));
    writeValue(registry, QStringLiteral("NewVersionAnnounceDate"), dateText(NewVersionAnnounceDate));
    writeValue(registry, QStringLiteral("NowVersion"), NowVersion);
    // The running version becomes the previous run's version for the next start, where
    // keepShelvesAtStart compares it.
    writeValue(registry, QStringLiteral("BeforRunVersion"), QString::fromLatin1(kRunningVersion));
    registry.sync();
}

std::unique_ptr<QSettings> openRegistry()
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // The caller owns the returned object; the file sits in the user's generic configuration
    // folder, in INI form.
    return std::make_unique<QSettings>(config + QStringLiteral("/VELMORAN/Zendravolist.conf"), QSettings::IniFormat);
}

QString programAddress(QSettings& registry, const QString& name)
{
    const QVariant kept = registry.value(kAddressSection + QLatin1Char('/') + name);
    // Once "Addresses" holds the name, its value is used even if empty; "Settings" is read only
    // when the name is absent there.
    if (kept.isValid())
        return kept.toString().trimmed();
    return registry.value(kSection + QLatin1Char('/') + name).toString().trimmed();
}

bool keepShelvesAtStart(const StartupValues& values, bool startedBefore)
{
    // Only major and minor are compared, without regard to case, so a change in any later part
    // keeps the shelves.
    if (GetMajorMinorVersion(values.BeforRunVersion)
            .compare(GetMajorMinorVersion(QString::fromLatin1(kRunningVersion)), Qt::CaseInsensitive) == 0)
        return true;
    // No version in the registry while the start counter is there: the registry file was
    // lost, not the data folder; this is no first start.
    return !values.BeforRunVersionStored && startedBefore;
}

void deleteRegistrySection(QSettings& registry)
{
    // Removes only the "Settings" group; "Addresses" stays.
    registry.remove(kSection);
    registry.sync();
}

int32_t startupCountOf(const QByteArray& bytes)
{
    // A file too short to hold the signature and a 4-byte count reads as 0, the same as a missing
    // counter.
    if (bytes.size() < orvi::kSignatureLength + 4)
        return 0;
    if (!orvi::signatureMatches(QString::fromLatin1(bytes.left(orvi::kSignatureLength))))
        return 0;
    // The count is stored little-endian right after the signature.
    return qFromLittleEndian<int32_t>(bytes.constData() + orvi::kSignatureLength);
}

bool CountStartup(const QString& dataFolder, const StartupValues& values, QSettings& registry)
{
    const QString path = orvi::childPath(dataFolder, QStringLiteral("StartupNo.afi"));
    int32_t count = 0;
    // The file is made hidden below, so the look-up uses the mask for hidden files.
    if (!orvi::SafeDir(path, orvi::kMaskHiddenFiles).isEmpty()) {
        QFile file(path);
        if (openRegularFile(file))
            count = startupCountOf(file.read(orvi::kSignatureLength + 4));
    }
    // A count of 0 covers a missing, unopenable, short or foreign file as well as a stored 0.
    if (count == 0) {
        keepAddresses(registry);
        deleteRegistrySection(registry);
        writeValue(registry, QStringLiteral("FirstDate"), dateText(values.FirstDate));
        writeValue(registry, QStringLiteral("NetVerifiedDate"), dateText(values.NetVerifiedDate));
        writeValue(registry, QStringLiteral("NewVersionAnnounceDate"), dateText(values.NewVersionAnnounceDate));
        writeValue(registry, QStringLiteral("NowVersion"), values.NowVersion);
        writeValue(registry, QStringLiteral("BeforRunVersion"), QString::fromLatin1(kRunningVersion));
        registry.sync();
    }
    // The count only tells a first start from the others; it never wraps back to 0. A
    // negative count (a damaged file, or one that wrapped) is no first start either: counting
    // up from it would reach 0, so it starts again from 1.
    if (count < 0)
        count = 1;
    else if (count < std::numeric_limits<int32_t>::max())
        ++count;
    // The new file is the signature followed by the count; the resize makes room for the 4 bytes
    // after it.
    QByteArray bytes = orvi::signatureBytes();
    bytes.resize(orvi::kSignatureLength + 4);
    qToLittleEndian<int32_t>(count, bytes.data() + orvi::kSignatureLength);
    // A file that was written but could not be made hidden also reports false.
    if (!orvi::infofile::replaceFile(path, bytes))
        return false;
    return orvi::infofile::makeHiddenOnly(path);
}

QString makeFolderPath(const QString& path)
{
    // An empty path fails with the "no such file" text rather than making anything.
    if (path.isEmpty())
        return QString::fromLocal8Bit(std::strerror(ENOENT));
    const QStringList parts = QDir::cleanPath(path).split(QLatin1Char('/'));
    QString sofar = path.startsWith(QLatin1Char('/')) ? QStringLiteral("/") : QString();
    for (const QString& part : parts) {
        if (part.isEmpty())
            continue;
        // Builds each prefix in turn, for example "/a/b" gives "/a" then "/a/b"; after the root
        // "/" no second slash is added.
        sofar = sofar.isEmpty() || sofar.endsWith(QLatin1Char('/')) ? sofar + part : sofar + QLatin1Char('/') + part;
        const QByteArray native = QFile::encodeName(sofar);
        struct stat st = {};
        // An existing prefix is accepted only if it is a folder; a file in the way stops the walk
        // and names that prefix.
        if (::stat(native.constData(), &st) == 0) {
            if (!S_ISDIR(st.st_mode))
                return QString::fromLocal8Bit(std::strerror(ENOTDIR)) + QStringLiteral(" (") + sofar + QLatin1Char(')');
            continue;
        }
        // EEXIST is passed over, so a folder made by another process between the stat and the
        // mkdir is not an error.
        if (::mkdir(native.constData(), 0777) != 0 && errno != EEXIST)
            return QString::fromLocal8Bit(std::strerror(errno)) + QStringLiteral(" (") + sofar + QLatin1Char(')');
    }
    return QString();
}

QString dataFolderFailureText(const QString& folder, const QString& reason)
{
    // The two-argument arg fills both places in one pass, so a "%1" inside the folder name is not
    // replaced again.
    return QStringLiteral("データフォルダ「%1」を作れないため、Zendravolist を起動できません。\r\n理由: %2")
        .arg(folder, reason);
}

QString startStepFailureText(const QString& step, const QString& folder, const QString& reason)
{
    return QStringLiteral("起動の手順「%1」を実行できないため、Zendravolist を終了します。\r\nフォルダ: %2\r\n理由: %3")
        .arg(step, folder, reason);
}

SingleInstanceLock::SingleInstanceLock(const QString& dataFolder) : m_dataFolder(dataFolder) {}

bool SingleInstanceLock::acquire()
{
    // The folder is made before the lock, since the lock file lives inside it; on failure no lock
    // is held.
    m_folderFailure = makeFolderPath(m_dataFolder);
    if (!m_folderFailure.isEmpty())
        return false;
    m_lock = std::make_unique<QLockFile>(orvi::childPath(m_dataFolder, QStringLiteral(".zendravolist.lock")));
    m_lock->setStaleLockTime(0); // a lock whose process is gone is taken over
    // A wait of 0 returns at once, so a second instance fails without blocking; the lock is held
    // as long as this object lives.
    return m_lock->tryLock(0);
}

} // namespace zv
