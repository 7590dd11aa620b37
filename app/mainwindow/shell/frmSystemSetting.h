#pragma once
// frmSystemSetting "システム設定": the A/B mode of each drive type, expert mode, movies,
// dated copies, the drag-out picture sizes, the album-list and thumbnail options, what is
// restored at start, the explanation boxes, the scanner, the stock limits, the stock number
// in the status bar and a reset of all settings at exit. It reads the exchange values and
// the shared settings, and on "設定" writes them back (ApplySystemSettings); the main
// window applies them after the dialog closes. Modal (exec()).

#include "app/mainwindow/shell/systemsettingexchange.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace zv {

struct MainSettings;

class frmSystemSetting : public QDialog
{
    Q_OBJECT
public:
    struct Context
    {
        MainSettings& settings;
        SystemSettingExchange& exchange;
        bool& ResetSettingsAtExit;
        QString& TakeDateFormat;     // for the display settings dialog it opens
        double StockSizeDefault = 0; // bytes
        QString StockRootFolder;
    };
    explicit frmSystemSetting(Context context, QWidget* parent = nullptr);

    // The buttons' handlers.
    void Ok();
    bool ApplySystemSettings();
    void Help();
    void Defaults();
    void Check15_Click();
    void CheckAll(bool on);
    void ChangeLargeThumbMax();

private:
    void Form_Load();
    void buildBasicTab(QWidget* tab);
    void buildDisplayTab(QWidget* tab);
    void buildStockTab(QWidget* tab);
    // The view switches of the first tabs into the exchange.
    void readViewSwitches(SystemSettingExchange& x) const;
    // The stock's number and size limits, clamped with a message; false when the user
    // declines a limit below what the stock holds now.
    bool acceptStockLimits(int capacity, double sizeMb);
    static void selectOrAdd(QComboBox* box, const QString& text);

    Context m_c;
    int m_stockCount = 0;
    double m_stockTotal = 0;
    QString m_scannerName;

    QTabWidget* sstSystemSetting;
    std::array<QRadioButton*, 6> optModeA{}, optModeB{};
    QComboBox* Combo5;
    QComboBox* Combo2;
    QComboBox* Combo4;
    QCheckBox* Check8;
    QCheckBox* Check14;
    QCheckBox* Check1;
    QCheckBox* Check16;
    QLabel* Label8;
    std::array<QCheckBox*, 2> Check2{};
    QComboBox* Combo1;
    QCheckBox* chkSlidein;
    QCheckBox *Check3, *Check4, *Check5, *Check6;
    QCheckBox *Check10, *Check11, *Check12, *Check13;
    std::array<QCheckBox*, 13> Check7{};
    QLabel* Label2;
    std::array<QComboBox*, 2> cmbTempOpen{};
    std::array<QLabel*, 2> lblTempOpen{};
    std::array<QLabel*, 2> lblTempOpenN{};
    QLabel* Label13;
    QCheckBox* Check9;
    QCheckBox* Check15;
    std::array<QPushButton*, 4> Command1{};
};

} // namespace zv
