#pragma once
// frmTakeDateInput: sets one picture's shooting date and time: typed (western or era
// form), picked in a month calendar, shifted by hours, minutes and seconds, or taken
// from the file's modified date or the camera's date.
//
// InputTakeDate() is the way in: it shows the dialog modally and returns the accepted
// date, or the current one after Cancel or the close box. Dates are platform date values.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace zv {

class MonthCalendar;
class UpDown;

class frmTakeDateInput : public QDialog
{
    Q_OBJECT
public:
    // focusPicNo: the 0-based number of the picture, for the caption.
    frmTakeDateInput(double takeDateInputValue, double takeDateInputFileDate, double takeDateInputExifDate,
                     int focusPicNo, QWidget* parent = nullptr);

    static double InputTakeDate(double current, double fileDate, double exifDate, int focusPicNo,
                                QWidget* parent = nullptr);

    // The accepted date after OK; the date passed in otherwise.
    double TakeDateInputValue() const { return m_value; }
    // The date every control edits.
    double workingDate() const { return m_working; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The caption, the dates and the calendar for the picture; the window centred.
    void Form_Load(int focusPicNo);
    void fitToThisPlatform();
    void showWorkingDate();
    void takePreset(int index);
    void pickCalendarDay();
    void shiftTime(int unitIndex, int direction);
    void buttonPressed(int index);

    double m_value;
    double m_fileDate;
    double m_exifDate;
    double m_working;

    QPushButton* Command1[3];
    QLabel* Label2;
    QLineEdit* Text1;
    QLabel* Label4;
    MonthCalendar* MonthView1;
    QPushButton* Command2[3];
    QLabel* Label7;
    QLabel* Label3[3];
    UpDown* UpDown1[3];
    QLabel* Label1;
    QTimer* Timer1;
};

} // namespace zv
