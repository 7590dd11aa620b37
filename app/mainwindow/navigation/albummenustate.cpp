#include "app/mainwindow/navigation/albummenustate.h"

namespace zv {

MenuEnableList UpdateAlbumMenuState(const AlbumMenuInput& in)
{
    MenuEnableList out;
    auto set = [&](const char* name, bool on) { out.append({QString::fromLatin1(name), on}); };
    auto setKey = [&](const QString& key, bool on) { out.append({key, on}); };

    for (const char* n : {"mnuAlbum", "mnuEditDelete", "mnuViewDisplay", "mnuToolS", "mnuFilePrintMaker"})
        set(n, true);
    static const char* const stepTwo[] = {
        "mnuChangeAlbDate", "mnuMatchToIndexDate", "mnuAlbumDelete", "mnuEditOrder", "mnuEditAllName", "mnuEditDateAll",
        "mnuAlbumResize",   "mnuAlbumEdit",        "mnuEdit",        "mnuView",      "mnuToolS"};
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
    if (!in.AlbOpened)
        return out;

    const QString mode = in.AlbOpenMode.toLower();
    const bool site = in.exhibitionSite;
    if (mode == QLatin1String("writable")) {
        set("mnuFileAddPicture", true);
        set("mnuFileScanner", true);
        set("mnuAlbumMove", true);
        set("mnuChangeAlbTitle", true);
        set("mnuChangeAlbComment", true);
        set("mnuEditAllName", !site);
        set("mnuEditAllNameBack", in.renamedPicture);
        set("mnuAlbumEditDisable", !in.ReadOnlyAlb);
        set("mnuAlbumEditEnable", in.ReadOnlyAlb);
        for (const char* n : {"mnuEditAllSelect", "mnuEditAllRelese", "mnuEditFavorits", "mnuEditIndex", "mnuEditDate",
                              "mnuEditTitle", "mnuEditComment"})
            set(n, true);
        set("mnuEditFileName", !site);
        set("mnuChangeFileName", !site);
        if (site)
            set("mnuBackFileName", false);
        for (const char* n :
             {"mnuEditMoveSetMove", "mnuEditMoveMove", "mnuEditMove", "mnuEditRotation", "mnuEditCompen",
              "mnuEditOverScan", "mnuEditDispFileName", "mnuViewDate", "mnuEditDelete"})
            set(n, true);
        setKey(kToolAddPicture, true);
        setKey(kToolScanner, true);
    } else if (mode == QLatin1String("temporary")) {
        const bool w = in.WritableDisk;
        const bool movable = !in.NonStockOpen && w;
        set("mnuFileAddPicture", w);
        set("mnuFileScanner", w);
        set("mnuAlbumMove", movable);
        set("mnuChangeAlbTitle", true);
        set("mnuChangeAlbComment", true);
        set("mnuEditAllName", site ? false : w);
        if (w)
            set("mnuEditAllNameBack", in.renamedPicture);
        set("mnuAlbumEditDisable", !in.ReadOnlyAlb);
        set("mnuAlbumEditEnable", in.ReadOnlyAlb);
        for (const char* n : {"mnuEditAllSelect", "mnuEditAllRelese", "mnuEditFavorits", "mnuEditIndex", "mnuEditDate",
                              "mnuEditTitle", "mnuEditComment"})
            set(n, true);
        set("mnuEditFileName", site ? false : w);
        set("mnuChangeFileName", site ? false : w);
        if (site)
            set("mnuBackFileName", false);
        set("mnuEditMoveSetMove", movable);
        set("mnuEditMoveMove", movable);
        for (const char* n : {"mnuEditMove", "mnuEditRotation", "mnuEditCompen", "mnuEditOverScan",
                              "mnuEditDispFileName", "mnuViewDate"})
            set(n, true);
        set("mnuEditDelete", w);
        setKey(kToolAddPicture, w);
        setKey(kToolScanner, w);
    } else if (mode == QLatin1String("readonly")) {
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
              "mnuBackFileName", "mnuEditMoveSetMove", "mnuEditMoveMove", "mnuEditMove", "mnuEditRotation",
              "mnuEditCompen", "mnuEditOverScan", "mnuEditDispFileName", "mnuViewDate", "mnuEditDelete"})
            set(n, false);
        setKey(kToolAddPicture, false);
        setKey(kToolScanner, false);
    }
    return out;
}

bool AnyPictureRenamed(const QList<QPair<QString, QString>>& fileAndOriginNames)
{
    for (const auto& p : fileAndOriginNames) {
        if (p.first.compare(p.second, Qt::CaseInsensitive) != 0)
            return true;
    }
    return false;
}

} // namespace zv
