#pragma once
// frmFrameSelect ("額縁選択"): the modal chooser of one exhibition picture's ready-made
// frame: one of eight frame shapes, the edge width, the frame's proportions, the site's
// proportional-edge mode, the mat and its colour, and contrast, hue and colour intensity of
// the frame, with a preview of the finished frame's top-left corner. It knows nothing of
// pictures: the caller fills a FrameSelection, shows the dialog and takes the values back
// when OK is true. The preview's drawing lives beside it, without widgets.

#include <QDialog>
#include <QImage>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;

namespace zv {

struct FrameSelection
{
    int16_t ShapeNo = 3;
    int16_t WidthMm = 17;
    int16_t FitToPicture = 1;
    float Aspect = 1.33f;
    float Contrast = 0;
    int16_t Hue = 0;
    int16_t Intensity = 0;
    int16_t NoMat = 0;
    int32_t MatColor = 0xEEEEEE;
    int16_t WidthMode = 0;
    bool OK = false; // set by "確定"
};

// The frame's profile for an edge b pixels thick: bitmap pds_frame<shape>.bmp of the
// program folder resampled to 1 x b, then hue, intensity and contrast applied. Null when
// the bitmap cannot be read.
QImage FrameProfile(const QString& programFolder, int shape, int b, int hue, int intensity, int contrast);
// The preview of the frame's top-left corner on a surface of the given size: the mat (or
// white) with the profile as the top edge, the left edge and a mitred corner; "マットなし"
// beside the corner without mat.
QImage DrawFramePreview(const QImage& profile, QSize surface, bool mat, int32_t matColour);
// A typed width/height ratio: its number when it lies within 0.1 to 10.
std::optional<double> AcceptFrameRatio(const QString& answer);
// A mat colour brought into 0 to &HFFFFFF (a system colour becomes 0).
int32_t ClampMatColour(int64_t colour);

class frmFrameSelect : public QDialog
{
    Q_OBJECT
public:
    frmFrameSelect(FrameSelection& selection, const QString& programFolder, QWidget* parent = nullptr);

    // The preview as last drawn.
    QImage preview() const { return m_preview; }
    void confirm();
    void chooseRatio();
    void chooseMatColour();

private:
    void drawPreview();
    void slidersReleased();

    FrameSelection& m_sel;
    QString m_programFolder;
    bool m_loading = true;
    QImage m_preview;

    std::array<QPushButton*, 3> Command1{};
    QCheckBox* Check1;
    QButtonGroup* m_shapes;
    QComboBox* Combo1;
    QCheckBox* Check2;
    QPushButton* Label13;
    std::array<QRadioButton*, 2> Option1{};
    QPushButton* Label4;
    int32_t m_matColour = 0;
    std::array<QSlider*, 3> Slider1{};
    std::array<QLabel*, 3> Label17{};
    QLabel* picFrameDisp;
};

} // namespace zv
