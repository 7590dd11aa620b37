#pragma once
// AlbumOpener: the steps of opening an album folder in the control. It normalises and
// checks the folder, identifies it and its drive, applies the rights of a limited user,
// decides the open mode from B_Mode, moves information between album folder and stock
// where needed, reads the newest information file, prepares the information folders and
// runs the synchronisation; what it learns of the folder itself comes from AlbumFolderProbe.
// A folder whose path or drive label the stock table cannot hold (CP932) keeps nothing in
// the stock: unless it opens in place or read-only, it opens without saving, after a notice.
// The caller (the control) finishes a completed open: timer, WorkPicNo, ErrMsg, Edited,
// AlbOpened. Questions go through the prompt service. UI thread only.

#include "control/album/openservices.h"
#include "control/album/progressshare.h"
#include "control/base/controlstate.h"
#include "control/base/progressreporter.h"

#include <QString>

#include <cstdint>

namespace orvi {

class AlbumOpener
{
public:
    struct Request
    {
        QString FolderName;
        bool RenameAbleFolder = false;
        bool Silent = false;
        bool TempMode = false;
        bool ReadOnlyMode = false;
        bool NonStockOpenMode = false;
    };
    // Opened: ready for the control's last steps. Error: raise ErrOccur with ErrMsg unless
    // Silent. Quiet: end without an event. The two early ends leave AlbOpened false.
    enum class Outcome { Opened, Error, Quiet };

    AlbumOpener(ControlState& state, OpenServices& services, ProgressReporter& progress);

    Outcome open(const Request& request);

    // The folder an album path stands for: the folder itself (one trailing "/" and any
    // text from a NUL on dropped), or the folder of a named file; empty when neither exists.
    static QString albumFolderOf(const QString& folderName);

    // The rights test of a limited user: the folder is the documents folder or lies in it.
    static bool insideDocuments(const QString& albumFolder, const QString& myDocumentFolder);

    // What the open mode depends on, read from the request and the folder's probe.
    struct ModeFacts
    {
        int16_t bMode = kBModeAlbumFolder;
        bool nonStockOpenMode = false;
        bool tempMode = false;
        bool readOnlyMode = false;
        bool silent = false;
        bool rightsDenied = false; // a limited user outside the documents folder
        bool hasRow = false;       // the folder has a stock row
        bool matchSpace = false;
        bool writableDisk = false;
        bool picInfoAfiBeeing = false;
        // B mode without a row: a disk other than a fixed one without serial number or
        // label, and a path too short to find the album again.
        bool unidentifiableDisk = false;
    };
    enum class ModeDecision {
        Writable,
        ReadOnly,
        Temporary,
        TemporaryNonStock, // temporary, and nothing is saved
        AskNewAlbum,       // ask whether to open the unidentifiable album; then TemporaryNonStock
        CompareWithStock,  // the mode follows from comparing the stock row with the folder
        Undecided,         // B_Mode is neither mode: a notice, and the open ends quietly
    };
    // The open-mode decision: no prompts, no files.
    static ModeDecision decideOpenMode(const ModeFacts& facts);

private:
    enum class Step { Go, Error, Quiet };

    bool stockCanHoldAlbum() const;
    bool keepsInformationInStock(const Request& request) const;
    Step checkFolder(const Request& request, QString& folder);
    Step identifyFolder(const Request& request, const QString& folder);
    // A limited user outside the documents folder opens without saving: true then.
    bool applyRights(const QString& folder);
    // Too many pictures, or a path the stock table cannot hold, keep the open out of the stock.
    void keepOutOfStockWhereNeeded(Request& req, const QString& folder);
    Step chooseMode(const Request& request, bool rightsDenied, bool& bothSides);
    void settleWithStock(const Request& request, bool& bothSides);
    Step readInformation(const Request& req, bool bothSides);
    Step readWritable(bool bothSides);
    Step readTemporary(const Request& request, bool bothSides);
    Step readReadOnly(const Request& request);
    Step takeRow(int16_t& row, int& folderNo);
    Step makeNewRow();
    Step makeWorkingCopy();
    Step finish(const Request& request);

    QString stockFolder(int16_t row) const;
    bool ensureVisibleFolder(const QString& folder);
    // The folder exists (made when missing); hide tells whether it is not hidden yet.
    bool ensureFolder(const QString& folder, bool& hide);
    void carryAlbumSideInfo(const QString& stockFolder);
    int16_t readInfo(const QString& folder);
    // The mode after reading information from a stock folder: "ReadOnly" with
    // TempReadOnly for an album with the read-only mark, else "Temporary".
    void stockModeFromRecord();
    Step fail(const QString& message);
    // The bar's share from where it stands up to `to`, for work of `expected` units.
    ProgressShare shareUpTo(int to, qint64 expected);

    ControlState& m_state;
    OpenServices& m_services;
    ProgressReporter& m_progress;
    bool m_synced = false; // the synchronisation ran: the bar is its own
};

} // namespace orvi
