#pragma once
// The size question of the resized-album command: the user types a size number of the
// table or a width and a height, and confirms the box; No asks again, Cancel gives up.
// The entry last accepted is offered at the next question for as long as the main
// window lives (m_LastResizeEntry, owned by the caller). Boxes go through the prompt
// service. UI thread only.

#include <QSize>
#include <QString>

namespace zv {

class ResizeSizeChoice
{
public:
    enum class Result { Confirmed, Cancelled, Failed };

    explicit ResizeSizeChoice(QString& lastEntry) : m_LastResizeEntry(lastEntry) {}

    // Confirmed sets box; Failed: a typed width or height beyond 16 bits, which ends the
    // whole command through its failure message.
    Result run(QSize& box);

private:
    QString& m_LastResizeEntry;
};

} // namespace zv
