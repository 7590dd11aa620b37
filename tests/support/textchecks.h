#pragma once

// Checks that every text of a window can be read whole, as a user sees it at 96 DPI.
//
//   QStringList textFaults(QWidget* window)
//       The one call most tests need: walks the window's visible widgets (and each tab of
//       every tab row) and returns one line per fault, empty when all is well:
//       - a label, button, check box, radio button, group box title, tab, header, list or
//         line box with less room than its text needs;
//       - a grid cell (fixed or not) whose text needs more than its column width and its
//         row's height, or whose text was broken by the program before a word that still
//         had room on the line (the grid then breaks it again: ragged lines; fill grids
//         with texts that hold no line breaks of their own);
//       - a radio button or check box whose indicator does not stand beside the first line
//         of its caption, or whose caption leaves its own rectangle;
//       - any text as painted (by Qt's styles or by our own paint code) whose ink is cut by
//         the painter's clip (a cell, a card, an item) or by the edge of its widget; texts
//         in the viewport of a scroll area are held only to their own item's clip;
//       - any painted text whose colour has a contrast ratio below kMinContrast against
//         the flat background it is painted on (kMinDisabledContrast for a disabled widget).
//
//   QList<PaintedText> paintedTexts(QWidget* widget)
//       What the widget and its children paint as text, in the widget's pixels, recorded by
//       rendering it to a paint engine that keeps each text with its clip and colour; with
//       the texts printed on the canvas of every picture box among them.
//   QList<PaintedText> paintedTexts(const PictureCanvas& canvas)
//       The texts printed on a canvas that is drawn off screen, clipped by the canvas.
//
//   QStringList paintedItemFaults(const QList<PaintedText>& texts, const QList<PaintedItem>& items)
//       For code that paints items itself (cards, picture cells, thumbnails): each painted
//       text must lie inside the item that holds its start, and an item given with its
//       full text must show that text whole or mark the cut with "…". (An overload takes
//       the widget whose texts are meant.)
//
//   QStringList paintedOverlapFaults(const QList<PaintedText>& texts)
//       Texts our own code paints side by side (a caption beside a date, a label above a
//       title) whose ink runs into each other's; a text painted twice in one place counts once.
//
//   double contrastRatio(QColor a, QColor b)   1 for equal colours, 21 for black on white.
//
//   For texts known only as pixels of a grab: backgroundOf(image) (its commonest colour),
//   inkContrast(image) (0-255 grey from that background; 100 reads well) and
//   inkLines(image, area [, darkerThan]) (the runs of dark rows in the area).
//
// Header only; include it in a test program that links Qt Widgets and platform/grid.

#include "platform/grid/flexgrid.h"
#include "platform/picturebox/picturebox.h"
#include "platform/text/olecolor.h"
#include "tests/support/paintdevice.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEngine>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <utility>

namespace zv::test {

// Below this ratio a text is hard to read (the large-text level of the web's accessibility
// guidelines). A disabled widget's text is meant to look faint: the style's own disabled
// grey on the window's grey is 1.6, and nothing may be fainter than that.
inline constexpr double kMinContrast = 3.0;
inline constexpr double kMinDisabledContrast = 1.5;

struct PaintedText
{
    QString text;
    QWidget* widget = nullptr; // the widget whose paint code drew it
    QRectF ink;                // where its glyphs' ink falls
    QRectF clip;               // what the painter let it fill (its clip and its widget's visible part)
    QRectF itemClip;           // the painter's own clip alone; empty when it set none
    QColor colour;             // the pen, with its alpha
};

struct PaintedItem
{
    QRect rect;
    QString text; // the whole text the item stands for; empty: only its place is checked
};

using zv::contrastRatio;

namespace textchecks {

// A paint engine that draws nothing and keeps every text item with its place.
class TextRecorder : public QPaintEngine
{
public:
    explicit TextRecorder(QList<PaintedText>& out) : QPaintEngine(QPaintEngine::AllFeatures), m_out(out) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawRects(const QRectF*, int) override {}
    void drawLines(const QLineF*, int) override {}
    void drawEllipse(const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
    Type type() const override { return User; }

    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        QPainter* painter = this->painter();
        if (!painter)
            return;
        PaintedText t;
        t.text = item.text();
        // A laid-out text (a line box's, a document's) comes as glyphs without their text.
        const bool glyphs = t.text.isEmpty() && item.width() > 0;
        if (t.text.trimmed().isEmpty() && !glyphs)
            return;
        QPaintDevice* device = painter->device();
        if (device && device->devType() == QInternal::Widget)
            t.widget = static_cast<QWidget*>(device);
        const QTransform toDevice = painter->deviceTransform();
        const QRectF ink = glyphs ? QRectF(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent())
                                  : QFontMetricsF(item.font()).tightBoundingRect(item.text()).translated(p);
        if (glyphs)
            t.text = QStringLiteral("(laid-out text)");
        t.ink = toDevice.mapRect(ink);
        QRectF visible = systemClip().isEmpty() ? QRectF(QPointF(0, 0), m_size) : systemClip().boundingRect();
        if (painter->hasClipping()) {
            t.itemClip = toDevice.mapRect(painter->clipBoundingRect());
            visible = visible.intersected(t.itemClip);
        }
        t.clip = visible;
        t.colour = painter->pen().color();
        m_out.append(t);
    }

