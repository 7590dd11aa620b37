#include "app/web/exhibition/builder/exhibitionsitebuilder.h"

#include "app/foundation/paralleljobs.h"
#include "app/web/exhibition/builder/siteimages.h"
#include "app/web/exhibition/builder/sitenames.h"
#include "app/web/exhibition/builder/sitepages.h"
#include "app/web/exhibition/builder/siteresources.h"
#include "platform/fs/safewrite.h"
#include "platform/prompt/prompt.h"

#include <QFileInfo>

namespace zv::exhibition {

namespace {
const QString kTitle = QStringLiteral("展示ページ作成");
}

bool ExhibitionSiteBuilder::MakeSiteImages()
{
    m_run = SiteRun{};
    m_claimed = false;
    // Nothing of the old site goes before every picture is known to be readable.
    if (!rootHoldsNoAlbum() || !CheckSitePictures(m_ctx, m_run) || !claimRoot())
        return finish(false, false);
    const bool made = exhibition::MakeSiteImages(m_ctx, m_run);
    // The old site was gone before the first new image in the order of the step.
    if (const FsResult deleted = m_oldSite.finish(); made && !deleted)
        return finish(m_run.fail(kTitle, m_ctx.records.PdsInfo.RootFolder, failureReason(deleted)), false);
    return finish(made, false);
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
    // What the build wrote into the root, also when it stopped on the way, is the build's.
    if (m_claimed && (!ok || lastStep)) {
        m_claimed = false;
        const QString why = RecordMadeFiles(WholeFolderScope(m_ctx.records.PdsInfo.RootFolder), m_run.made);
        if (ok && !why.isEmpty())
            ok = m_run.fail(kTitle, m_ctx.records.PdsInfo.RootFolder, why);
    }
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
    // The build replaces what is in the root: the album's folder (or its information folder)
    // there, or below it, would lose its pictures.
    const QString root = QFileInfo(m_ctx.records.PdsInfo.RootFolder).canonicalFilePath();
    for (const QString& folder : {m_ctx.openAlbFolder, m_ctx.albumInfoFolder}) {
        const QString album = QFileInfo(folder).canonicalFilePath();
        if (album.isEmpty() || root.isEmpty() || (album != root && !album.startsWith(root + QLatin1Char('/'))))
            continue;
        return m_run.fail(
            kTitle, m_ctx.records.PdsInfo.RootFolder,
            QStringLiteral("アルバムのフォルダにはページを作成できません。別のルートフォルダを指定してください。"));
    }
    return true;
}

bool ExhibitionSiteBuilder::claimRoot()
{
    // Only what the record of the builds names goes; anything else in the root is the user's.
    const QString root = m_ctx.records.PdsInfo.RootFolder;
    MadeCheck check = CheckMadeFiles(WholeFolderScope(root));
    // Everything refused in one question (a chmod -R of the site refuses every file it made):
    // moved to the desktop trash on the user's word, the rest is looked at again.
    if (check.state == MadeCheck::Foreign) {
        if (QString why; !AskToTrashRefused(check, kTitle, &why))
            return why.isEmpty() ? false : m_run.fail(kTitle, QString(), why);
        check = CheckMadeFiles(WholeFolderScope(root));
    }
    switch (check.state) {
    case MadeCheck::Foreign:
        return m_run.fail(kTitle, QString(), MadeRefusalText(check));
    case MadeCheck::Unrecorded:
        // A site of an older version, or files of the user's: to the trash, when the user agrees.
        if (QString why; !AskToTrashUnrecorded(check, {root}, kTitle, &why))
            return why.isEmpty() ? false : m_run.fail(kTitle, QString(), why);
        break;
    case MadeCheck::Made: {
        // The old site goes aside at once and is deleted while the new images are made.
        QString path;
        if (const FsResult taken = TakeMadeFilesAside(WholeFolderScope(root), check, m_oldSite, &path); !taken)
            return m_run.fail(kTitle, path, failureReason(taken));
        break;
    }
    case MadeCheck::DeleteWithoutAsking:
        break;
    }
    // Empty folders still standing go, and what the build writes is recorded as it goes.
    if (const QString why = BeginMadeFiles(WholeFolderScope(root), m_run.made); !why.isEmpty())
        return m_run.fail(kTitle, QString(), why);
    m_claimed = true;
    return true;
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
