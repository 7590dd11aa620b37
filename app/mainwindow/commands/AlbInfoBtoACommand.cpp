/*
 * Converts the album information of every album below a chosen root folder from its stock folder
 * back into the album folders, through the control's ConvertAlbInfoBtoA. The click handler refuses
 * in full-frame view or while an album is open, then asks for a root, checks it against the
 * documents folder for a user with limited rights, checks that it is writable, and asks for
 * confirmation. The status bar panel and the progress display are driven through the Setup
 * callbacks around the conversion.
 */
#include "app/mainwindow/commands/AlbInfoBtoACommand.h"

#include "control/IORVI.h"
#include "control/base/pathhelpers.h"
#include "platform/prompt/prompt.h"

#include <QFileInfo>
#include <QStringList>

namespace zv {

namespace {

const QString kTitle = QStringLiteral("アルバム情報をB→A変換");

} // namespace

bool AlbInfoBtoACommand::insideDocuments(const QString& root, const QString& documents)
{
    // An empty documents path never matches. For example, with documents "/home/u/Documents", the
    // root "/home/u/Documents/Trip" passes because the character at index 17 is '/', but
    // "/home/u/DocumentsOld" fails because that character is 'O'.
    if (documents.isEmpty() || !root.startsWith(documents))
        return false;
    // Whole paths are compared exactly: "Trip" and "trip" are two folders here.
    return root.size() == documents.size() || root.at(documents.size()) == QLatin1Char('/') ||
           documents.endsWith(QLatin1Char('/'));
}

void AlbInfoBtoACommand::mnuAlbInfoBtoAconvert_Click()
{
    // The command does nothing in full-frame view.
    if (m_ctx.host.fullFrameVisible())
        return;
    orvi::IORVI& c = m_ctx.orvi;
    if (c.AlbOpened()) {
        msgBox(QStringList{QStringLiteral("オープン中のアルバムを閉じてからシステム設定を"),
                           QStringLiteral("してください。"), QString(),
                           QStringLiteral("アルバムを閉じるには、メニューの"),
                           QStringLiteral("「ファイル」-「アルバムを閉じる」をクリックして"),
                           QStringLiteral("ください。"), QString()}
                   .join(QStringLiteral("\r\n")),
               MsgButtons::OK, kTitle);
        return;
    }
    // The views are switched to their refreshing state while the folder dialog is up and switched
    // back before any check. An empty root, from a cancelled dialog or a missing chooser, ends
    // silently.
    m_ctx.host.RefreshViews(true);
    QString root = m_setup.chooseFolder
                       ? m_setup.chooseFolder(QStringLiteral("ルートディレクトリ指定(書き込み可能のドライブのみ)"))
                       : QString();
    m_ctx.host.RefreshViews(false);
    if (root.isEmpty())
        return;
    // This check runs before trailing slashes are trimmed, so "/home/u/Documents/" still counts as
    // inside "/home/u/Documents".
    if (m_setup.LimitedRightsUser && !insideDocuments(root, m_setup.MyDocumentsPath)) {
        msgBox(QStringLiteral("権限の制限されているユーザーは\r\n自身の\"") +
                   QFileInfo(m_setup.MyDocumentsPath).fileName() + QStringLiteral("\"以外は変換できません。"),
               MsgButtons::OK, QStringLiteral("権限の制限確認"));
        return;
    }
    // Trailing slashes are trimmed, but a lone "/" is kept, because the loop stops at size 1.
    while (root.size() > 1 && root.endsWith(QLatin1Char('/')))
        root.chop(1);
    if (!orvi::IsFolderWritable(root)) {
        msgBox(QStringLiteral("このドライブは書き込みできません。"), MsgButtons::OK);
        return;
    }
    // Anything but OK, including Cancel, ends the command before any change is made.
    if (msgBox(QStringList{root, QString(), QStringLiteral(" 以下のアルバムがB→A変換されます。"), QString(),
                           QStringLiteral("よろしいですか？")}
                   .join(QStringLiteral("\r\n")),
               MsgButtons::OKCancel, kTitle, MsgIcon::None, 2) != MsgResult::OK)
        return;
    // The panel text and the progress display are only turned on when the status bar is visible.
    // Hiding the progress and the end text below run either way.
    const bool statusShown = m_setup.statusBarVisible && m_setup.statusBarVisible();
    if (statusShown) {
        if (m_setup.setPanel1)
            m_setup.setPanel1(QStringLiteral("B→A変換"));
        if (m_setup.showProgress)
            m_setup.showProgress(true);
    }
    m_ctx.host.setBusy(true);
    // The conversion runs synchronously while the busy state is on. Its outcome is not examined
    // here.
    c.ConvertAlbInfoBtoA(root);
    m_ctx.host.setBusy(false);
    if (m_setup.showProgress)
        m_setup.showProgress(false);
    if (m_setup.setPanel1)
        m_setup.setPanel1(QStringLiteral("B→A変換終了"));
}

} // namespace zv
