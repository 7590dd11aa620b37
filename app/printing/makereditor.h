#pragma once
// The in-place editor of the makers' grids: commits on Enter, on losing the focus and on a
// double click. UI thread.

#include <QObject>

#include <functional>

namespace zv {

class MakerEditorFilter : public QObject
{
public:
    MakerEditorFilter(QObject* parent, std::function<void()> commit, bool commitOnFocusOut = true)
        : QObject(parent), m_commit(std::move(commit)), m_focusOut(commitOnFocusOut)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> m_commit;
    bool m_focusOut;
};

} // namespace zv
