// The test previews of the exhibition editor: a picture's framed test image in the viewer,
// from the picture and frame table, and its display page in the test site, from the comment
// layout table. Both compose through the site builder; the test site is removed when the
// editor closes.
#include "app/foundation/madefiles/maderecord.h"
#include "app/web/exhibition/editor/frmPDSTestPicture.h"
#include "app/web/exhibition/editor/frmVIZarado.h"
#include "app/web/exhibition/editor/pdssitebuilder.h"
#include "app/web/exhibition/editor/previewrules.h"
#include "app/web/exhibition/editor/vizaradologic.h"
#include "platform/fs/pathjoin.h"
#include "platform/grid/flexgrid.h"
#include "platform/prompt/prompt.h"

#include <QApplication>

namespace zv {

// Picture index's framed image for the user's screen class on its background; null when
// it cannot be made.
QImage frmVIZarado::makeTestPicture(int index)
{
    const PdsAlbum a = album();
    PdsBuildContext context = buildContext(a);
    const QImage classF = m_builder.MakeTestPicture(context, index);
    if (classF.isNull())
        return {};
    const PdsPictureSetting& p = m_records->PdsPictures[size_t(index)];
    QImage background;
    if (p.BgPicNo != 0) {
        background = m_builder.LoadTestBackground(context, p.BgPicNo - 1);
        if (background.isNull())
            return {};
    }
    return PrepareTestPicture(classF, m_ScreenClass, p.BgColor, background);
}

void frmVIZarado::showTestPicture(int index)
{
    m_PdsTestCaption =
        QString::number(index + 1) + QStringLiteral(" : ") + m_in.records->AlbumPics[size_t(index)].Title;
    if (!CheckPictureSizes(*m_records, index))
        return;
    PdsPictureSetting& p = m_records->PdsPictures[size_t(index)];
    for (;;) {
        m_PdsTestBackColor = p.BgPicNo != 0 ? -1 : p.BgColor;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const QImage picture = makeTestPicture(index);
        QApplication::restoreOverrideCursor();
        if (picture.isNull())
            return;
        {
            frmPDSTestPicture viewer(picture, m_PdsTestCaption, m_PdsTestBackColor, this);
            if (m_testPictureHook)
                m_testPictureHook(viewer);
            else
                viewer.exec();
        }
        // A colour picked on a single-colour background shows the picture again on it.
        if (p.BgPicNo != 0 || m_PdsTestBackColor == p.BgColor)
            return;
        p.BgColor = m_PdsTestBackColor;
        redrawFrameRow(index, false);
    }
}

void frmVIZarado::showTestPage(int index)
{
    FlexGrid* g = MSFlexGrid3;
    const int row = g->row(), col = g->col();
    if (!CheckPictureSizes(*m_records, index))
        return;
    const PdsAlbum a = album();
    PdsBuildContext context = buildContext(a);
    const QString root = testRootFolder();
    if (!testRootIsOurs())
        return;
    MadeNotes wrote;
    if (const QString why = BeginMadeFiles(WholeFolderScope(root), wrote); !why.isEmpty()) {
        msgBox(why, MsgButtons::OK, QStringLiteral("確認ページ"), MsgIcon::Exclamation);
        return;
    }
    m_TestSiteMade = true; // whatever is made of it goes when the editor closes
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool made = m_builder.MakeTestDisplayPage(context, root, index, wrote);
    recordTestRoot(wrote);
    QApplication::restoreOverrideCursor();
    if (!made)
        return;
    showPage(childPath(root, m_builder.DisplayPageFileName(m_records->PdsInfo.FilePrefix, index, m_ScreenClass)));
    FillCommentGrid(false);
    g->setCol(col);
    g->setRow(row);
}

} // namespace zv
