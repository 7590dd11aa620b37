#pragma once
// frmMakeTrimming: makes a trimmed copy of the focus picture. The trimming rectangle is
// edited over the working copy with the mouse (five modes: free, fixed ratio, fixed output
// width, height or size) or typed in full-size pixels; a preview shows the output. On
// execute the window confirms the output name in the file selection, checks the target,
// cuts the rectangle out of the full-size source, resizes it in the fixed-output modes,
// writes it as JPEG (temporary name, then renamed), removes the target's stale derived
// files and hands the path back (TrimResultFile, empty when nothing was made). The kept
// settings live in the caller for the program's run.

#include "app/picturetools/editing/editingvalues.h"
#include "app/picturetools/editing/trimrules.h"

#include <QDialog>
#include <QImage>

#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zv {

class SettingsStore;
class TrimArea;

class frmMakeTrimming : public QDialog
{
    Q_OBJECT
public:
    frmMakeTrimming(const TrimInput& input, TrimKept& kept, SettingsStore* settings, QWidget* parent = nullptr);

    QString TrimResultFile() const { return m_result; }

    // The file selection of an execution: the chosen path (empty: cancelled) for the
    // proposed one. The default shows frmFileSelectBox.
    using FileChooser = std::function<QString(const QString& proposed)>;
    void setFileChooser(FileChooser chooser) { m_chooser = std::move(chooser); }

    // State the window shows (also read by tests).
    int TrimMode() const { return m_mode; }
    const TrimRect& rect() const { return m_rect; }
    void setRect(const TrimRect& rect);
    QString magnificationText() const;
    QString TrimOutFile() const { return m_outFile; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The steps of loading: the lists with the kept choices, the proposed file, the
    // rectangle (the kept one when it suits this picture).
    void fillAspectList();
    void fillSizeLists();
    void chooseStartFile();
    void chooseStartRect();
    void LayoutTrimmingForm();
    void placeControls(int x, int frameWidth);
    void showWorkPicture(int areaW, int areaH);
    void showTrimPreview(int areaW, int areaH);
    void DrawTrimRect();
    void ResizeTrimRect(int part, double x, double y);
    void reapply();
    void selectMode(int mode);
    bool applyEntry(int index);
    void positionEntered(int index);
    void showPosition();
    void browse();
    void typedName();
    void execute();
    bool checkTrimTarget() const;
    bool writeTrimmedCopy();
    void help();
    TrimConstraints constraints() const;
    TrimOutput output() const;
    double minSide() const;
    void areaMouse(QEvent* event);

    TrimInput m_input;
    TrimKept& m_kept;
    SettingsStore* m_settings;
    FileChooser m_chooser;
    QString m_result;
    bool m_loading = true;
    int m_mode = 0;
    QString m_aspectText;
    double m_aspect = 4.0 / 3.0;
    int m_outWidth = 640;
    int m_outHeight = 480;
    QString m_sizeText;
    int m_sizeWidth = 640;
    int m_sizeHeight = 480;
    TrimRect m_rect;
    int m_workWidth = 0;
    int m_workHeight = 0;
    TrimView m_view;
    bool m_previewShown = false;
    bool m_dragging = false;
    int m_dragPart = 0;
    double m_dragX = 0;
    double m_dragY = 0;
    TrimRect m_dragRect;
    QString m_defaultFile;
    QString m_outFile;
    bool m_fileAccepted = false;

    TrimArea* Picture1;
    QPushButton* Command1[3];
    QGroupBox* Frame1;
    QRadioButton* Option1[5];
    QComboBox* Combo2[4];
    QLineEdit* Text2[4];
    QLabel* Label6;
    QPushButton* Command3[2];
    QPushButton* Command2[2];
    QLineEdit* Text1;
};

} // namespace zv
