#pragma once
// PreviewChecks: the data of the pictures whose thumbnails came from their Exif previews,
// checked after the thumbnails are shown. A preview serves at once (the first screen never
// waits for a picture's decode); then each such picture is decoded, as its thumbnail would be,
// and compared with its preview, on at most half the cores, by workers of the lowest priority
// that start nothing while the user's work or a run of the control's workers goes on. A picture
// found damaged, or whose preview shows another picture, has its thumbnails made again from
// what decodes; they are written on the window thread, by the same write as every thumbnail,
// only while the album they were made for is open and on its card, and its record still asks
// for the thumbnails checked, and the handler is told.
//
// What is still to check is kept in the album's PreviewCheckRecord before the album's records
// naming those thumbnails are saved, and goes from it picture by picture as each is checked:
// a close, another open, a pulled card or a kill leave the rest to the album's next open,
// which takes it up (resume).
//
// Stopping is at once, and nothing ever waits for a worker: a stopped worker's finding is
// dropped, and the workers are threads nothing joins (zv::startDetached), which the program's
// end leaves behind. Window thread, but the workers.

#include "control/album/previewcheckrecord.h"
#include "control/base/controlstate.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

namespace orvi {

class PreviewChecks : public QObject
{
    Q_OBJECT

public:
    // A picture whose thumbnails were made again, and the note of its data.
    using Remade = std::function<void(int16_t PicNo, const QString& note)>;

    // state: the control's own, read and written on the window thread only.
    explicit PreviewChecks(ControlState& state, QObject* parent = nullptr);
    ~PreviewChecks() override;

    // Records and checks the named picture files of the album open now, beside any check still
    // running.
    void start(const QStringList& fileNames);
    // The same after an open: with them, the checks the album's record still holds.
    void resume(const QStringList& fileNames);
    // Stops every check; nothing of them is written afterwards but what they checked leaving
    // the record.
    void stop();
    // Checks not yet finished (started and not stopped).
    bool pending() const;
    void setRemadeHandler(Remade handler) { m_remade = std::move(handler); }

    // For tests of the program's end: each worker holds each picture this long before its
    // check, heedless of a stop, as a long decode of the lowest priority on a busy machine does.
    // Read from ZV_PREVIEW_CHECK_HOLD_MS at each start.
    static int holdMs();

private:
    struct Run;
    struct Found;
    void startRun(const PreviewCheckRecord& record, const QList<CheckedFile>& files);
    void deliver(const std::shared_ptr<Run>& run, int index, const Found& found);
    void writeChecked();

    ControlState& m_state;
    std::vector<std::shared_ptr<Run>> m_runs;
    Remade m_remade;
    QTimer m_writeChecked; // what was checked leaves the record a moment later, a few at a write
};

} // namespace orvi
