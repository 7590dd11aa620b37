#pragma once
// The program's five registry values (section "Settings": QSettings in INI form under
// the program's name) held as named state, the start counter file "StartupNo.afi", and
// the single-instance lock. frmMain owns one StartupValues; the shutdown writes it back.

#include <QDateTime>
#include <QLockFile>
#include <QString>

#include <memory>

class QSettings;

namespace zv {

struct StartupValues
{
    double FirstDate = 0; // date values (days since 1899-12-30)
    double NetVerifiedDate = 0;
    double NewVersionAnnounceDate = 0;
    QString NowVersion;
    QString BeforRunVersion;
    bool BeforRunVersionStored = false; // the registry held BeforRunVersion at start
    int MainLoadCount = 0;

    // The date every absent date value reads as: 11 May 2000.
    static double absentDate();

    // Reads the five values (absent or unreadable dates: 11 May 2000; NowVersion "";
    // BeforRunVersion "1.0.0"); a FirstDate still at 11 May 2000 becomes now and is
    // written at once.
    // now: the time a first start records as its first date.
    void readAtStart(QSettings& registry, const QDateTime& now = QDateTime::currentDateTime());
    // Writes the two dates, NowVersion and BeforRunVersion = the running version.
    void writeAtExit(QSettings& registry) const;
};

// The registry section of the program (INI file under the user's configuration folder).
std::unique_ptr<QSettings> openRegistry();
void deleteRegistrySection(QSettings& registry);

// An address the user set (VersionInfoAddress, HomePageAddress), trimmed; empty when unset.
// They are kept in the section "Addresses", which neither the start counter nor a reset of
// the settings clears; a value still in "Settings" counts until the counter moves it.
QString programAddress(QSettings& registry, const QString& name);

// Whether the bookshelves and album lists of the previous run are kept: after a run of this
// major.minor version, and when the registry lost its values but the start counter file
// `startedBefore` is there (only a real first start, or an upgrade, starts them afresh).
bool keepShelvesAtStart(const StartupValues& values, bool startedBefore);

// Counts this start in dataFolder/StartupNo.afi (hidden, 39 bytes: signature and a
// 32-bit count). When the file was missing, foreign or held 0, the registry section is
// rebuilt from the values read at start (the user's addresses are moved to their own
// section first). The file is written through a temporary
// file. False when it could not be written.
bool CountStartup(const QString& dataFolder, const StartupValues& values, QSettings& registry);
// The count in a StartupNo.afi's bytes (0 for a foreign or short file).
int32_t startupCountOf(const QByteArray& bytes);

// Makes a folder and the folders above it; empty on success, else the system's reason
// naming the part that failed (a file in the way, no permission...).
QString makeFolderPath(const QString& path);

// The messages of a start that cannot go on: the data folder cannot be made, or a
// start-up step failed on a folder (the program then ends).
QString dataFolderFailureText(const QString& folder, const QString& reason);
QString startStepFailureText(const QString& step, const QString& folder, const QString& reason);

// Holds the one-instance lock of the data folder for the process's life; acquire()
// fails at once when another instance holds it, without touching any other file, or when
// the data folder cannot be made (folderFailure() then gives the system's reason).
class SingleInstanceLock
{
public:
    explicit SingleInstanceLock(const QString& dataFolder);
    bool acquire();
    const QString& folderFailure() const { return m_folderFailure; }

private:
    QString m_dataFolder;
    QString m_folderFailure;
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace zv
