#pragma once
// frmPicCompen: sets the seven image-quality values of the focus picture with six sliders
// (brightness, contrast, gamma, colour balance or hue, saturation, sharpness), with a
// square preview of the picture as stored (turned, mirrored, trimmed) and corrected, the
// level histogram of the preview under the sliders and an automatic mode that sets
// brightness and contrast from it. The picture file is never changed: the window hands
// back the seven values (CompenIntensity kCompenCancelled after Cancel; the close box
// leaves them as handed in).

#include "app/picturetools/editing/editingvalues.h"

#include <QDialog>
#include <QImage>

class QLabel;
class QPushButton;
class QFrame;

namespace zv {

class ImagingComponent;
class PreviewSquare;
class Slider;

class frmPicCompen : public QDialog
{
    Q_OBJECT
public:
    frmPicCompen(const PictureEditInput& input, QWidget* parent = nullptr);

    const CompenValues& values() const { return m_result; }
    // The values being edited.
    const CompenValues& current() const { return m_cur; }
    bool AutoLevelOn() const { return m_autoOn; }
    bool BalanceMode() const { return m_balanceMode; }
    const QImage& previewBitmap() const;
    const QImage& histogramPanel() const { return m_panel; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LayoutCompenForm();
    void PrepareCompenBase();
    void RenderCompenPreview();
    void DrawLevelHistogram(const ImagingComponent& lead2);
    void AutoLevel();
    void sliderChanged(int index);
    void setSliders(const CompenValues& values);
    void setSlider3Mode();
    void setAutoLabels();
    void help();
    // The working copy cropped to the picture inside its free-angle margins.
    void cropMargins(ImagingComponent& lead2) const;

    PictureEditInput m_input;
    CompenValues m_result;
    CompenValues m_cur;
    QImage m_base;
    int m_trimRefWidth = 0;
    int m_trimRefHeight = 0;
    bool m_ready = false;
    bool m_balanceMode = true;
    bool m_autoOn = false;
    bool m_rgb = false;
    QImage m_panel;

    PreviewSquare* Shape1;
    QFrame* Frame2;
    QPushButton* Command1[3];
    QPushButton* Command2[3];
    QFrame* Frame1;
    Slider* Slider1[6];
    QLabel* Label1[6];
    QLabel* Label2;
    QLabel* Label4[6];
    QLabel* Label3[2];
    QPushButton* Command3;
    QLabel* Picture1;
};

} // namespace zv
