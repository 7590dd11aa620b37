#pragma once
// frmBook: the album preview of the bookshelf window. It shows one album before it is
// opened — its folder, picture count, date and title, and the thumbnails of its pictures
// read from the album's own information (in the album folder or its stock folder) — near
// the mouse. "開く" asks the bookshelf window to open the album; "ｷｬﾝｾﾙ" and the close
// box just close it. A larger window shows more thumbnails. UI thread; shown modally.

#include "app/bookshelf/bookpreview.h"
#include "control/base/albuminfo.h"
#include "control/base/pictureinfo.h"

#include <QDialog>

#include <memory>

class QPlainTextEdit;
class QPushButton;

namespace zv {

class PictureBox;

struct BookPreviewInput
{
    QString OpenAlbumRequest; // the album folder to preview
    int32_t BookPreviewX = 0; // wanted top-left corner on the screen, twips
    int32_t BookPreviewY = 0;
    int BookPreviewPicInfoNo = 0; // the book's PicInfoNo; -3 a folder without information
    QString StockRootFolder;
    QString OpenAlbFolder;   // the album open in the main window
    QString AlbumInfoFolder; // where its information lies
};

class frmBook : public QDialog
{
    Q_OBJECT

public:
    explicit frmBook(const BookPreviewInput& input, QWidget* parent = nullptr);
    ~frmBook() override;

    // True once "開く" was pressed.
    bool BookPreviewOpen() const { return m_open; }
    // Where the album's information was read from, and the album read.
    QString infoFolder() const { return m_infoFolder; }
    const orvi::AlbumInfo& album() const { return m_album; }
    // How many thumbnails the last drawing put into the grid.
    int thumbnailsDrawn() const { return m_drawn; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void drawThumbnails();

    BookPreviewInput m_input;
    QString m_infoFolder;
    orvi::AlbumInfo m_album;
    std::unique_ptr<orvi::PictureTable> m_pictures;
    bool m_open = false;
    int m_drawn = 0;

    QPushButton* cmdOKButton = nullptr;
    QPushButton* cmdCancelButton = nullptr;
    QPlainTextEdit* Text1 = nullptr;
    PictureBox* picThumbs = nullptr;
};

} // namespace zv
