#pragma once
// The information files of the print and page makers: the signature, then the records.
// Both makers keep them in a work folder with a hidden information folder beside the
// pictures; neither file is read or written while either folder is missing.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvi {
class RecordWriter;
}

namespace zv {

struct MakerFolders
{
    QString WorkFolder;
    QString InfoFolder;
};

// The file's bytes after the signature; nothing when a folder or the file is missing, the
// signature is foreign, the file is larger than any of ours or cannot be read.
std::optional<QByteArray> ReadMakerFileBody(const MakerFolders& folders, const QString& path);

// Written whole under a temporary name and renamed into place, so that a write that fails
// midway (or a text that cannot be stored) leaves the previous file as it was. On failure
// *why (when given) says why, in words for the user.
bool WriteMakerFile(const MakerFolders& folders, const QString& path, const orvi::RecordWriter& body,
                    QString* why = nullptr);
// Asked when a maker's files could not be saved as its window closes: "<maker>の情報を保存
// できませんでした。" with the folder and why; true when the user closes without them (the
// default, No, keeps the window and its edits).
bool AskCloseWithoutSaving(const QString& maker, const QString& folder, const QString& why);
// Why the last failed WriteMakerFile of this thread failed, in the user's words.
QString LastMakerWriteFailure();

// A maker window's saves of its list and settings. A failed save is told at once with the
// system's reason, and only once while the same file keeps failing, so that a full disk does
// not bring a box at every page turn; the window keeps its edits and writes them again at
// its next save and at the close, where a failure asks before the window closes.
class MakerSaveReport
{
public:
    explicit MakerSaveReport(QString title);
    // Notes the result of one save of the file the user knows as what; returns ok.
    bool note(bool ok, const QString& what);
    // Notes a failed save whose reason was found on another thread.
    void noteFailure(const QString& what, const QString& why);
    // One box for the saves noted as failed since the last tell, naming them.
    void tell(bool closing = false);
    bool pending() const { return !m_failed.isEmpty(); }

private:
    QString m_title;
    QStringList m_failed; // failed since the last tell
    QStringList m_told;   // told, and not written since
    QString m_reason;
};

// One work file as it would be written now.
struct MakerFileWrite
{
    MakerFolders folders;
    QString path;
    QString what;          // the file as the user knows it, named when it cannot be written
    QByteArray body;       // after the signature
    QString refusal;       // why the body could not be made (a text the file cannot hold); body empty
    bool signature = true; // the body follows the information-file signature (else it holds it)
};
MakerFileWrite MakerFileWriteOf(const MakerFolders& folders, const QString& path, const QString& what,
                                const orvi::RecordWriter& body);
// Writes one (the signature, then the body) as WriteMakerFile does; false with why.
bool WriteMakerFileBytes(const MakerFileWrite& file, QString* why);

} // namespace zv
