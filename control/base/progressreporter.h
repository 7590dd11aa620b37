#pragma once
// ProgressReporter: the control's progress bar as the control's logic sees it, so that
// opening, synchronising and stock steps can show progress without knowing the widget.
// Values are percentages 0..100. UI thread only.

namespace orvi {

class ProgressReporter
{
public:
    virtual ~ProgressReporter() = default;
    virtual int progressValue() const = 0;
    virtual void setProgressValue(int value) = 0;
};

// For logic run without a control (tests, tools): remembers the value only.
class NullProgress : public ProgressReporter
{
public:
    int progressValue() const override { return m_value; }
    void setProgressValue(int value) override { m_value = value; }

private:
    int m_value = 0;
};

} // namespace orvi
