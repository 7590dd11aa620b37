#pragma once
// frmRotation: chooses how the focus picture is turned and mirrored: a quarter turn right
// or left, a half turn, none, or a free angle (scroll bar or typed) with its margins
// trimmed or filled with a margin colour. The square preview shows the picture turned,
// mirrored and with its stored corrections, the red trimming rectangle and hairlines. The
// picture file is never changed: the window hands back the four rotation values
// (RotationAngle kRotationCancelled after Cancel; the close box leaves them as handed in).

#include "app/picturetools/editing/editingvalues.h"
#include "app/picturetools/editing/picteditrules.h"

#include <QDialog>
#include <QImage>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace zv {

class PreviewSquare;

class frmRotation : public QDialog
{
    Q_OBJECT
public:
    frmRotation(const PictureEditInput& input, QWidget* parent = nullptr);

    // The values after the window closed.
    const RotationValues& values() const { return m_result; }

    int32_t CurAngle() const { return m_angle; }
    int HairlineDivs() const { return m_divs; }
    int32_t CurBackColor() const { return m_backColor; }
    const QImage& previewBitmap() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LayoutRotationForm();
    void RenderRotationPreview();
    void optionClicked(AngleOption option);
    void showAngle();
    void selectOption(AngleOption option);
    void angleEntered();
    void mirrorClicked();
    void trimClicked();
    void colourChosen(int index);
    void previewPressed(QPoint pixel, Qt::KeyboardModifiers modifiers);
    void execute();
    void help();
    AngleOption currentOption() const;

    PictureEditInput m_input;
    RotationValues m_result;
    QImage m_base;
    int32_t m_angle = 0;
    bool m_fliped = false;
    bool m_triming = false;
    int32_t m_backColor = kFormColour;
    int m_previewWidth = 0;
    int m_previewHeight = 0;
    bool m_ready = false;
    bool m_picking = false;
    int m_divs = 2;

    PreviewSquare* Shape1;
    QScrollBar* VScroll1;
    QFrame* Line3[5];
    QWidget* fraControl;
    QPushButton* Command1[3];
    QGroupBox* fraAngle;
    QRadioButton* Option1[5];
    QCheckBox* Check2;
    QCheckBox* Check1;
    QLineEdit* Text1;
    QComboBox* Combo1;
    QLabel* Label1;
    QLabel* Label2;
};

} // namespace zv
