#pragma once
// ScannerCommand: the File menu's "スキャナー使用写真追加" (and its tool-bar button): one
// image from the chosen scanner is named by the user, saved as a JPEG file in the open
// album's folder (large scans carry a stamp) and registered at the end of the album. A
// picture of the same name is replaced only after a question, and only once the new file
// is written. UI thread.

#include <QImage>
#include <QString>

#include <functional>

class QWidget;

namespace orvi {
class IORVI;
}

namespace zv {

class PictureCommandsHost;
class ScannerService;
struct MainSettings;
struct OpenAlbumState;
struct ShellState;

class ScannerCommand
{
public:
    // The naming dialog: the name typed for a file in folder (which cannot be changed);
    // empty when cancelled.
    using NameChooser = std::function<QString(const QString& folder)>;

    ScannerCommand(orvi::IORVI& orvi, OpenAlbumState& album, ShellState& shell, MainSettings& settings,
                   PictureCommandsHost& host, NameChooser chooseName, QWidget* owner)
        : m_orvi(orvi), m_album(album), m_shell(shell), m_settings(settings), m_host(host),
          m_chooseName(std::move(chooseName)), m_owner(owner)
    {
    }

    void mnuFileScanner_Click();

    // The JPEG bytes of a scan as it is saved: best quality, with a stamp when it is large.
    static QByteArray scannedJpeg(const QImage& image);

private:
    bool acquire(ScannerService& scanner, QImage& image);
    // The chosen path and the picture it replaces (-1: none); an empty path when cancelled.
    QString chooseTarget(int& replaced);
    bool savePicture(const QImage& image, const QString& target, int replaced);
    void quietEnd();

    orvi::IORVI& m_orvi;
    OpenAlbumState& m_album;
    ShellState& m_shell;
    MainSettings& m_settings;
    PictureCommandsHost& m_host;
    NameChooser m_chooseName;
    QWidget* m_owner;
};

} // namespace zv
