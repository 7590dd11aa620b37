#pragma once
// frmMakeShrinkPicture: makes a reduced (or enlarged) copy of each picture handed over,
// scaled by a ratio or fitted into an output box, as JPEG of a chosen quality or BMP of a
// chosen depth, under names the user may edit one a line, into the open album's folder or
// any other. It checks every input, confirms, writes the copies (each under a temporary
// name, then renamed) and hands back the names it made; the caller records them. The six
// choices are kept under their settings keys.

#include "app/picturetools/editing/editingvalues.h"
#include "app/picturetools/editing/shrinkrules.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace zv {

class SettingsStore;

class frmMakeShrinkPicture : public QDialog
{
    Q_OBJECT
public:
    frmMakeShrinkPicture(const ShrinkInput& input, SettingsStore* settings, QWidget* parent = nullptr);
    ~frmMakeShrinkPicture() override;

    const ShrinkResult& result() const { return m_result; }
    // The form's values as an execution reads them.
    ShrinkForm form() const;

protected:
    void done(int result) override;

private:
    void typeChanged(int type);
    void chooseFolder();
    void execute();
    void help();
    void storeSettings();

    ShrinkInput m_input;
    SettingsStore* m_settings;
    ShrinkResult m_result;
    bool m_loading = true;
    bool m_stored = false;
    int m_category = 0;
    QString m_ratio;
    QString m_box;
    int m_type = 0;
    QString m_jpg;
    QString m_bmp;

    QPushButton* Command1[3];
    QLabel* Label6;
    QRadioButton* Option1[2];
    QComboBox* Combo1;
    QLabel* Label2;
    QComboBox* Combo2;
    QComboBox* Combo3;
    QLabel* Label4;
    QComboBox* Combo4[2];
    QLineEdit* Text1;
    QPushButton* Command2;
    QPlainTextEdit* Text2;
    QProgressBar* ProgressBar1;
};

} // namespace zv
