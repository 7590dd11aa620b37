#pragma once
// The Edit menu's keystone correction (mnuEditTrapezoid): hands a work picture of the
// focus picture, reduced to the screen where it is larger in both directions, to
// frmMakeTrapeComp and enters the file the window wrote into album information: in the
// open album right after the focus picture with its title, comment and date; in another
// album as its last picture; in a plain folder as new information holding that picture
// alone (its Exif date written too). Information that exists but cannot be read is left
// as it is. The corners and aspect divisors are kept here for the program's run.
// UI thread.

#include "app/mainwindow/commands/pictureedithost.h"
#include "app/picturetools/trapezoid/frmMakeTrapeComp.h"

#include <functional>

class QWidget;

namespace zv {

class PictureEditingCommands;
class SettingsStore;

class TrapezoidCommand
{
public:
    struct Setup
    {
        QString stockRootFolder;
        PictureTypes types;
        SettingsStore* settings = nullptr;
        QWidget* parent = nullptr;
        // The picture's work copy and its scale (the picture editing commands' reduction).
        std::function<bool(const QString& path, StdPicture& picture, double& factor)> loadWorkPicture;
        // Cancels a pending move within the album (the marked picture and the paste item).
        std::function<void()> cancelCut;
        // The main window's caption after the album's picture count changed.
        std::function<void()> updateCaption;
        // The folder tree node of a folder that received information.
        std::function<void(const QString& folder)> folderChanged;
    };
    // The window; the default shows frmMakeTrapeComp modally. Returns TrapeResultFile.
    using Dialog = std::function<QString(const TrapeInput&, TrapeShared&)>;

    TrapezoidCommand(PictureEditContext& context, Setup setup, Dialog dialog = {});

    void mnuEditTrapezoid_Click();

    Setup& setup() { return m_setup; }
    TrapeShared& shared() { return m_shared; }

private:
    // The window's input for the picture, its working copy loaded; false (the message shown,
    // the busy pointer gone) when the picture cannot be read.
    bool prepareInput(int focus, TrapeInput& input);
    void enterIntoOpenAlbum(const QString& result, const orvi::PictureInfo& focus, int focusNo);

    PictureEditContext& m_ctx;
    Setup m_setup;
    Dialog m_dialog;
    TrapeShared m_shared;
};

} // namespace zv