    QSizeF m_size;

private:
    QList<PaintedText>& m_out;
};

class RecordingDevice : public ScreenMetricsDevice
{
public:
    RecordingDevice(QSize size, QList<PaintedText>& out) : ScreenMetricsDevice(size), m_engine(out)
    {
        m_engine.m_size = size;
    }
    QPaintEngine* paintEngine() const override { return &m_engine; }

private:
    mutable TextRecorder m_engine;
};

// The lines of a text as drawn (a mnemonic's '&' takes no room).
inline QStringList shownLines(QString text, bool mnemonic)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (mnemonic) {
        text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
        text.remove(QLatin1Char('&'));
        text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    }
    return text.split(QLatin1Char('\n'));
}

// The widest line as far as its ink reaches (the blank a glyph keeps on its right may
// fall outside the control without cutting anything).
inline int widest(const QFontMetrics& fm, const QStringList& lines)
{
    int w = 0;
    for (const QString& line : lines) {
        if (line.isEmpty())
            continue;
        w = std::max(w, fm.horizontalAdvance(line) - std::max(0, fm.rightBearing(line.back())));
    }
    return w;
}

// The height of the ink of a text of that many lines: the lines' spacing, and of the
// line box only what its glyphs cover (the project's font has a tall box with much air
// above and below the glyphs, which a cell may cut without cutting a character).
inline int linesHeight(const QFontMetrics& fm, const QStringList& lines)
{
    int top = 0, bottom = 0;
    for (const QString& line : lines) {
        if (line.trimmed().isEmpty())
            continue;
        const QRect ink = fm.tightBoundingRect(line);
        top = std::min(top, ink.top());
        bottom = std::max(bottom, ink.bottom() + 1);
    }
    return int(lines.size() - 1) * fm.lineSpacing() + (bottom - top);
}

// The lines a width gives a text when it wraps at blanks; a grid cell also breaks a
// word whose ink alone is wider than the cell.
// A negative slack breaks no word; a grid passes the padding its cells clip beyond.
inline QStringList wrappedLines(const QFont& font, const QString& text, int width, int breakSlack = -1)
{
    QString laid = text;
    laid.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QFontMetrics fm(font);
    bool tooWide = false;
    for (const QString& word : laid.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        tooWide = tooWide || widest(fm, {word}) > width + breakSlack;
    laid.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(laid, font);
    QTextOption option;
    option.setWrapMode(breakSlack >= 0 && tooWide ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::WordWrap);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(1, width));
        lines.append(laid.mid(line.textStart(), line.textLength()).remove(QChar::LineSeparator));
    }
    layout.endLayout();
    return lines;
}

// The first piece of a text that a line may not break inside (a word, or one Japanese
// character).
inline QString firstUnbreakable(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text);
    const qsizetype end = finder.toNextBoundary();
    return end > 0 ? text.left(end).trimmed() : text.trimmed();
}

