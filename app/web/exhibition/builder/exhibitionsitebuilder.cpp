#include "app/web/exhibition/builder/exhibitionsitebuilder.h"

#include "app/foundation/paralleljobs.h"
#include "app/web/exhibition/builder/siteimages.h"
#include "app/web/exhibition/builder/sitenames.h"
#include "app/web/exhibition/builder/sitepages.h"
#include "app/web/exhibition/builder/siteresources.h"
#include "platform/prompt/prompt.h"

#include <QFileInfo>

namespace zv::exhibition {

namespace {
const QString kTitle = QStringLiteral("展示ページ作成");
}

bool ExhibitionSiteBuilder::MakeSiteImages()
{
    m_run = SiteRun{};
    // Nothing of the old site goes before every picture is known to be readable.
    return finish(rootHoldsNoAlbum() && CheckSitePictures(m_ctx, m_run) && exhibition::MakeSiteImages(m_ctx, m_run),
                  false);
}

bool ExhibitionSiteBuilder::CopySiteResources()
{
    return finish(exhibition::CopySiteResources(m_ctx, m_run), false);
}

bool ExhibitionSiteBuilder::MakeSitePages()
{
    return finish(exhibition::MakeSitePages(m_ctx, m_run), true);
}

bool ExhibitionSiteBuilder::finish(bool ok, bool lastStep)
{
    // A build stopped by the program's end is no failure to tell.
    if (!ok && windowJobsEnding())
        return false;
    if (!ok)
        reportFailure();
    if (!ok || lastStep)
        reportNotWritten();
    return ok;
}

QString ExhibitionSiteBuilder::firstThumbnailPage() const
{
    return m_ctx.records.PdsInfo.RootFolder + QLatin1Char('/') +
           ThumbnailPageFileName(m_ctx.records.PdsInfo.FilePrefix, 0);
}

bool ExhibitionSiteBuilder::rootHoldsNoAlbum()
{
    // The build empties the root and its site folders: the album's own folder there would
    // lose its pictures.
    const QString album = QFileInfo(m_ctx.openAlbFolder).canonicalFilePath();
    const QString root = QFileInfo(m_ctx.records.PdsInfo.RootFolder).canonicalFilePath();
    if (album.isEmpty() || root.isEmpty())
        return true;
    QStringList siteFolders = resourceFolders();
    for (const ImageFolder& folder : imageFolders())
        siteFolders << folder.folder;
    bool clash = album == root;
    for (const QString& folder : siteFolders)
        clash = clash || album == QFileInfo(root + QLatin1Char('/') + folder).canonicalFilePath();
    if (clash)
        return m_run.fail(
            kTitle, m_ctx.records.PdsInfo.RootFolder,
            QStringLiteral("アルバムのフォルダにはページを作成できません。別のルートフォルダを指定してください。"));
    // Anything else in the root (an album folder below it, the user's own files) would be
    // emptied or moved away by the build.
    QString foreign;
    if (HoldsOnlyMadeFiles(m_ctx.records.PdsInfo.RootFolder, siteFolderShape(), &foreign))
        return true;
    // One sentence a line: the message box is no wider than 800 pixels on common screens.
    return m_run.fail(kTitle, m_ctx.records.PdsInfo.RootFolder,
                      QStringLiteral("このフォルダはこのプログラムで作成したページではありません。\n") +
                          QStringLiteral("中のファイルを削除しないよう、ここには作成できません。\n") +
                          QStringLiteral("別のルートフォルダを指定してください。\n(") + foreign + QLatin1Char(')'));
}

bool ExhibitionSiteBuilder::buildSite()
{
    const bool built = MakeSiteImages() && CopySiteResources() && MakeSitePages();
    if (built)
        m_ctx.records.PdsInfo.TotalSiteBytes = m_run.bytes.value();
    return built;
}

void ExhibitionSiteBuilder::reportFailure() const
{
    if (!m_run.failure)
        return;
    const BuildFailure& f = *m_run.failure;
    if (m_run.failureShown) {
        // The missing corrected copy keeps its own box, with the file it looked for.
        msgBox(f.reason + QLatin1Char('\n') + f.file, MsgButtons::OK, f.step);
        return;
    }
    QString text = f.step + QStringLiteral("の途中で作成を中止しました。");
    if (!f.file.isEmpty())
        text += QLatin1Char('\n') + f.file;
    if (!f.reason.isEmpty())
        text += QLatin1Char('\n') + f.reason;
    msgBox(text, MsgButtons::OK, kTitle, MsgIcon::Exclamation);
}

void ExhibitionSiteBuilder::reportNotWritten() const
{
    if (m_run.notWritten.isEmpty())
        return;
    constexpr int kShown = 20;
    QStringList lines = m_run.notWritten.mid(0, kShown);
    if (m_run.notWritten.size() > kShown)
        lines << QStringLiteral("ほか %1 件").arg(m_run.notWritten.size() - kShown);
    msgBox(QStringLiteral("次のファイルは作成できませんでした。\n") + lines.join(QLatin1Char('\n')), MsgButtons::OK,
           kTitle, MsgIcon::Exclamation);
}

} // namespace zv::exhibition
