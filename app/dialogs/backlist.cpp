/*
 * Keeps a stack of folders: up pushes and returns the parent, and back steps down to the previous
 * entry and returns it.
 */
#include "app/dialogs/backlist.h"

namespace zv {

std::optional<QString> BackList::parentOf(const QString& folder)
{
    const qsizetype slash = folder.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return std::nullopt;
    return slash == 0 ? QStringLiteral("/") : folder.left(slash);
}

std::optional<QString> BackList::up(const QString& current)
{
    if (m_depth == 0)
        m_entries[0] = current;
    const auto parent = parentOf(current);
    // At "/" the parent is "/" itself, which equals the entry at the current depth, so up stops
    // there.
    if (!parent || *parent == m_entries[m_depth])
        return std::nullopt;
    // A full list drops entry 0 and shifts the rest down one.
    if (m_depth == kSize - 1) {
        for (int i = 0; i < kSize - 1; ++i)
            m_entries[i] = m_entries[i + 1];
        --m_depth;
    }
    ++m_depth;
    m_entries[m_depth] = *parent;
    return parent;
}

std::optional<QString> BackList::back()
{
    if (m_depth <= 0)
        return std::nullopt;
    --m_depth;
    return m_entries[m_depth];
}

} // namespace zv
