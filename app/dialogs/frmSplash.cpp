/*
 * Builds a fixed-size, frameless splash window: a framed panel holding the logo picture box and
 * labels for the product name, version and platform. The constructor does all the work. It loads
 * the picture for the month of the given date from the program folder into the picture box's
 * canvas when the file exists and decodes, and records the path and whether it was drawn. It then
 * draws the product name over the canvas whether or not a picture was painted.
 */
#include "app/dialogs/frmSplash.h"

#include "app/dialogs/splashabouttexts.h"
#include "app/dialogs/twips.h"
#include "app/foundation/textdrawing.h"
#include "platform/picturebox/picturebox.h"
#include "platform/programfolder/programfolder.h"
#include "platform/text/fontalias.h"

#include <QFile>
#include <QFrame>
#include <QImage>
#include <QLabel>

namespace zv {

namespace {

// Builds a font from the family that fontFamilyFor gives for the design's font name, at the given
// point size.
QFont gothic(double points, bool bold)
{
    QFont f(fontFamilyFor(QStringLiteral("ＭＳ Ｐゴシック")));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// Every label uses the bold gothic font at its own size.
QLabel* makeLabel(const char* name, QWidget* parent, double points)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFont(gothic(points, true));
    return l;
}

} // namespace

frmSplash::frmSplash(QWidget* parent, const QString& programFolderPath, const QDate& today) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSplash"));
    // Frameless, with no title bar; the frame child draws the border.
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    setFont(gothic(9, false));
    setFixedSize(twipsToPixels(7455), twipsToPixels(4620));

    fraMainFrame = new QFrame(this);
    fraMainFrame->setObjectName(QStringLiteral("fraMainFrame"));
    fraMainFrame->setFrameShape(QFrame::Box);
    fraMainFrame->setFrameShadow(QFrame::Sunken);
    fraMainFrame->setGeometry(twipsToPixels(45), 0, twipsToPixels(7380), twipsToPixels(4590));

    picLogo = new PictureBox(fraMainFrame);
    picLogo->setObjectName(QStringLiteral("picLogo"));
    picLogo->setGeometry(twipsToPixels(240), twipsToPixels(360), twipsToPixels(4815), twipsToPixels(3615));

    lblProductName = makeLabel("lblProductName", fraMainFrame, 12);
    lblProductName->setText(QString::fromLatin1(SplashAboutTexts::kProductName));
    lblProductName->adjustSize();
    lblProductName->move(twipsToPixels(5280), twipsToPixels(1200));

    // Right-aligned and sized to its text: its right edge stays where the design put it.
    lblVersion = makeLabel("lblVersion", fraMainFrame, 9.75);
    lblVersion->setText(SplashAboutTexts::splashVersion());
    lblVersion->setAlignment(Qt::AlignRight);
    lblVersion->adjustSize();
    lblVersion->move(twipsToPixels(6360), twipsToPixels(1680));

    lblPlatform = makeLabel("lblPlatform", fraMainFrame, 9.75);
    lblPlatform->setText(QStringLiteral("Linux"));
    lblPlatform->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblPlatform->setWordWrap(true);
    lblPlatform->setGeometry(twipsToPixels(5190), twipsToPixels(2760), twipsToPixels(2115), twipsToPixels(795));

    // The product name's right edge may pass the frame in this platform's font; keep
    // the labels inside it.
    for (QLabel* l : {lblProductName, lblVersion}) {
        // Example: with a frame 490 pixels wide and a label whose right edge is at 500, overflow
        // is 500 - 486 = 14, and the label moves 14 pixels left so its right edge sits at 486.
        const int overflow = l->geometry().right() - (fraMainFrame->width() - 4);
        if (overflow > 0)
            l->move(l->x() - overflow, l->y());
    }

    // An empty path means the program's own folder.
    const QString folder = programFolderPath.isEmpty() ? programFolder() : programFolderPath;
    m_picturePath = SplashAboutTexts::splashPicturePath(folder, today.month());
    PictureCanvas& canvas = picLogo->canvas();
    // The canvas is sized to the picture box before anything is painted on it.
    canvas.resize(picLogo->size());
    if (QFile::exists(m_picturePath)) {
        const QImage picture(m_picturePath);
        // A file that exists but does not load leaves the canvas unpainted and pictureShown false.
        if (!picture.isNull()) {
            canvas.paintPicture(picture, 0, 0);
            m_pictureShown = true;
        }
    }
    // The product name in yellow, centred on x 2400 with its top at y 1200.
    PrintAlignedText(canvas, QString::fromLatin1(SplashAboutTexts::kProductName), 2400, 1200, 7, 26, 0x00FFFF, 1);
    // Schedules a repaint so the canvas drawn here appears.
    picLogo->update();
}

} // namespace zv
