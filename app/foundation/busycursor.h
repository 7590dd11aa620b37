#pragma once
// The wait cursor of a long command: set(true) pushes the application's override
// cursor once, set(false) pops it once, however often either is called in a row, so
// nested commands that each report "busy" cannot leave the cursor stuck. A cursor
// still pushed when the owner goes away is popped then. UI thread only.

namespace zv {

class BusyCursor
{
public:
    BusyCursor() = default;
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

    void set(bool busy);
    bool isSet() const { return m_busy; }

private:
    bool m_busy = false;
};

} // namespace zv
