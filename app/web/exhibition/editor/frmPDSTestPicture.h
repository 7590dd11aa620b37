#pragma once
// frmPDSTestPicture: the viewer of a picture's framed test image on its background. A left
// press closes it; a right press on the picture takes the colour under the mouse as the
// picture's new single background colour (not when the picture has a background picture,
// backColour -1) and closes it. UI thread; shown modally by the site editor.

#include <QDialog>
#include <QImage>

#include <cstdint>

class QLabel;

namespace zv {

class frmPDSTestPicture : public QDialog
{
    Q_OBJECT
public:
    // backColour: the picture's background colour (red in the low byte), or -1; a right
    // press on the picture writes the picked colour into it.
    frmPDSTestPicture(const QImage& picture, const QString& caption, int32_t& backColour, QWidget* parent = nullptr);

    // For tests: a press at a point of the picture, as the window gets it.
    void pressOnPicture(QPoint at, Qt::MouseButton button);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QImage m_picture;
    int32_t& m_backColour;
    QLabel* Picture1;
};

} // namespace zv