inline QString nameOf(const QWidget* w)
{
    if (!w)
        return QStringLiteral("?");
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

inline QString rectText(const QRectF& r)
{
    return QStringLiteral("%1,%2 %3x%4")
        .arg(qRound(r.x()))
        .arg(qRound(r.y()))
        .arg(qRound(r.width()))
        .arg(qRound(r.height()));
}

inline QList<PaintedText> canvasTexts(const PictureCanvas& canvas, QWidget* widget, QPointF offset, QRectF clip)
{
    QList<PaintedText> texts;
    for (const PictureCanvas::PrintedText& p : canvas.printedTexts()) {
        PaintedText t;
        t.text = p.text;
        t.widget = widget;
        t.ink = p.ink.translated(offset);
        t.clip = clip;
        t.colour = p.colour;
        texts.append(t);
    }
    return texts;
}

// What a widget and its children paint, in the widget's pixels.
inline QList<PaintedText> recordedTexts(QWidget* widget)
{
    QList<PaintedText> texts;
    {
        RecordingDevice device(widget->size(), texts);
        widget->render(&device, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    QList<PictureBox*> boxes = widget->findChildren<PictureBox*>();
    if (auto* self = qobject_cast<PictureBox*>(widget))
        boxes.prepend(self);
    for (PictureBox* box : boxes) {
        if (!box->isVisibleTo(widget) && box != widget)
            continue;
        const QPoint at = box->mapTo(widget, QPoint(0, 0));
        QRect visible = box->visibleRegion().boundingRect().translated(at);
        if (visible.isEmpty())
            visible = QRect(at, box->size());
        texts += canvasTexts(box->canvas(), box, at, visible.intersected(QRect(at, box->canvas().pixelSize())));
    }
    return texts;
}

// The ink a glyph may put past its box without a cut a user can see: the anti-aliased
// fringe of a stroke, and the pixel or two that a glyph with a negative bearing (a
// half-width kana, a "j") reaches left of a label's edge.
inline constexpr double kSlack = 2.0;

// Whether the widget is the part of a scroll area that scrolls.
inline bool isViewport(const QWidget* w)
{
    auto* area = w ? qobject_cast<QAbstractScrollArea*>(w->parentWidget()) : nullptr;
    return area && area->viewport() == w;
}

// Typed text scrolls inside its box by design.
inline bool isEditor(const QWidget* w)
{
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        if (qobject_cast<const QLineEdit*>(p) || qobject_cast<const QTextEdit*>(p) ||
            qobject_cast<const QPlainTextEdit*>(p))
            return true;
        if (p->isWindow())
            break;
    }
    return false;
}

// The colour most of the given pixels share, with how many share it.
template <typename Pixels> std::pair<QRgb, int> commonestColour(const QImage& image, Pixels&& forEachPixel)
{
    QHash<QRgb, int> counts;
    forEachPixel([&](int x, int y) { ++counts[image.pixel(x, y) | 0xff000000u]; });
    QRgb best = 0;
    int bestCount = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > bestCount) {
            best = it.key();
            bestCount = it.value();
        }
    return {best, bestCount};
}

// The colour most of the pixels around a text have, if most of them share one (a text
// on a photograph has no single background to measure against).
inline std::optional<QColor> flatBackground(const QImage& image, const QRectF& ink, const QRectF& clip)
{
    const QRect ring = ink.toAlignedRect().adjusted(-2, -2, 2, 2);
    const QRect inside = clip.toAlignedRect().intersected(image.rect());
    int total = 0;
    const auto [best, bestCount] = commonestColour(image, [&](auto&& visit) {
        auto take = [&](int x, int y) {
            if (!inside.contains(x, y))
                return;
            visit(x, y);
            ++total;
        };
        for (int x = ring.left(); x <= ring.right(); ++x) {
            take(x, ring.top());
            take(x, ring.bottom());
        }
        for (int y = ring.top() + 1; y < ring.bottom(); ++y) {
            take(ring.left(), y);
            take(ring.right(), y);
        }
    });
    if (total < 8 || bestCount * 2 < total)
        return std::nullopt;
    return QColor(best);
}

// Collects one line for every text of the window that cannot be read whole.
class FitCheck
{
public:
    explicit FitCheck(QWidget* window) : m_window(window) {}

    QStringList run()
    {
        walk();
        // Every tab of every tab row, one after the other, as the user clicks through them.
        for (QTabBar* bar : m_window->findChildren<QTabBar*>()) {
            if (!bar->isVisibleTo(m_window) || bar->count() < 2)
                continue;
            const int was = bar->currentIndex();
            for (int i = 0; i < bar->count(); ++i) {
                if (i == was || !bar->isTabEnabled(i))
                    continue;
                bar->setCurrentIndex(i);
                QApplication::processEvents();
                m_where = QStringLiteral(" [tab %1]").arg(bar->tabText(i));
                walk();
            }
            bar->setCurrentIndex(was);
            QApplication::processEvents();
            m_where.clear();
        }
        m_found.removeDuplicates();
        return m_found;
    }

private:
    void walk()
    {
        for (QWidget* w : m_window->findChildren<QWidget*>()) {
            if (!w->isVisibleTo(m_window) || w->width() <= 0 || w->height() <= 0)
                continue;
            if (auto* label = qobject_cast<QLabel*>(w))
                checkLabel(label);
            else if (auto* push = qobject_cast<QPushButton*>(w))
                checkButton(push, QStyle::SE_PushButtonContents);
            else if (auto* check = qobject_cast<QCheckBox*>(w))
                checkButton(check, QStyle::SE_CheckBoxContents);
            else if (auto* radio = qobject_cast<QRadioButton*>(w))
                checkButton(radio, QStyle::SE_RadioButtonContents);
            else if (auto* box = qobject_cast<QGroupBox*>(w))
                checkGroupBox(box);
            else if (auto* bar = qobject_cast<QTabBar*>(w))
                checkTabs(bar);
            else if (auto* header = qobject_cast<QHeaderView*>(w))
                checkHeader(header);
            else if (auto* grid = qobject_cast<FlexGrid*>(w))
                checkGrid(grid);
            else if (auto* list = qobject_cast<QComboBox*>(w))
                checkList(list);
            else if (auto* edit = qobject_cast<QLineEdit*>(w))
                checkEdit(edit);
        }
        checkPainted();
    }

    void fail(const QWidget* w, const QString& text, const QString& what)
    {
        m_found.append(
            QStringLiteral("%1/%2%3 \"%4\": %5").arg(nameOf(m_window), nameOf(w), m_where, text.left(60), what));
    }

    void needs(const QWidget* w, const QString& text, QSize need, QSize room)
    {
        if (need.width() > room.width() || need.height() > room.height())
            fail(w, text,
                 QStringLiteral("needs %1x%2, has %3x%4")
                     .arg(need.width())
                     .arg(need.height())
                     .arg(room.width())
                     .arg(room.height()));
    }

    void checkLabel(QLabel* label)
    {
        const QString text = label->text();
        // A label that marks its own cut with "…" is held to what it paints.
        if (text.isEmpty() || label->inherits("zv::ElidedLabel"))
            return;
        const QFontMetrics fm(label->font());
        QRect room =
            label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
        int indent = label->indent();
        if (indent < 0 && label->frameWidth() > 0)
            indent = fm.horizontalAdvance(QLatin1Char('x')) / 2;
        if (indent > 0)
            room.setWidth(room.width() - indent);
        const bool rich =
            label->textFormat() == Qt::RichText || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
        if (rich) {
            QTextDocument doc;
            doc.setDefaultFont(label->font());
            doc.setDocumentMargin(0);
            doc.setHtml(text);
            if (label->wordWrap())
                doc.setTextWidth(room.width());
            needs(label, text, doc.size().toSize(), room.size());
        } else if (label->wordWrap()) {
            const QStringList lines = wrappedLines(label->font(), text, room.width());
            needs(label, text, QSize(widest(fm, lines), linesHeight(fm, lines)), room.size());
        } else {
            const QStringList lines = shownLines(text, label->buddy() != nullptr);
            needs(label, text, QSize(widest(fm, lines), linesHeight(fm, lines)), room.size());
        }
    }

    void checkButton(QAbstractButton* button, QStyle::SubElement contents)
    {
        const QString text = button->text();
        if (text.isEmpty())
            return;
        QStyleOptionButton opt;
        opt.initFrom(button);
        opt.text = text;
        opt.icon = button->icon();
        opt.iconSize = button->iconSize();
        if (auto* push = qobject_cast<QPushButton*>(button)) {
            if (push->autoDefault() || push->isDefault())
                opt.features |= QStyleOptionButton::AutoDefaultButton;
            if (push->isFlat())
                opt.features |= QStyleOptionButton::Flat;
        }
        const QRect room = button->style()->subElementRect(contents, &opt, button);
        const QFontMetrics fm(button->font());
        const QStringList lines = shownLines(text, true);
        int need = widest(fm, lines);
        if (!opt.icon.isNull())
            need += opt.iconSize.width() + 4;
        needs(button, text, QSize(need, linesHeight(fm, lines)), room.size());
        if (lines.size() > 1 && contents != QStyle::SE_PushButtonContents) {
            // The indicator is centred on the button; with more lines it stands beside a
            // later one and reads as the choice of the caption there.
            const QStyle::SubElement mark = contents == QStyle::SE_CheckBoxContents ? QStyle::SE_CheckBoxIndicator
                                                                                    : QStyle::SE_RadioButtonIndicator;
            const QRect indicator = button->style()->subElementRect(mark, &opt, button);
            const int firstTop = room.center().y() - int(lines.size()) * fm.lineSpacing() / 2;
            if (indicator.center().y() >= firstTop + fm.lineSpacing())
                fail(button, text, QStringLiteral("its indicator stands beside a later line of its caption"));
        }
    }

    void checkGroupBox(QGroupBox* box)
    {
        if (box->title().isEmpty())
            return;
        QStyleOptionGroupBox opt;
        opt.initFrom(box);
        opt.text = box->title();
        opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        if (box->isCheckable())
            opt.subControls |= QStyle::SC_GroupBoxCheckBox;
        opt.lineWidth = 1;
        opt.textAlignment = box->alignment();
        const QRect label = box->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, box);
        const QFontMetrics fm(box->font());
        const QStringList title = shownLines(box->title(), true);
        // The title is drawn from the left of its rectangle on, unclipped up to the box's edge.
        needs(box, box->title(), QSize(widest(fm, title), linesHeight(fm, title)),
              QSize(box->width() - label.left(), label.height()));
    }

    void checkTabs(QTabBar* bar)
    {
        const QFontMetrics fm(bar->font());
        const int space = bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
        for (int i = 0; i < bar->count(); ++i) {
            const QString text = bar->tabText(i);
            if (text.isEmpty() || !bar->isTabVisible(i))
                continue;
            const QRect tab = bar->tabRect(i);
            const QRect shown = tab.intersected(bar->rect());
            int need = widest(fm, shownLines(text, true)) + space;
            if (!bar->tabIcon(i).isNull())
                need += bar->iconSize().width() + 4;
            needs(bar, text, QSize(need, linesHeight(fm, {text})), QSize(shown.width(), shown.height()));
        }
    }

    void checkHeader(QHeaderView* header)
    {
        QAbstractItemModel* model = header->model();
        if (!model)
            return;
        const QFontMetrics fm(header->font());
        const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        for (int i = 0; i < header->count(); ++i) {
            if (header->isSectionHidden(i) || header->sectionSize(i) <= 0)
                continue;
            const QString text = model->headerData(i, header->orientation()).toString();
            if (text.isEmpty())
                continue;
            const QStringList lines = shownLines(text, false);
            const QSize need(widest(fm, lines) + 2 * margin, linesHeight(fm, lines));
            const QSize room = header->orientation() == Qt::Horizontal ? QSize(header->sectionSize(i), header->height())
                                                                       : QSize(header->width(), header->sectionSize(i));
            needs(header, text, need, room);
        }
    }

    // Any item of a list may be the one shown, so the widest must fit.
    void checkList(QComboBox* list)
    {
        if (list->isEditable() || list->count() == 0)
            return;
        // The drive list holds the machine's mount paths, which no layout can know; its
        // popup shows each whole.
        if (list->objectName() == QStringLiteral("Drive1"))
            return;
        QStyleOptionComboBox opt;
        opt.initFrom(list);
        opt.editable = false;
        opt.frame = list->hasFrame();
        opt.subControls = QStyle::SC_All;
        const QRect field =
            list->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, list);
        const QFontMetrics fm(list->font());
        QString wide;
        for (int i = 0; i < list->count(); ++i)
            if (fm.horizontalAdvance(list->itemText(i)) > fm.horizontalAdvance(wide))
                wide = list->itemText(i);
        needs(list, wide, QSize(widest(fm, {wide}), linesHeight(fm, {wide})), field.size());
    }

    // A typed text may scroll sideways, but a box lower than its font cuts every text.
    void checkEdit(QLineEdit* edit)
    {
        if (edit->parentWidget() && qobject_cast<QComboBox*>(edit->parentWidget()))
            return;
        QStyleOptionFrame opt;
        opt.initFrom(edit);
        opt.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, edit) : 0;
        opt.midLineWidth = 0;
        opt.state |= QStyle::State_Sunken;
        QRect r = edit->style()->subElementRect(QStyle::SE_LineEditContents, &opt, edit);
        const QMargins m = edit->textMargins();
        r = r.marginsRemoved(m).adjusted(2, 1, -2, -1);
        const QFontMetrics fm(edit->font());
        const QString text = edit->text().isEmpty() ? QStringLiteral("0") : edit->text();
        needs(edit, text, QSize(0, linesHeight(fm, {text})), r.size());
    }

    // Every cell, with its column's width and its row's height: a row lower than its
    // wrapped text cuts the last lines off.
    void checkGrid(FlexGrid* grid)
    {
        QFont font = grid->font();
        for (int r = 0; r < grid->rows(); ++r)
            for (int c = 0; c < grid->cols(); ++c) {
                const QString text = grid->textMatrix(r, c);
                if (text.isEmpty() || grid->colWidth(c) <= 0 || grid->rowHeight(r) <= 0)
                    continue;
                font.setBold(grid->model().cell(r, c).bold);
                const QFontMetrics fm(font);
                // A cell clips its text at its edge, two pixels of padding beyond the text's place
                // across and one above and below.
                const QRect place = grid->cellTextRect(r, c);
                const QRect room = place.adjusted(0, 0, 2, 2);
                const QString where = QStringLiteral(" (row %1, col %2)").arg(r).arg(c);
                const QStringList lines =
                    grid->wordWrap() ? wrappedLines(font, text, place.width(), 2) : shownLines(text, false);
                const QSize need(widest(fm, lines), linesHeight(fm, lines));
                // A wrapping grid shows the lines that fit and marks the cut with "…".
                if (grid->wordWrap() && need.width() <= room.width() && need.height() > room.height() &&
                    marksCut(grid, place))
                    continue;
                needs(grid, text + where, need, room.size());
                // A heading's breaks are the design's own.
                if (grid->wordWrap() && r >= grid->fixedRows() && c >= grid->fixedCols()) {
                    checkBreaks(grid, fm, text, place.width(), where);
                    checkNameBreaks(grid, text, lines, where);
                }
            }
    }

    // A file name shown on several lines is broken at its separators ("_", before ".jpg"),
    // never inside a word or a number ("…jp" / "g", "…500x80" / "00.jpg").
    void checkNameBreaks(FlexGrid* grid, const QString& text, const QStringList& lines, const QString& where)
    {
        static const QRegularExpression fileName(QStringLiteral("^\\S+\\.(jpe?g|png|gif|bmp|tiff?|html?)$"),
                                                 QRegularExpression::CaseInsensitiveOption);
        if (!fileName.match(QString(text).remove(QStringLiteral("\r\n"))).hasMatch())
            return;
        auto latin = [](QChar ch) { return ch.unicode() < 0x80 && ch.isLetterOrNumber(); };
        for (int i = 0; i + 1 < lines.size(); ++i) {
            const QString a = lines[i].trimmed(), b = lines[i + 1].trimmed();
            if (!a.isEmpty() && !b.isEmpty() && latin(a.back()) && latin(b.front())) {
                fail(grid, text + where, QStringLiteral("a file name broken inside a word: \"%1\" / \"%2\"").arg(a, b));
                return;
            }
        }
    }

    // Whether what the grid paints in the cell's place ends a line with "…".
    bool marksCut(FlexGrid* grid, const QRect& place)
    {
        if (m_gridTexts.first != grid) {
            // A cell beyond the viewport is painted when the user scrolls to it: the grid is
            // looked at made large enough to show every cell from its top-left position.
            const QSize was = grid->size();
            const QRect last = grid->cellTextRect(grid->rows() - 1, grid->cols() - 1);
            const QSize view = grid->viewport()->size();
            grid->resize(was + QSize(std::max(0, last.right() + 8 - view.width()),
                                     std::max(0, last.bottom() + 8 - view.height())));
            m_gridTexts = {grid, recordedTexts(grid->viewport())};
            grid->resize(was);
        }
        const QRectF around = QRectF(place).adjusted(-kSlack, -kSlack, kSlack, kSlack);
        for (const PaintedText& t : m_gridTexts.second)
            if (around.contains(t.ink.center()) && t.text.trimmed().endsWith(QChar(0x2026)))
                return true;
        return false;
    }

    // A break the program made before a word that still fits on the line: the text was
    // broken for another width or another font than the cell's.
    void checkBreaks(FlexGrid* grid, const QFontMetrics& fm, const QString& text, int width, const QString& where)
    {
        const QStringList hard = shownLines(text, false);
        for (int i = 0; i + 1 < hard.size(); ++i) {
            const QString next = firstUnbreakable(hard[i + 1]);
            // A path shown a folder to a line is broken where it is meant to be.
            if (next.isEmpty() || hard[i].endsWith(QLatin1Char('/')) || hard[i].endsWith(QLatin1Char('\\')))
                continue;
            const QStringList laid = wrappedLines(grid->font(), hard[i], width, 2);
            const QString last = laid.isEmpty() ? QString() : laid.back();
            if (widest(fm, {last + next}) <= width) {
                fail(grid, text + where,
                     QStringLiteral("broken before \"%1\", which has room on the line above").arg(next));
                return;
            }
        }
    }

    void checkPainted()
    {
        const QList<PaintedText> texts = recordedTexts(m_window);
        const QImage shot = m_window->grab().toImage();
        for (const PaintedText& t : texts) {
            if (!t.widget)
                continue;
            if (isEditor(t.widget)) {
                // A typed text may run past its box's end, but a box that has not been
                // typed in shows its text from the start (a path may show its end, where
                // the file's name is).
                const QRectF room = t.itemClip.isEmpty() ? t.clip : t.itemClip;
                auto* edit = qobject_cast<QLineEdit*>(t.widget);
                const bool path = edit && edit->text().startsWith(QLatin1Char('/'));
                if (!room.isEmpty() && t.ink.left() < room.left() - kSlack && !t.widget->hasFocus() && !path)
                    fail(t.widget, t.text,
                         QStringLiteral("its start is out of sight: painted at %1 in %2")
                             .arg(rectText(t.ink), rectText(room)));
                continue;
            }
            // A scrolled view cuts the items at its edges on purpose; only the item's own
            // clip counts there.
            const QRectF room = isViewport(t.widget) ? t.itemClip : t.clip;
            if (!room.isEmpty() && !room.adjusted(-kSlack, -kSlack, kSlack, kSlack).contains(t.ink))
                fail(t.widget, t.text, QStringLiteral("painted at %1, cut by %2").arg(rectText(t.ink), rectText(room)));
            checkContrast(shot, t);
        }
    }

    void checkContrast(const QImage& shot, const PaintedText& t)
    {
        // Only a text the user sees: not one under another widget.
        const QPoint middle = t.ink.center().toPoint();
        if (m_window->childAt(middle) != t.widget && !(t.widget == m_window && !m_window->childAt(middle)))
            return;
        const std::optional<QColor> back = flatBackground(shot, t.ink, t.clip);
        if (!back)
            return;
        QColor pen = t.colour;
        const double a = pen.alphaF();
        pen = QColor::fromRgbF(float(pen.redF() * a + back->redF() * (1 - a)),
                               float(pen.greenF() * a + back->greenF() * (1 - a)),
                               float(pen.blueF() * a + back->blueF() * (1 - a)));
        const double ratio = contrastRatio(pen, *back);
        const double least = t.widget->isEnabled() ? kMinContrast : kMinDisabledContrast;
        if (ratio < least)
            fail(t.widget, t.text,
                 QStringLiteral("%1 on %2: contrast %3, needs %4")
                     .arg(pen.name(), back->name())
                     .arg(ratio, 0, 'f', 2)
                     .arg(least, 0, 'f', 1));
    }

    QWidget* m_window;
    std::pair<FlexGrid*, QList<PaintedText>> m_gridTexts; // the last grid's painted texts
    QString m_where;
    QStringList m_found;
};

} // namespace textchecks

