#pragma once
// The drawing model of printed documents: a page is a list of drawing operations in
// twips from the paper's top-left corner (1440 to the inch). One model serves every
// output: the printer, PDF files, preview images and the recording test double, so what
// the preview shows is what prints. Texts are single lines, already placed; measuring
// and drawing use the same font metrics (PrintFont). Value types.

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

class QFont;

namespace zv {

struct PrintFont
{
    QString name = QStringLiteral("ＭＳ Ｐゴシック");
    double size = 9.0; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;

    // The font in twips units (its pixel size is the height in twips), for measuring and for
    // a painter whose units are twips. Japanese faces go through the platform's alias table.
    QFont qFont() const;
    double textWidth(const QString& line) const;
    // One em, and the baseline 0.88 em below a line's top (see textlines.h).
    double lineHeight() const;
    double baseline() const;
    bool operator==(const PrintFont&) const = default;
};

struct PrintLine
{
    QPointF from;
    QPointF to;
    int32_t colour = 0;
    double width = 0; // twips; 0 is the thinnest line the device draws
};

struct PrintBox
{
    QRectF rect;
    std::optional<int32_t> pen; // outline colour, none for no outline
    std::optional<int32_t> fill;
    double width = 0;
};

// A picture made only when its page is drawn, on the thread that draws it, and let go of
// right after: a run of documents written on all cores holds only the photos being drawn.
// A large photo is handed over in bands of its rows, so that it is never held whole.
class PictureSource
{
public:
    // Takes the picture's rows from top on in band (the whole picture, or a band of it),
    // height being the whole picture's. A band may run one row into the next band, which is
    // drawn over it.
    using Draw = std::function<void(const QImage& band, int top, int height)>;

    virtual ~PictureSource() = default;
    // Makes the picture and hands it to draw, whole or in bands from its top down. False with
    // the reason when it cannot be made (the bands handed before it stay drawn); true without
    // a call when there is nothing to draw (the cell stays blank).
    virtual bool make(const Draw& draw, QString& reason) const = 0;
    // Its size in pixels, as the made picture will have it.
    virtual QSize size() const = 0;
    // The memory it holds at most while it is made and drawn, in bytes.
    virtual qint64 bytesHeld() const = 0;
};

struct PrintPicture
{
    QImage image;  // null: made by source when drawn
    QRectF target; // the picture is stretched into it
    // The picture lies on its side in the target, turned a quarter counterclockwise: its
    // width runs up the target's height. A photo turned for its cell is drawn so rather than
    // turned pixel by pixel, which would take a second copy of it.
    bool turned = false;
    std::shared_ptr<const PictureSource> source;
};

struct PrintText
{
    QPointF topLeft;
    QString text; // one line
    PrintFont font;
    int32_t colour = 0;
};

using PrintOp = std::variant<PrintLine, PrintBox, PrintPicture, PrintText>;

struct PrintPage
{
    QSizeF paper; // twips, as oriented
    std::vector<PrintOp> ops;
};

// One line per operation, in twips, for logs and tests: "line 566.67 566.67 1133.33 566.67",
// "box 0 0 100 100 pen 0 fill none", "picture 10 10 200 150 (64x48)" ("(48x64 turned)" for a
// picture on its side),
// "text 1133.33 1133.33 9pt bold colour 0 "No"".
QString describe(const PrintOp& op);
QStringList describe(const PrintPage& page);

} // namespace zv
