#pragma once
// VolumeRelabel: changes a removable medium's volume label together with the stock rows
// that identify its albums (ChangeVolumeName). It refuses, listing the albums, when an
// album's stock information no longer matches its folder or the album could no longer be
// identified after the change. The medium is relabelled first; rows and the open album's
// state take the new label only when that succeeded. The table is not saved here.
// UI thread only; notices go through the prompt service.

#include "control/base/controlstate.h"

#include <QList>
#include <QString>

namespace zv {
struct DriveInfo;
}

namespace orvi {

class FileSystemObject;

class VolumeRelabel
{
public:
    explicit VolumeRelabel(ControlState& state) : m_state(state) {}

    // True when the label was changed.
    bool ChangeVolumeName(const QString& PathName, const QString& New_VolumeName);

    // One refused album of the notice: its folder name, marked when it could not be
    // identified after the change.
    struct Refused
    {
        QString folderName;
        bool nonStockOpen = false;
    };
    // The text of the refusal notice.
    static QString refusalText(const QList<Refused>& refused);

private:
    // The rows of albums on the drive: those whose label follows the change, and those
    // that refuse it (their information does not match the folder, or the album could not
    // be found again without a label).
    void sortRows(const FileSystemObject& fso, const zv::DriveInfo& drive, const QString& driveName,
                  const QString& New_VolumeName, QList<int>& change, QList<Refused>& refused);

    ControlState& m_state;
};

} // namespace orvi
