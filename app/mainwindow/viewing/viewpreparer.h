#pragma once
// ViewPreparer: loads the picture the viewer will most likely show next (the neighbour in
// the direction of travel) on a worker thread, so that the next step only has to draw it.
// One prepared picture is kept; a request for another key discards it. UI thread; the
// work itself runs loadForView, which may run on any thread.

#include "app/mainwindow/viewing/displaycopies.h"

#include <QSize>
#include <QString>

#include <future>
#include <memory>

namespace zv {

class ViewPreparer
{
public:
    ViewPreparer() = default;
    ~ViewPreparer();
    ViewPreparer(const ViewPreparer&) = delete;
    ViewPreparer& operator=(const ViewPreparer&) = delete;

    // Starts preparing (replacing any other prepared picture).
    void prepare(const DisplayCopyPlan& plan, const QString& sourcePath, QSize coverSize);
    // The picture for the key: the prepared one when it matches (waiting for it to be
    // finished), else loaded now.
    ViewPicture load(const DisplayCopyPlan& plan, const QString& sourcePath, QSize coverSize);
    // True when the key is being prepared or ready.
    bool holds(const DisplayCopyPlan& plan, const QString& sourcePath, QSize coverSize) const;
    // True when the prepared picture is finished (or nothing is being prepared).
    bool ready() const;
    void clear();

private:
    static QString keyOf(const DisplayCopyPlan& plan, const QString& sourcePath, QSize coverSize);
    QString m_key;
    std::future<ViewPicture> m_work;
};

} // namespace zv