inline QStringList textFaults(QWidget* window)
{
    return textchecks::FitCheck(window).run();
}

inline QList<PaintedText> paintedTexts(QWidget* widget)
{
    return textchecks::recordedTexts(widget);
}

inline QList<PaintedText> paintedTexts(const PictureCanvas& canvas)
{
    return textchecks::canvasTexts(canvas, nullptr, QPointF(0, 0), QRectF(QPointF(0, 0), canvas.pixelSize()));
}

inline QStringList paintedItemFaults(const QList<PaintedText>& texts, const QList<PaintedItem>& items)
{
    QStringList found;
    QList<QString> shown(items.size());
    for (const PaintedText& t : texts) {
        const QPointF start(t.ink.left() + 1, t.ink.center().y());
        bool placed = false;
        for (int i = 0; i < items.size() && !placed; ++i) {
            if (!QRectF(items[i].rect).contains(start))
                continue;
            placed = true;
            shown[i] += t.text;
            if (!QRectF(items[i].rect)
                     .adjusted(-textchecks::kSlack, -textchecks::kSlack, textchecks::kSlack, textchecks::kSlack)
                     .contains(t.ink))
                found.append(QStringLiteral("%1 \"%2\": painted at %3, outside its item %4")
                                 .arg(textchecks::nameOf(t.widget), t.text.left(60), textchecks::rectText(t.ink),
                                      textchecks::rectText(items[i].rect)));
            if (!t.clip.isEmpty() &&
                !t.clip.adjusted(-textchecks::kSlack, -textchecks::kSlack, textchecks::kSlack, textchecks::kSlack)
                     .contains(t.ink))
                found.append(QStringLiteral("%1 \"%2\": painted at %3, cut by %4")
                                 .arg(textchecks::nameOf(t.widget), t.text.left(60), textchecks::rectText(t.ink),
                                      textchecks::rectText(t.clip)));
        }
    }
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    for (int i = 0; i < items.size(); ++i) {
        if (items[i].text.isEmpty())
            continue;
        const QString whole = QString(items[i].text).remove(blanks);
        const QString seen = QString(shown[i]).remove(blanks);
        if (!seen.contains(whole) && !seen.contains(QChar(0x2026)))
            found.append(QStringLiteral("item %1 \"%2\": shows \"%3\", cut without \"…\"")
                             .arg(i)
                             .arg(items[i].text.left(60), shown[i].left(60)));
    }
    return found;
}

