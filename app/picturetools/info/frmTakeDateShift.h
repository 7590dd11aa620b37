#pragma once
// frmTakeDateShift: asks how the shooting dates of all pictures of the open album are to
// change: from the camera's date in the file, from the file's date, by the amount the user
// moves the index picture's date in a calendar, or by a signed time difference. It changes
// nothing itself: after it closed, DateChangeMode holds the mode (empty unless it closed
// through "実 行") and, for the two shift modes, DateShiftDelta the shift in days.

#include <QDialog>

#include <functional>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTimer;

namespace zv {

class MonthCalendar;
class UpDown;

class frmTakeDateShift : public QDialog
{
    Q_OBJECT
public:
    // shiftIndexDate: the index picture's shooting date; lastDateChangeMode: the mode applied last.
    frmTakeDateShift(double shiftIndexDate, const QString& lastDateChangeMode, QWidget* parent = nullptr);

    // The way in: shows the dialog modally; the mode ("" for no change) and, for the shift
    // modes, the shift in days in delta (left as it was otherwise).
    static QString ChooseDateChange(double shiftIndexDate, const QString& lastDateChangeMode, double& delta,
                                    QWidget* parent = nullptr);

    QString DateChangeMode() const { return m_mode; }
    double DateShiftDelta() const { return m_delta; }
    void setDateShiftDelta(double delta) { m_delta = delta; }
    double NewIndexDate() const { return m_newIndexDate; }

    // What "世界の   時差" shows instead of the program's world time page (for tests).
    void setWorldTimeWindow(std::function<void(QWidget* parent)> show) { m_worldTime = std::move(show); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int selectedOption() const;
    void chooseMode(int option);
    void buttonPressed(int index);
    void execute();
    void showWorldTimePage();
    void calendarDay(double dayValue);
    void resetDate();
    void UpdateShiftedDate();
    void writeLabels();
    void fitCalendar();

    double m_shiftIndexDate;
    double m_newIndexDate;
    QString m_mode;
    double m_delta = 0;
    int m_calendarDx = 0;
    int m_calendarDy = 0;
    std::function<void(QWidget*)> m_worldTime;

    QGroupBox* fraTakeDateShiftItem;
    QRadioButton* Option1[4];
    QPushButton* Command1[4];
    QFrame* Frame1;
    QLabel* Label6;
    MonthCalendar* MonthView1;
    QLabel* Label5[2];
    QPushButton* Command2;
    QLabel* Label7;
    QFrame* Frame2;
    QLabel* Label1;
    QLabel* Label2[4];
    QLabel* Label3[8];
    QLineEdit* Text1[4];
    UpDown* UpDown1[7];
    QPlainTextEdit* Text2;
    QTimer* Timer1;
};

} // namespace zv
