#pragma once
// PreviewChecks: the data of the pictures whose thumbnails came from their Exif previews,
// checked after the thumbnails are shown. A preview serves at once (the first screen never
// waits for a picture's decode); then each such picture is decoded, as its thumbnail would be,
// on at most half the cores, by workers of the lowest priority that start nothing while the
// user's work or a run of the control's workers goes on. A picture found damaged has its thumbnails made again from
// what decodes; they are written on the window thread, by the same write as every thumbnail, only while the album they
// were made for is open and on its card, and its record still asks for the thumbnails checked, and the handler is told.
// Stopping is at once: the window never waits for a worker, and what a stopped check finds is dropped. Window thread,
// but the workers.

#include "control/base/controlstate.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QThreadPool>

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

    // Checks the named picture files of the album open now, beside any check still running.
    void start(const QStringList& fileNames);
    // Stops every check; nothing of them is written afterwards.
    void stop();
    // Checks not yet finished (started and not stopped).
    bool pending() const;
    void setRemadeHandler(Remade handler) { m_remade = std::move(handler); }

private:
    struct Run;
    struct Found;
    void deliver(const std::shared_ptr<Run>& run, const Found& found);

    ControlState& m_state;
    QThreadPool m_pool;
    std::vector<std::shared_ptr<Run>> m_runs;
    Remade m_remade;
};

} // namespace orvi
