#pragma once
// Enter in a text box of a window ends the typing there: the box takes its value (its
// returnPressed and editingFinished run as always) and no button of the window is pressed,
// whichever button Qt would otherwise take as the window's default.

class QWidget;

namespace zv {

// Makes no push button of the window a default button, now or when added later, and keeps
// Enter and Return typed in a one-line text box, spin box or editable list from reaching the
// window's default-button handling.
void KeepEnterInTextBoxes(QWidget* window);

} // namespace zv
