#pragma once
// AlbInfoBtoACommand: the Tools menu's conversion of stock-kept album information back
// into the album folders (mnuAlbInfoBtoAconvert). The user picks a root folder; after the
// checks (no album open, the documents folder for a user with limited rights, a writable
// drive) and a confirmation, the control moves the information of every album below the
// root out of its stock folder, with its progress bar over status panel 2. UI thread.

#include "app/mainwindow/commands/pictureedithost.h"

#include <QString>

#include <functional>

namespace zv {

class AlbInfoBtoACommand
{
public:
    struct Setup
    {
        // The folder dialog (no new folders) with the caption, starting at its default.
        std::function<QString(const QString& caption)> chooseFolder;
        // Shows (true) or hides the control's progress over status panel 2.
        std::function<void(bool shown)> showProgress;
        std::function<bool()> statusBarVisible;
        std::function<void(const QString& text)> setPanel1;
        bool LimitedRightsUser = false;
        QString MyDocumentsPath;
    };

    AlbInfoBtoACommand(PictureEditContext& context, Setup setup) : m_ctx(context), m_setup(std::move(setup)) {}

    void mnuAlbInfoBtoAconvert_Click();

    // True when the root is the documents folder or lies below it.
    static bool insideDocuments(const QString& root, const QString& documents);

private:
    PictureEditContext& m_ctx;
    Setup m_setup;
};

} // namespace zv