inline QStringList paintedItemFaults(QWidget* widget, const QList<PaintedItem>& items)
{
    return paintedItemFaults(paintedTexts(widget), items);
}

inline QStringList paintedOverlapFaults(const QList<PaintedText>& texts)
{
    QStringList found;
    for (qsizetype i = 0; i < texts.size(); ++i)
        for (qsizetype j = i + 1; j < texts.size(); ++j) {
            const PaintedText& a = texts[i];
            const PaintedText& b = texts[j];
            if (a.text == b.text && a.ink == b.ink)
                continue;
            if (a.ink.intersects(b.ink))
                found.append(QStringLiteral("\"%1\" at %2 runs into \"%3\" at %4")
                                 .arg(a.text.left(60), textchecks::rectText(a.ink), b.text.left(60),
                                      textchecks::rectText(b.ink)));
        }
    found.removeDuplicates();
    return found;
}

// Checks of a grabbed widget or a drawn picture, for texts painted as pixels only.

// The most frequent colour of the image: the background of a label or a cell.
inline QRgb backgroundOf(const QImage& image)
{
    return textchecks::commonestColour(image,
                                       [&](auto&& visit) {
                                           for (int y = 0; y < image.height(); ++y)
                                               for (int x = 0; x < image.width(); ++x)
                                                   visit(x, y);
                                       })
        .first;
}

// How far the image's darkest or lightest pixel stands from its background, 0-255 in grey:
// a text that can be read stands at least 100 from it.
inline int inkContrast(const QImage& image)
{
    const int back = qGray(backgroundOf(image));
    int most = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            most = std::max(most, std::abs(qGray(image.pixel(x, y)) - back));
    return most;
}

// The lines of dark text in an area of the image: runs of pixel rows holding a pixel darker
// than mid grey (or than the grey given: a lighter one also finds a thin slash's faint
// steps), told apart by rows without one.
inline int inkLines(const QImage& image, const QRect& area, int darkerThan = 128)
{
    int lines = 0;
    bool inLine = false;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        bool ink = false;
        for (int x = area.left(); x <= area.right() && !ink; ++x)
            ink = qGray(image.pixel(x, y)) < darkerThan;
        if (ink && !inLine)
            ++lines;
        inLine = ink;
    }
    return lines;
}

} // namespace zv::test
