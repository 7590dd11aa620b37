#pragma once
// frmChangeOrder: asks by which item, and in which direction, the pictures of the open
// album are to be reordered. It sorts nothing: the caller reads OrderKey (empty when
// cancelled or closed by the close box) and OrderDescend after it closed, and hands them to
// the album control. It opens with the choice applied last in this run.

#include <QDialog>

#include <cstdint>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace zv {

class frmChangeOrder : public QDialog
{
    Q_OBJECT
public:
    // lastOrderKey / lastOrderDescend: the sort applied last ("" and false before the first).
    frmChangeOrder(const QString& lastOrderKey, bool lastOrderDescend, QWidget* parent = nullptr);

    // The way in: shows the dialog modally; the chosen key ("" when cancelled) and, only for
    // a chosen key, the direction in descend.
    static QString ChooseOrder(const QString& lastOrderKey, bool lastOrderDescend, bool& descend,
                               QWidget* parent = nullptr);

    QString OrderKey() const { return m_orderKey; }
    // 0 ascending, -1 descending; keeps the value given to setOrderDescend until "実行".
    int16_t OrderDescend() const { return m_orderDescend; }
    void setOrderDescend(int16_t value) { m_orderDescend = value; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void execute();
    void cancel();
    void help();

    QString m_orderKey;
    int16_t m_orderDescend = 0;
    QGroupBox* fraOrder;
    QGroupBox* fraDirection;
    QRadioButton* Option1[8];
    QRadioButton* Option2[2];
    QLabel* lblOptionNote = nullptr;
    QRadioButton* m_noteOption = nullptr;
    QPushButton* Command1[3];
};

} // namespace zv
