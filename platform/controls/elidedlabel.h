#pragma once
// A one-line label whose text, when wider than the label, is drawn cut at its end with
// "…" and offered whole in the tooltip; text() stays the whole text. For panels whose
// width follows the window (a status bar), where a long album title would otherwise be
// cut off with nothing to tell. UI thread.

#include <QLabel>

namespace zv {

class ElidedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    // As narrow as "…": the layout may give it less room than the text needs.
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    QString shownText() const;
};

} // namespace zv
