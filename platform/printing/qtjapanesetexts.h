#pragma once
// Qt's own dialogs (colour, font, printer) in the program's language: the Japanese
// translations of Qt that the system installs, and the few texts of the printer dialogs
// that they leave in English.

class QCoreApplication;

namespace zv {

// Installs both on the application (they live as long as it). False when the system's
// translations could not be loaded; the texts filled in here are installed all the same.
bool installQtJapaneseTexts(QCoreApplication& app);

} // namespace zv
