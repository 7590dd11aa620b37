#pragma once
// ProgressShare: the control's bar through a part of a long run that has no values of its own
// to show, such as an album folder of thousands of pictures listed, or their headers read and
// counted: the bar fills its share as the work is done, so that it never stands still for the
// length of such a part. While a share lives on a thread, the work done on that thread moves
// it: each entry a folder listing reads from the disk, and each file a run of reads
// (ParallelJobs::runReads) finishes. It moves the bar only forward, and only when the whole
// percentage changes; the values a run sets itself are left as they are.

#include "platform/fs/dirlookup.h"

#include <QString>

#include <functional>

namespace orvi {

class ProgressShare
{
public:
    // show sets the bar's value. The bar goes from `from` to `to` as the `expected` units of
    // work are done; nothing is shown when none is expected.
    ProgressShare(std::function<void(int)> show, int from, int to, qint64 expected);
    ~ProgressShare();
    ProgressShare(const ProgressShare&) = delete;
    ProgressShare& operator=(const ProgressShare&) = delete;

    // Units of work done on this thread, told to the innermost share living on it.
    static void workDone(qint64 units);

    // The entries a listing of the folder reads, counted from their names alone: the work
    // expected of the listing (0 when the folder cannot be read).
    static qint64 entriesOf(const QString& folder);

private:
    void add(qint64 units);

    std::function<void(int)> m_show;
    int m_from;
    int m_to;
    qint64 m_expected;
    qint64 m_done = 0;
    int m_shown;
    ProgressShare* m_outer;
    zv::ListingProgress m_listing;
};

} // namespace orvi
