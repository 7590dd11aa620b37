#pragma once
// Helpers for driving modal dialogs offscreen: run an action once the dialog's own
// event loop runs, find controls by their names.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace zv::test {

// Runs action as soon as the modal loop of exec() is running, then returns what
// exec() returned. The action must close the dialog (a click on a button, close()).
inline int execWith(QDialog& dialog, std::function<void()> action)
{
    QTimer::singleShot(0, &dialog, [&dialog, action] {
        action();
        // A dialog the action left open would block the test for ever.
        if (dialog.isVisible()) {
            ADD_FAILURE() << "the dialog is still open after the action";
            dialog.done(QDialog::Rejected);
        }
    });
    return dialog.exec();
}

template <typename T> T* child(QWidget& parent, const char* name)
{
    return parent.findChild<T*>(QString::fromLatin1(name));
}

} // namespace zv::test

namespace zv::test {

// A control of a control array, named as "Command1(0)".
template <typename T> T* child(QWidget& parent, const char* name, int index)
{
    return parent.findChild<T*>(QStringLiteral("%1(%2)").arg(QString::fromLatin1(name)).arg(index));
}

} // namespace zv::test
