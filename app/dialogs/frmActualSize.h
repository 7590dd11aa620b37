#pragma once
// frmActualSize: one picture at its physical size (a part of a print, for judging how
// large it comes out), with a narrow margin; a click on the picture closes it.
//
// The caller sets the picture (CurPicture: the image and its size in hundredths of a
// millimetre), ActualSizeLeft/ActualSizeTop (twips) and ActualSizeCaption, then exec().

#include <QDialog>
#include <QImage>
#include <QSizeF>

namespace zv {

class PictureBox;

class frmActualSize : public QDialog
{
    Q_OBJECT
public:
    explicit frmActualSize(QWidget* parent = nullptr);

    void setCurPicture(const QImage& picture, const QSizeF& himetricSize);
    void setActualSizeLeft(int twips) { m_left = twips; }
    void setActualSizeTop(int twips) { m_top = twips; }
    void setActualSizeCaption(const QString& caption) { m_caption = caption; }

    void setVisible(bool visible) override;

private:
    void load();
    // The narrowest inner width that leaves the frame room for its title and close button.
    int leastWidth() const;

    QImage m_picture;
    QSizeF m_himetric;
    int m_left = 0;
    int m_top = 0;
    QString m_caption = QStringLiteral("実寸表示");
    bool m_loaded = false;

    PictureBox* picActualSize;
};

} // namespace zv
