#pragma once
// frmDisplaySet "表示設定": the display mode, over-scan ratio, captions with their sizes,
// colours and boldness, background colour, multi-picture captions and gaps, free-count
// grid and slide times. It edits the main window's shared display values (MainSettings)
// only when "設定" is pressed; "ｷｬﾝｾﾙ" and the close box change nothing. Modal (exec()).

#include <QDialog>

#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace zv {

struct MainSettings;

class frmDisplaySet : public QDialog
{
    Q_OBJECT
public:
    // takeDateFormat receives the caption date format when the settings are stored.
    frmDisplaySet(MainSettings& settings, QString& takeDateFormat, QWidget* parent = nullptr);

    // The buttons' handlers (Command1(0) to Command1(3)).
    void Store();
    void Help();
    void Defaults();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void colourChosen(int row, int index);
    void showSample(int row);
    void showBackColour();

    MainSettings& m_settings;
    QString& m_takeDateFormat;
    bool m_loading = false;
    // Working copies while the dialog is open.
    int32_t m_backColor = 0;
    std::array<int32_t, 3> m_textColors{};
    int m_magDisplay = 0;

    std::array<QRadioButton*, 7> Option1{};
    QCheckBox* Check7;
    QCheckBox* Check2;
    QComboBox* Combo3;
    QCheckBox* Check8;
    std::array<QCheckBox*, 7> Check5{};
    std::array<QComboBox*, 3> Combo4{};
    std::array<QComboBox*, 3> Combo5{};
    std::array<QLabel*, 3> Label6{};
    std::array<QCheckBox*, 3> Check6{};
    QLabel* Picture1;
    std::array<QCheckBox*, 7> Check1{};
    QCheckBox* Check3;
    std::array<QComboBox*, 2> Combo6{};
    QComboBox* Combo1;
    QComboBox* Combo2;
    QComboBox* Combo7;
    QComboBox* Combo8;
    QCheckBox* Check4;
    QCheckBox* Check9;
    std::array<QPushButton*, 4> Command1{};
};

} // namespace zv
