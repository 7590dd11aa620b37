/*
 * UpdateAlbumMenuState turns AlbumMenuInput into an ordered list of menu names and tool keys with
 * their enabled state. It first enables the general menus, then either disables the second group
 * while a batch runs or enables it, and only for an open album adds the entries for its open mode
 * (writable, temporary or read-only). A name can appear more than once (mnuEditDelete, mnuToolS),
 * so the list has to be applied in order for the later state to hold. Menus that a case does not
 * set are left out of the list entirely. AnyPictureRenamed supplies the renamed-picture input.
 */
#include "app/mainwindow/navigation/albummenustate.h"

namespace zv {

namespace {

// Appends the menus' states in setting order.
struct MenuSetter
{
    // The caller's list; each call of the setter appends to it.
    MenuEnableList& out;
    void operator()(const char* name, bool on) const { out.append({QString::fromLatin1(name), on}); }
    // Tool keys are QStrings already and are appended as they are.
    void key(const QString& key, bool on) const { out.append({key, on}); }
};

// An album open "Writable": everything but what an exhibition site's names forbid.
void setWritableAlbumMenus(const AlbumMenuInput& in, const MenuSetter& set)
{
    set("mnuFileAddPicture", true);
    set("mnuFileScanner", true);
    set("mnuAlbumMove", true);
    set("mnuChangeAlbTitle", true);
    set("mnuChangeAlbComment", true);
    set("mnuEditAllName", !in.exhibitionSite);
    set("mnuEditAllNameBack", in.renamedPicture);
    set("mnuAlbumEditDisable", !in.ReadOnlyAlb);
    set("mnuAlbumEditEnable", in.ReadOnlyAlb);
    for (const char* n : {"mnuEditAllSelect", "mnuEditAllRelese", "mnuEditFavorits", "mnuEditIndex", "mnuEditDate",
                          "mnuEditTitle", "mnuEditComment"})
        set(n, true);
    set("mnuEditFileName", !in.exhibitionSite);
    set("mnuChangeFileName", !in.exhibitionSite);
    // Without an exhibition site, mnuBackFileName is left out and keeps its previous state.
    if (in.exhibitionSite)
        set("mnuBackFileName", false);
    for (const char* n : {"mnuEditMoveSetMove", "mnuEditMoveMove", "mnuEditMove", "mnuEditRotation", "mnuEditCompen",
                          "mnuEditOverScan", "mnuEditDispFileName", "mnuViewDate", "mnuEditDelete"})
        set(n, true);
    set.key(kToolAddPicture, true);
    set.key(kToolScanner, true);
}

// An album open "Temporary": what writes follows the disk; moves need a stock-kept album.
void setTemporaryAlbumMenus(const AlbumMenuInput& in, const MenuSetter& set)
{
    const bool w = in.WritableDisk;
    // Moves need a writable disk and an album not opened outside the stock.
    const bool movable = !in.NonStockOpen && w;
    set("mnuFileAddPicture", w);
    set("mnuFileScanner", w);
    set("mnuAlbumMove", movable);
    set("mnuChangeAlbTitle", true);
    set("mnuChangeAlbComment", true);
    set("mnuEditAllName", in.exhibitionSite ? false : w);
    // On a read-only disk, mnuEditAllNameBack is left out rather than disabled.
    if (w)
        set("mnuEditAllNameBack", in.renamedPicture);
    set("mnuAlbumEditDisable", !in.ReadOnlyAlb);
    set("mnuAlbumEditEnable", in.ReadOnlyAlb);
    for (const char* n : {"mnuEditAllSelect", "mnuEditAllRelese", "mnuEditFavorits", "mnuEditIndex", "mnuEditDate",
                          "mnuEditTitle", "mnuEditComment"})
        set(n, true);
    set("mnuEditFileName", in.exhibitionSite ? false : w);
    set("mnuChangeFileName", in.exhibitionSite ? false : w);
    if (in.exhibitionSite)
        set("mnuBackFileName", false);
    set("mnuEditMoveSetMove", movable);
    set("mnuEditMoveMove", movable);
    for (const char* n :
         {"mnuEditMove", "mnuEditRotation", "mnuEditCompen", "mnuEditOverScan", "mnuEditDispFileName", "mnuViewDate"})
        set(n, true);
    set("mnuEditDelete", w);
    set.key(kToolAddPicture, w);
    set.key(kToolScanner, w);
}

// An album open "ReadOnly": nothing that changes the album.
void setReadOnlyAlbumMenus(const AlbumMenuInput& in, const MenuSetter& set)
{
    // Every menu that changes the album or its pictures is disabled; only selecting pictures and,
    // for a read-only album, its edit switches stay on.
    for (const char* n : {"mnuFileAddPicture", "mnuFileScanner", "mnuAlbumMove", "mnuAlbumFolderRename",
                          "mnuChangeAlbDate", "mnuChangeAlbTitle", "mnuChangeAlbComment", "mnuMatchToIndexDate",
                          "mnuEditOrder", "mnuEditAllName", "mnuEditDateAll"})
        set(n, false);
    set("mnuAlbumEdit", in.ReadOnlyAlb);
    set("mnuAlbumEditDisable", false);
    set("mnuAlbumEditEnable", in.ReadOnlyAlb);
    set("mnuAlbumDelete", false);
    set("mnuEditAllSelect", true);
    set("mnuEditAllRelese", true);
    for (const char* n :
         {"mnuEditIndex", "mnuEditDate", "mnuEditTitle", "mnuEditComment", "mnuEditFileName", "mnuChangeFileName",
          "mnuBackFileName", "mnuEditMoveSetMove", "mnuEditMoveMove", "mnuEditMove", "mnuEditRotation", "mnuEditCompen",
          "mnuEditOverScan", "mnuEditDispFileName", "mnuViewDate", "mnuEditDelete"})
        set(n, false);
    set.key(kToolAddPicture, false);
    set.key(kToolScanner, false);
}

} // namespace

MenuEnableList UpdateAlbumMenuState(const AlbumMenuInput& in)
{
    MenuEnableList out;
    const MenuSetter set{out};

    // mnuEditDelete and mnuToolS set here can be overridden by later entries in the same list.
    for (const char* n : {"mnuAlbum", "mnuEditDelete", "mnuViewDisplay", "mnuToolS", "mnuFilePrintMaker"})
        set(n, true);
    static const char* const stepTwo[] = {
        "mnuChangeAlbDate", "mnuMatchToIndexDate", "mnuAlbumDelete", "mnuEditOrder", "mnuEditAllName", "mnuEditDateAll",
        "mnuAlbumResize",   "mnuAlbumEdit",        "mnuEdit",        "mnuView",      "mnuToolS"};
    // While a batch runs, the second group is disabled and the open-mode entries are skipped.
    if (in.BatchRunning) {
        set("mnuFile", false);
        set("mnuAlbumFolderRename", false);
        for (const char* n : stepTwo)
            set(n, false);
        return out;
    }
    set("mnuFile", true);
    set("mnuAlbumFolderRename", in.RenameAbleFolder && in.WritableDisk);
    for (const char* n : stepTwo)
        set(n, true);
    // Without an open album, no open-mode menus are added.
    if (!in.AlbOpened)
        return out;

    // The mode is matched ignoring case; an unknown mode adds nothing.
    const QString mode = in.AlbOpenMode.toLower();
    if (mode == QLatin1String("writable"))
        setWritableAlbumMenus(in, set);
    else if (mode == QLatin1String("temporary"))
        setTemporaryAlbumMenus(in, set);
    else if (mode == QLatin1String("readonly"))
        setReadOnlyAlbumMenus(in, set);
    return out;
}

// True when any picture's file name differs from its original name other than in letter case. For
// example, "IMG_1.JPG" against "img_1.jpg" does not count. An empty list gives false.
bool AnyPictureRenamed(const QList<QPair<QString, QString>>& fileAndOriginNames)
{
    for (const auto& p : fileAndOriginNames) {
        if (p.first.compare(p.second, Qt::CaseInsensitive) != 0)
            return true;
    }
    return false;
}

} // namespace zv
