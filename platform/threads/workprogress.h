#pragma once
// The progress of one long piece of work run beside the window (a huge picture decoded,
// corrected and written), as a counter its steps fill as they go and the window's bar reads.
// The steps do not know the counter: the work opens a ProgressStep on its thread and divides
// it into parts (decode, correction, encode), each a span of the one below; the loops deep
// inside (a decoder's rows, a correction's rows, an encoder's rows) tell reportRows how far
// they are, which moves the counter within the innermost span open on their thread. Loops
// run where no step is open report nothing, at the cost of one test.

#include <QtGlobal>

#include <atomic>

namespace zv {

// The counter: 0..kWorkProgressEnd, only rising. Read from any thread.
constexpr int kWorkProgressEnd = 1000;

class WorkProgress
{
public:
    int value() const { return m_value.load(std::memory_order_relaxed); }
    // Raises the counter to value (never lowers it).
    void reach(int value);
    void reset() { m_value.store(0, std::memory_order_relaxed); }

private:
    std::atomic<int> m_value{0};
};

// A span of the work on this thread. The outermost one fills the whole counter; a nested one
// is the part from..to (fractions 0..1) of the span it is opened in, and does nothing where
// none is open. At its end the counter stands at its span's end.
class ProgressStep
{
public:
    explicit ProgressStep(WorkProgress& progress);
    ProgressStep(double from, double to);
    ~ProgressStep();
    ProgressStep(const ProgressStep&) = delete;
    ProgressStep& operator=(const ProgressStep&) = delete;

private:
    friend void reportRows(qint64 done, qint64 total);
    void reach(double fraction) const;

    WorkProgress* m_progress = nullptr;
    double m_from = 0; // of the whole counter
    double m_to = 1;
    ProgressStep* m_outer = nullptr;
    bool m_open = false;
};

// done of total rows (or other units) of the innermost step open on this thread are made.
void reportRows(qint64 done, qint64 total);

} // namespace zv
