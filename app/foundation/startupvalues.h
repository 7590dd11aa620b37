#pragma once
// The program's five registry values (section "Settings": QSettings in INI form under
// the program's name) held as named state, the start counter file "StartupNo.afi", and
// the single-instance lock. frmMain owns one StartupValues; the shutdown writes it back.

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
    int MainLoadCount = 0;

    // The date every absent date value reads as: 11 May 2000.
    static double absentDate();

    // Reads the five values (absent or unreadable dates: 11 May 2000; NowVersion "";
    // BeforRunVersion "1.0.0"); a FirstDate still at 11 May 2000 becomes now and is
    // written at once.
    void readAtStart(QSettings& registry);
    // Writes the two dates, NowVersion and BeforRunVersion = the running version.
    void writeAtExit(QSettings& registry) const;
};

// The registry section of the program (INI file under the user's configuration folder).
std::unique_ptr<QSettings> openRegistry();
void deleteRegistrySection(QSettings& registry);

// Counts this start in dataFolder/StartupNo.afi (hidden, 39 bytes: signature and a
// 32-bit count). When the file was missing, foreign or held 0, the registry section is
// rebuilt from the values read at start. The file is written through a temporary
// file. False when it could not be written.
bool CountStartup(const QString& dataFolder, const StartupValues& values, QSettings& registry);
// The count in a StartupNo.afi's bytes (0 for a foreign or short file).
int32_t startupCountOf(const QByteArray& bytes);

// Holds the one-instance lock of the data folder for the process's life; acquire()
// fails at once when another instance holds it, without touching any other file.
class SingleInstanceLock
{
public:
    explicit SingleInstanceLock(const QString& dataFolder);
    bool acquire();

private:
    QString m_dataFolder;
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace zv
