#pragma once
// The information files of the print and page makers: the signature, then the records.
// Both makers keep them in a work folder with a hidden information folder beside the
// pictures; neither file is read or written while either folder is missing.

#include <QByteArray>
#include <QString>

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

} // namespace zv
