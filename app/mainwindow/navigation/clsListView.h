#pragma once
// clsListView: the three album lists of the album-list pane (0 favourites, 1 recently
// opened, 2 newest albums), 32 entries each, kept for the whole run of the program in
// ListInfo.afi in the list folder (<data>/ListFolder3). Each entry keeps a copy of its
// album's index thumbnail in the list's own folder (ListThumbFolder-<list>/Thumbnail-NN),
// so a card can be drawn while the album's medium is absent.
//
// The main window owns one instance (ListObj), opens it at load and closes it at unload;
// it creates the list folder and the three thumbnail folders before. ErrOccur reports a
// failed load or save; the main window shows nothing for it. UI thread only.

#include "app/mainwindow/navigation/listinfofile.h"

#include <QObject>
#include <QString>

namespace zv {

class clsListView : public QObject
{
    Q_OBJECT

public:
    // The paths are fixed from the data folder known now.
    explicit clsListView(const QString& dataFolder, QObject* parent = nullptr);
    ~clsListView() override;

    bool ListOpened() const { return m_opened; }
    int ListItemMax() const { return kListItemMax; }
    int ListNmax() const { return kListNmax; }
    int ListN(int ItemNo) const;

    // Gets give the empty text, 0 or the zero date when not opened or out of range; lets
    // do nothing then, and set the changed flag only when the value differs (a title exactly,
    // other texts ignoring letter case, folders by sameAlbumFolder).
    QString AlbFolder(int ItemNo, int ListNo) const;
    void setAlbFolder(int ItemNo, int ListNo, const QString& sNewAlbFolder);
    QString AlbTitle(int ItemNo, int ListNo) const;
    void setAlbTitle(int ItemNo, int ListNo, const QString& sNewAlbTitle);
    double AlbDate(int ItemNo, int ListNo) const;
    void setAlbDate(int ItemNo, int ListNo, double dNewAlbDate);
    int PicN(int ItemNo, int ListNo) const;
    void setPicN(int ItemNo, int ListNo, int iNewPicN);
    QString ThumbnailFileName(int ItemNo, int ListNo) const;
    void setThumbnailFileName(int ItemNo, int ListNo, const QString& sNewThumbnailFileName);
    int ThumbL(int ItemNo, int ListNo) const;
    void setThumbL(int ItemNo, int ListNo, int iNewThumbL);
    int ThumbT(int ItemNo, int ListNo) const;
    void setThumbT(int ItemNo, int ListNo, int iNewThumbT);
    int ThumbW(int ItemNo, int ListNo) const;
    void setThumbW(int ItemNo, int ListNo, int iNewThumbW);
    int ThumbH(int ItemNo, int ListNo) const;
    void setThumbH(int ItemNo, int ListNo, int iNewThumbH);
    int ThumbFileNo(int ItemNo, int ListNo) const;

    void ListOpen();
    void ListClose();
    // Adds the album or updates its entry. readBytes are the bytes the album's record was
    // read with (its readTexts): the entry keeps them for the texts it copies, so a damaged
    // title is saved as the album read it. An album whose folder, title or thumbnail path
    // the list file could not store is left out (CP932 cannot hold it and readBytes do not).
    void AddList(int ItemNo, const QString& sNewAlbFolder, const QString& sNewAlbTitle, double dNewAlbDate,
                 int iNewPicN, const QString& sNewThumbnailFileName, int iNewThumbL, int iNewThumbT, int iNewThumbW,
                 int iNewThumbH, bool ThumbChange = false, bool NoOderChange = false,
                 const orvi::ReadTexts& readBytes = {});
    void RemoveList(int ItemNo, int RemListNo);
    void DeleteAllList(int ItemNo);
    void SwapList(int ItemNo, int PullNo, int InsNo);
    void ReOrder(int ItemNo, const QString& Category, bool Reverse = false);
    void UpdateSaveListInfo(bool Intense = false);

    // Paths, for the card drawing and for tests.
    QString listFolder() const { return m_listFolder; }
    QString listFile() const;
    QString thumbFolder(int ItemNo) const;
    // The entry's thumbnail copy without extension (".jpg" or ".bmp" follows); empty when
    // the entry does not exist or its copy number is out of range.
    QString listThumbPath(int ItemNo, int ListNo) const;
    bool changed() const { return m_changed; }

signals:
    void ErrOccur(const QString& m_ErrMsg);

private:
    bool validEntry(int ItemNo, int ListNo) const;
    ListEntry* entry(int ItemNo, int ListNo);
    int FreeListThumbNo(int ItemNo) const;
    QString thumbTarget(int ItemNo, int number) const;
    void CopyListThumbnail(const QString& thumbnailBase, int ItemNo, int number);
    void DeleteListThumbnail(int ItemNo, int number);
    bool SaveListInfo();
    void sortNewestFirst(int ItemNo);
    // AddList's two ways: the album's entry brought up to date, or a new entry.
    void updateListEntry(int ItemNo, int found, const ListEntry& wanted, bool ThumbChange, bool NoOderChange);
    void insertListEntry(int ItemNo, const ListEntry& wanted);

    QString m_listFolder;
    AlbumLists m_lists;
    bool m_opened = false;
    bool m_changed = false;
    QString m_ErrMsg;
};

} // namespace zv
