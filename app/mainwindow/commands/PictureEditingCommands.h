#pragma once
// The Edit menu's picture editing commands: rotation and mirroring (mnuEditRotation),
// image-quality correction (mnuEditCompen), trimmed copies (mnuAlbumTrimming) and reduced
// copies (mnuEditShrink). Rotation and correction store the dialog's values in each
// picture's record through the control's CompenSation (the picture file is never
// changed); the copies are recorded where they were written: in the open album right
// after their source, in another album's information, or in a new information file of a
// plain folder. The dialogs are shown through replaceable functions (tests answer them).
// UI thread.

#include "app/foundation/pathhelpers.h"
#include "app/mainwindow/commands/pictureedithost.h"
#include "app/picturetools/editing/editingvalues.h"

#include <QSize>

#include <functional>

class QWidget;

namespace zv {

class SettingsStore;

class PictureEditingCommands
{
public:
    struct Dialogs
    {
        std::function<RotationValues(const PictureEditInput&)> rotation;
        std::function<CompenValues(const PictureEditInput&)> compen;
        std::function<QString(const TrimInput&, TrimKept&)> trimming;
        std::function<ShrinkResult(const ShrinkInput&)> shrink;
        // The folder tree after copies went into a folder (the folder may be new or now an album).
        std::function<void(const QString& folder)> folderChanged;
    };
    struct Setup
    {
        QString stockRootFolder;
        PictureTypes types;
        SettingsStore* settings = nullptr;
        QWidget* parent = nullptr;
        // The screen's size in pixels; the work picture is reduced to cover it.
        std::function<QSize()> screenPixels;
        // Free bytes on the drive of a path (the failure ending's warning).
        std::function<double(const QString&)> freeSpace;
        // The main window's caption after the album's picture count changed.
        std::function<void()> updateCaption;
        // Cancels a pending move within the album (the marked picture and the paste item).
        std::function<void()> cancelCut;
    };

    PictureEditingCommands(PictureEditContext& context, Setup setup, Dialogs dialogs = {});

    void mnuEditRotation_Click();
    void mnuEditCompen_Click();
    void mnuAlbumTrimming_Click();
    void mnuEditShrink_Click();

    Setup& setup() { return m_setup; }
    Dialogs& dialogs() { return m_dialogs; }
    // LoadWorkPicture: the picture reduced to the screen where needed; false when it cannot
    // be read. factor: full width over the work picture's width.
    bool LoadWorkPicture(const QString& path, StdPicture& picture, double& factor) const;

private:
    enum class Edit { Rotation, Compen };
    void runEdit(Edit edit);
    QList<int16_t> chooseEditPictures(bool rotation, int focus, const QString& title);
    void applyEdit(bool rotation, const QList<int16_t>& list, const RotationValues& chosenRotation,
                   const CompenValues& chosenCompen, const QString& title, const QString& progressText);
    void failureEnding(const QString& title, int n, const QString& progressText);
    void commonEnd();
    void deleteDisplayCopies(int16_t picNo);
    // The trimming window's input for the picture, its working copy loaded: NoFile when a
    // corrected picture has no corrected copy, Unreadable when the file cannot be read.
    enum class TrimLoad { Loaded, NoFile, Unreadable };
    TrimLoad prepareTrimInput(int focus, TrimInput& input);
    // The trimmed copy made in the open album joins it after its source; false when the
    // album refuses edits.
    bool addTrimmedToOpenAlbum(const QString& result, const orvi::PictureInfo& source);
    ShrinkInput shrinkInputFor(const QList<int16_t>& list);
    // The reduced copies made in the open album join it, each after its source; false
    // when the album could not take them.
    bool addShrunkToOpenAlbum(const QList<int16_t>& list, const QStringList& names,
                              const QList<orvi::PictureInfo>& sources);
    // The open album's records were changed: saved, shown and the caption renewed.
    void albumRecordsChanged();
    PictureEditContext& m_ctx;
    Setup m_setup;
    Dialogs m_dialogs;
    TrimKept m_trimKept;
    QString m_lastShrinkAlbum;
    QString m_shrinkOutFolder;
};

} // namespace zv
