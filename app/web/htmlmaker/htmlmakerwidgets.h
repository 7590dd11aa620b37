/*
 * Inline helpers the maker window uses to fill and read its controls. They build combo-box items
 * for numbers, point sizes and colour names, turn a stored int32 colour into a QColor or
 * style-sheet name, and provide a label that runs a callback on a left click. The point and colour
 * tables repeat those in htmllayout.cpp, whose look-ups return indices into these lists. Both
 * copies must therefore keep the same order.
 */
#pragma once
// Small widget helpers shared by the HTML page maker window's source files: the lists'
// items, the colour table and the clickable pictogram labels. Not for other modules.

#include "app/web/htmlmaker/htmlrecords.h"
#include "platform/text/crlf.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace zv::htmlmakerui {

// The title of the maker's refusals of typed texts.
inline const QString kMakerCaption = QStringLiteral("HTMLページメーカー");
constexpr int32_t kViewColour = 0xFFC0C0;
constexpr int kFontPoints[7] = {8, 10, 12, 14, 18, 24, 36};

// The nine kColorValues names come in the same order, plus a tenth for a custom colour, matching
// ColorListIndex's 9.
inline const char* const kColorNames[10] = {"ﾌｫｰﾑの色", "黒",       "赤",     "緑", "黄 ",
                                            "青",       "マゼンタ", "シアン", "白", "色指定"};
constexpr int32_t kColorValues[9] = {rgb(236, 233, 216), 0,        0xFF,     0xFF00,  0xFFFF,
                                     0xFF0000,           0xFF00FF, 0xFFFF00, 0xFFFFFF};

inline QColor qcolor(int32_t c)
{
    // A stored colour holds red in its low byte, green in the next and blue in the third; any
    // higher byte is ignored.
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

inline QString styleColour(int32_t c)
{
    // QColor::name gives the "#rrggbb" form that style sheets accept.
    return qcolor(c).name();
}

// A label that answers a click (the pictograms' count and colour labels).
class ClickLabel : public QLabel
{
public:
    ClickLabel(const QString& text, QWidget* parent, std::function<void()> onClick)
        : QLabel(text, parent), m_click(std::move(onClick))
    {
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // Only the left button on an enabled label triggers the callback; an empty callback does
        // nothing.
        if (event->button() == Qt::LeftButton && isEnabled() && m_click)
            m_click();
    }

private:
    std::function<void()> m_click;
};

inline QComboBox* makeList(QWidget* parent, const QString& name, const QStringList& items)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->addItems(items);
    return box;
}

inline QStringList numbers(int from, int to, int step = 1)
{
    // The items include `to` when the step lands on it: numbers(1, 10, 3) gives 1, 4, 7, 10.
    QStringList items;
    for (int i = from; i <= to; i += step)
        items << QString::number(i);
    return items;
}

inline QStringList pointItems()
{
    QStringList items;
    for (int p : kFontPoints)
        items << QString::number(p);
    return items;
}

inline QStringList colourItems()
{
    QStringList items;
    for (const char* n : kColorNames)
        items << QString::fromUtf8(n);
    return items;
}

inline void select(QComboBox* box, int index)
{
    // An index outside the items, such as -1, leaves the current selection as it is.
    if (index >= 0 && index < box->count())
        box->setCurrentIndex(index);
}

inline void setChecked(QCheckBox* box, int16_t value)
{
    // Any nonzero stored value checks the box, but boxValue reads back only 0 or 1.
    box->setChecked(value != 0);
}

inline int16_t boxValue(const QCheckBox* box)
{
    return box->isChecked() ? 1 : 0;
}

inline void setText(QLineEdit* box, const QString& text)
{
    // Equal text is not set again, so the cursor position and selection are kept.
    if (box->text() != text)
        box->setText(text);
}

} // namespace zv::htmlmakerui
