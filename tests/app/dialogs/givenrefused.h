#pragma once
// A text given to an edit box the three ways a user gives one, each with a character CP932
// cannot hold in it: typed key by key ("Genève à"), pasted with Ctrl+V ("🎉 midi") and
// committed by an input method ("é!"). A box that takes typed text as the program does holds
// kGivenKept afterwards, its note naming "é", and no message box has been asked for.

#include "tests/app/dialogs/dialogtest.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

namespace zv::test {

inline const QString kGivenKept = QStringLiteral("Genve  midi!");
inline const QString kGivenLastLeftOut = QStringLiteral("「\u00e9」");

inline void giveWithRefusedCharacters(QWidget* box)
{
    typeInto(box, QStringLiteral("Gen\u00e8ve \u00e0"));
    QApplication::clipboard()->setText(QStringLiteral("🎉 midi"));
    QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    QApplication::sendEvent(box, &paste);
    QKeyEvent pasted(QEvent::KeyRelease, Qt::Key_V, Qt::ControlModifier);
    QApplication::sendEvent(box, &pasted);
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("\u00e9!"));
    QApplication::sendEvent(box, &commit);
}

} // namespace zv::test
