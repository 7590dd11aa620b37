/*
 * Shows a preview of one album before it is opened: the album's title, folder, picture count and
 * date, plus a grid of its thumbnails. The constructor builds the controls, reads the album's
 * information file into m_album and m_pictures, and places the window from the requested screen
 * position. After that, resizeEvent lays the controls out again and calls drawThumbnails, so the
 * grid is redrawn from the same m_album and m_pictures each time the window changes size. "開く"
 * sets m_open before accept, which lets the caller tell it apart from cancelling or closing.
 */
#include "app/bookshelf/frmBook.h"

#include "app/bookshelf/bookfolderreader.h"
#include "app/dialogs/typedfield.h"
#include "app/foundation/textdrawing.h"
#include "control/base/albuminfofiles.h"
#include "control/base/derivednames.h"
#include "platform/fs/regularfile.h"
#include "platform/picturebox/picturebox.h"
#include "platform/picturebox/screentwips.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include <cmath>

namespace zv {

namespace {

constexpr int32_t kBack = 0xFFFFC0; // &HBBGGRR: red 192, green 255, blue 255
constexpr int32_t kRed = 0x0000FF;

// Converts twips to whole pixels, rounding to the nearest one; at 15 twips per pixel, 735 twips
// becomes 49 pixels.
int px(double twips)
{
    return int(std::lround(twips / screenTwipsPerPixel()));
}

// The reverse of px, so that screen pixels can be passed to the layout helpers, which work in
// twips.
int32_t twips(int pixels)
{
    return int32_t(std::lround(pixels * screenTwipsPerPixel()));
}

// The first thumbnail file of the picture that exists: the current naming's "j.jpg" and
// ".bmp", then the oldest naming's ".bmp".
QString thumbnailOf(const QString& infoFolder, const orvi::PictureInfo& picture)
{
    // A name read from the file that is no plain name never leads to a path.
    if (!orvi::IsPlainFileName(picture.FileName))
        return QString();
    // Candidate paths are tried in the order they are added, and the first regular file found
    // wins; a naming that yields no base path adds no candidates.
    QStringList paths;
    const QString base = orvi::GetThumbnailBasePath(infoFolder, picture);
    if (!base.isEmpty())
        paths << base + QStringLiteral("j.jpg") << base + QStringLiteral(".bmp");
    const QString old = orvi::GetOldThumbnailBasePath(infoFolder, picture.FileName);
    if (!old.isEmpty())
        paths << old + QStringLiteral(".bmp");
    for (const QString& path : paths)
        if (isRegularFile(path))
            return path;
    // An empty result means no thumbnail was found, and drawThumbnails then leaves that cell
    // empty.
    return QString();
}

} // namespace

// m_pictures is allocated here, before the body runs, because OpenAlbumInfo fills it in place.
frmBook::frmBook(const BookPreviewInput& input, QWidget* parent)
    : QDialog(parent), m_input(input), m_pictures(std::make_unique<orvi::PictureTable>())
{
    setObjectName(QStringLiteral("frmBook"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 255, 255));
    setPalette(pal);

    cmdOKButton = new QPushButton(QStringLiteral("開く"), this);
    cmdOKButton->setObjectName(QStringLiteral("cmdOKButton"));
    cmdOKButton->setGeometry(0, 0, px(735), px(375));
    // Turning off auto-default keeps QDialog from making a focused button the default, so Enter
    // does not press either button.
    cmdOKButton->setAutoDefault(false);
    connect(cmdOKButton, &QPushButton::clicked, this, [this] {
        // Set before accept so that BookPreviewOpen is already true when exec returns to the
        // caller.
        m_open = true;
        accept();
    });
    cmdCancelButton = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cmdCancelButton->setObjectName(QStringLiteral("cmdCancelButton"));
    cmdCancelButton->setGeometry(0, px(360), px(735), px(375));
    cmdCancelButton->setAutoDefault(false);
    connect(cmdCancelButton, &QPushButton::clicked, this, &QDialog::reject);

    Text1 = new TypedPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    QPalette textPal = Text1->palette();
    // Shows the read-only text on the palette's Midlight colour instead of the normal editing base
    // colour.
    textPal.setColor(QPalette::Base, textPal.color(QPalette::Midlight));
    Text1->setPalette(textPal);

    picThumbs = new PictureBox(this, PictureCanvas::ScaleMode::Pixels);
    picThumbs->setObjectName(QStringLiteral("picThumbs"));
    picThumbs->setToolTip(QStringLiteral("ｴﾘｱを広げると全部のｻﾑﾈｰﾙが見られます"));
    picThumbs->canvas().setBackColor(kBack);

    // Load: the album's information from the album folder, its stock folder, or the main
    // window's information folder when it is the open album.
    const QString folder = m_input.OpenAlbumRequest;
    m_infoFolder = PreviewInfoFolder(folder, StockFolderOfAlbum(m_input.StockRootFolder, folder), m_input.OpenAlbFolder,
                                     m_input.AlbumInfoFolder);
    bool old = false;
    orvi::OpenAlbumInfo(m_infoFolder, m_album, *m_pictures, old, orvi::InfoFileOptions::mainProgram({}));
    // Limits the picture count read from the file to 0..kMaxPictures before it sizes the thumbnail
    // grid and the text.
    m_album.PicN = std::clamp<int16_t>(m_album.PicN, 0, orvi::kMaxPictures);

    // These are starting positions only; resizeEvent sets the full geometry.
    picThumbs->move(0, px(720));
    Text1->move(px(720), 0);
    const QScreen* screen = QGuiApplication::primaryScreen();
    // A 1024×768 area at the origin is used when there is no primary screen.
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    // The wanted corner is made relative to the screen's origin, and the screen size is converted
    // to twips. The rectangle that comes back is converted to pixels and moved by the screen's
    // origin again.
    const PreviewRect rect =
        PreviewWindowRect(m_input.BookPreviewX - twips(area.left()), m_input.BookPreviewY - twips(area.top()),
                          twips(area.width()), twips(area.height()));
    resize(px(rect.width), px(rect.height));
    move(area.left() + px(rect.left), area.top() + px(rect.top));
    setWindowTitle(PreviewCaption(m_album.AlbTitle, folder));
    // The text arrives with CRLF line ends, which are reduced to "\n" for the plain-text edit.
    Text1->setPlainText(
        PreviewText(folder, m_album.PicN, m_album.AlbDate).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    QApplication::restoreOverrideCursor();
}

frmBook::~frmBook() = default;

void frmBook::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The text sits to the right of x = 720 twips and the thumbnails below y = 720 twips; the
    // widths and height come from the layout for the current window size, so a larger window gives
    // more cells.
    const PreviewLayout layout = PreviewLayoutFor(twips(width()), twips(height()));
    Text1->setGeometry(px(720), 0, px(layout.textWidth), px(735));
    picThumbs->setGeometry(0, px(720), px(layout.thumbsWidth), px(layout.thumbsHeight));
    drawThumbnails();
}

void frmBook::drawThumbnails()
{
    const PreviewLayout layout = PreviewLayoutFor(twips(width()), twips(height()));
    PictureCanvas& canvas = picThumbs->canvas();
    // The canvas is sized to the box, auto-redraw keeps what is painted, and cls clears the
    // previous grid before m_drawn is counted again.
    canvas.resize(picThumbs->size());
    canvas.setAutoRedraw(true);
    canvas.cls();
    m_drawn = 0;
    const QList<QPoint> cells = PreviewCellCorners(layout, m_album.PicN);
    for (int m = 0; m < cells.size(); ++m) {
        const orvi::PictureInfo& picture = (*m_pictures)[size_t(m)];
        const QString file = thumbnailOf(m_infoFolder, picture);
        // A picture with no thumbnail file leaves its cell empty and the loop moves on.
        if (file.isEmpty())
            continue;
        QImage thumb;
        QFile in(file);
        if (!openRegularFile(in) || !thumb.load(&in, nullptr))
            break; // an unreadable thumbnail ends the grid there
        // The thumbnail is placed at the cell's corner plus the picture's own ThumbL/ThumbT
        // offset.
        canvas.paintPicture(thumb, cells[m].x() + picture.ThumbL, cells[m].y() + picture.ThumbT);
        ++m_drawn;
    }
    // Only for a book marked -3 that still has pictures: the red note is printed line by line. The
    // line height is measured on a sample at size 18, and line i goes at y = 10 + i·h, so h = 25
    // gives 10, 35 and 60.
    if (m_input.BookPreviewPicInfoNo == -3 && m_album.PicN != 0) {
        const QStringList lines = PreviewTemporaryNote().split(QStringLiteral("\r\n"));
        double w = 0, h = 0;
        MeasureText(canvas, QStringLiteral("高さ"), 18, 1, w, h);
        for (int i = 0; i < lines.size(); ++i)
            PrintAlignedText(canvas, lines[i], 10, int32_t(10 + i * h), 1, 18, kRed, 1);
    }
    // Auto-redraw is switched off once drawing ends, and update repaints the box with the finished
    // picture.
    canvas.setAutoRedraw(false);
    picThumbs->update();
}

} // namespace zv
