#pragma once
// The Up and Back buttons of the folder and file dialogs: entry 0 is the folder from
// which the user first went up, entry depth the folder open now. A folder change made
// by anything else than these buttons empties the list.

#include <QString>

#include <optional>

namespace zv {

class BackList
{
public:
    static constexpr int kSize = 20;

    void clear() { m_depth = 0; }
    int depth() const { return m_depth; }
    bool canGoBack() const { return m_depth > 0; }

    // The parent to go to from the current folder, or nothing (at the root). More than
    // nineteen steps up forget the oldest one.
    std::optional<QString> up(const QString& current);
    // The folder to go back to, or nothing at depth 0.
    std::optional<QString> back();

    // The parent of a folder path: the text before its last "/", "/" for a folder just
    // under the root; nothing for a path without "/".
    static std::optional<QString> parentOf(const QString& folder);

private:
    QString m_entries[kSize];
    int m_depth = 0;
};

} // namespace zv
