#pragma once
// Helpers for driving modal dialogs offscreen: run an action once the dialog's own
// event loop runs, find controls by their names.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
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

// Types text as key presses carrying it, one character (a whole surrogate pair) each, as an
// input method gives them (QTest's key clicks take only ASCII).
inline void typeInto(QWidget* w, const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size();
        const QString one = text.mid(i, pair ? 2 : 1);
        i += one.size() - 1;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, one);
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, one);
        QApplication::sendEvent(w, &release);
    }
}

// A control of a control array, named as "Command1(0)".
template <typename T> T* child(QWidget& parent, const char* name, int index)
{
    return parent.findChild<T*>(QStringLiteral("%1(%2)").arg(QString::fromLatin1(name)).arg(index));
}

} // namespace zv::test
