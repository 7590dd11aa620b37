#pragma once
// ViewPreparer: loads the picture the viewer will most likely show next (the neighbour in
// the direction of travel) on a job thread, so that the next step only has to draw it.
// One prepared picture is kept; a request for another key drops it (a decode still running
// runs out and its result is dropped: the window never waits for it). The picture to show
// now is loaded beside the window as well: the window paints and answers meanwhile, the
// picture shown before staying on view. UI thread; the work itself runs loadForView, which
// may run on any thread.

#include "app/mainwindow/viewing/displaycopies.h"

#include <QSize>
#include <QString>

#include <functional>
#include <memory>

namespace zv {

// Runs load on a thread of the jobs while the window thread goes on painting and answering
// (user input is held back by the wait): a huge picture's decode never stops the window.
// An empty picture when the program ends before it ran.
ViewPicture loadBesideWindow(const std::function<ViewPicture()>& load);

class ViewPreparer
{
public:
    ViewPreparer() = default;
    ~ViewPreparer();
    ViewPreparer(const ViewPreparer&) = delete;
    ViewPreparer& operator=(const ViewPreparer&) = delete;

    // Starts preparing (replacing any other prepared picture).
    void prepare(const DisplayCopyPlan& plan, const QString& sourcePath, QSize coverSize);
    // The picture for the key: the prepared one when it matches (waited for beside the
    // window), else loaded now beside the window.
    ViewPicture load(const DisplayCopyPlan& plan, const QString& sourcePath, QSize coverSize);
    // True when the key is being prepared or ready.
    bool holds(const DisplayCopyPlan& plan, const QString& sourcePath, QSize coverSize) const;
    // True when the prepared picture is finished (or nothing is being prepared).
    bool ready() const;
    // Drops the prepared picture without waiting for it.
    void clear();

    struct Slot;

private:
    static QString keyOf(const DisplayCopyPlan& plan, const QString& sourcePath, QSize coverSize);
    QString m_key;
    std::shared_ptr<Slot> m_work;
};

} // namespace zv
