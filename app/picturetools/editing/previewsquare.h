#pragma once
// The square preview of the rotation and correction windows: the form-coloured square
// (Shape1), optionally with its inscribed circle, diagonals and centre lines, and the
// preview bitmap (LEAD1) drawn whole, unscaled and centred. A press on the bitmap reports
// the bitmap's pixel and the keys held; a press beside it reports that. UI thread.

#include <QImage>
#include <QWidget>

namespace zv {

class PreviewSquare : public QWidget
{
    Q_OBJECT
public:
    explicit PreviewSquare(bool withGuides, QWidget* parent = nullptr);

    void setPreview(const QImage& image);
    const QImage& preview() const { return m_image; }
    void setPreviewShown(bool shown);
    // Where the bitmap stands in the square.
    QRect previewRect() const;

signals:
    void previewPressed(QPoint pixel, Qt::KeyboardModifiers modifiers);
    void besidePressed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool m_guides;
    bool m_shown = true;
    QImage m_image;
};

} // namespace zv
