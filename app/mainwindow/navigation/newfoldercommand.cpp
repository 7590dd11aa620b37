/*
 * Asks for a folder name under a tree folder and creates the folder, optionally as an empty album.
 * MakeTreeFolder normalises the parent and checks its drive, then loops over inputBox and
 * makeTypedFolder. Each round either makes the folder, asks again with the last answer as the
 * default (and perhaps a changed prompt), or stops on cancel. After success an album folder gets a
 * hidden sFolder and an album information file dated now.
 */
#include "app/mainwindow/navigation/newfoldercommand.h"

#include "app/foundation/albumfiles.h"
#include "app/foundation/pathhelpers.h"
#include "control/base/pathhelpers.h"
#include "platform/fs/attributes.h"
#include "platform/fs/dirlookup.h"
#include "platform/fs/fileops.h"
#include "platform/prompt/prompt.h"
#include "platform/text/crlf.h"
#include "platform/text/datevalue.h"

#include <QDateTime>

#include <memory>

namespace zv {

namespace {

const QString kMakeTitle = QStringLiteral("フォルダ作成");
const QString kNameTitle = QStringLiteral("ファイル名確認");

// Compared without letter case, so "SFOLDER" is refused too.
bool isReservedName(const QString& name)
{
    for (const char* n : {"sFolder", "rFolder", "pFolder"}) {
        if (name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// A number for the unsuitable-name message, as the system's error numbers were.
int errorNumber(const FsResult& r)
{
    // Any error not listed here gives 75; a name that isPortableFileName rejects arrives as
    // Invalid and shows 52.
    switch (r.error) {
    case FsError::Invalid:
        return 52;
    case FsError::Permission:
        return 70;
    case FsError::NotFound:
        return 76;
    case FsError::Exists:
        return 58;
    case FsError::NoSpace:
        return 61;
    default:
        return 75;
    }
}

// The parent's drive is ready and may be written; else the message says which.
bool parentWritable(const QString& parent)
{
    // Drive readiness is tested before writability, so an absent medium gets the not-ready message
    // rather than the read-only one.
    if (!IsDriveReady(parent)) {
        msgBox(QStringLiteral("ドライブが準備されていません。"), MsgButtons::OK, kMakeTitle);
        return false;
    }
    if (!orvi::IsFolderWritable(parent)) {
        msgBox(QStringLiteral("このドライブは書き込みできません。"), MsgButtons::OK, kMakeTitle);
        return false;
    }
    return true;
}

QString newFolderPrompt(const QString& parent, bool album)
{
    return QStringLiteral("ルートフォルダ") + kCrLf + kCrLf + QStringLiteral("  ") + parent + kCrLf + kCrLf +
           (album ? QStringLiteral("の下に新しいアルバムフォルダを作成できます。")
                  : QStringLiteral("の下に新しいフォルダを作成できます。")) +
           kCrLf + kCrLf +
           (album ? QStringLiteral("作成するアルバムフォルダ名を入力してください。")
                  : QStringLiteral("作成するフォルダ名を入力してください。"));
}

// Yes ends the question loop, AskAgain shows the input box again, and Cancelled makes
// MakeTreeFolder return empty.
enum class Made { Yes, AskAgain, Cancelled };

// Makes the typed folder under the parent, or says why the name cannot be used (the
// reserved names change the prompt of the next question).
Made makeTypedFolder(const QString& parent, const QString& base, const QString& answer, QString& prompt)
{
    // prompt is in/out: after a reserved name the refusal text also becomes the prompt of the next
    // input box.
    if (isReservedName(answer)) {
        prompt = QStringLiteral("このフォルダ名 : ") + answer + QStringLiteral(" は") + kCrLf +
                 QStringLiteral("ゼンドラボリストでは使用できません。") + kCrLf + kCrLf +
                 QStringLiteral("名前を変えてください。");
        msgBox(prompt, MsgButtons::OK, kMakeTitle);
        return Made::AskAgain;
    }
    QList<DirEntry> entries;
    // The existing-name check lists the parent's folders, hidden ones included, and compares
    // without letter case, so "Photos" blocks "photos".
    dirList(parent + QStringLiteral("/*"), Attr::Directory | Attr::Hidden, entries);
    bool exists = false;
    for (const DirEntry& e : entries)
        exists = exists || e.name.compare(answer, Qt::CaseInsensitive) == 0;
    // Both failure messages offer OK or Cancel; only Cancel leaves the loop.
    if (exists)
        return msgBox(QStringLiteral("同名のフォルダが既に存在します。") + kCrLf +
                          QStringLiteral("名前を変更してください。"),
                      MsgButtons::OKCancel, kNameTitle) == MsgResult::Cancel
                   ? Made::Cancelled
                   : Made::AskAgain;
    // A typed name is one component: no separators, nothing a removable medium refuses.
    const FsResult made = isPortableFileName(answer) ? makeFolder(base + QLatin1Char('/') + answer)
                                                     : FsResult::failure(FsError::Invalid, answer);
    if (made.ok())
        return Made::Yes;
    return msgBox(QStringLiteral("フォルダ名として不適当です。") + kCrLf + QStringLiteral("名前を変更してください。(") +
                      QString::number(errorNumber(made)) + QLatin1Char(')'),
                  MsgButtons::OKCancel, kNameTitle) == MsgResult::Cancel
               ? Made::Cancelled
               : Made::AskAgain;
}

// A new album folder gets its information folder and an empty album dated now.
void makeEmptyAlbum(const QString& folder)
{
    const QString sFolder = folder + QStringLiteral("/sFolder");
    // sFolder is made only when no such folder is found, and then hidden; an existing one is kept
    // as it is.
    if (dirFirst(sFolder, Attr::Directory | Attr::Hidden).isEmpty()) {
        makeFolder(sFolder);
        setFileAttributes(sFolder, Attr::Hidden);
    }
    orvi::AlbumInfo info;
    info.AlbDate = dateValueFromDateTime(QDateTime::currentDateTime());
    // The picture table stays empty, so the saved album holds no pictures.
    auto pictures = std::make_unique<orvi::PictureTable>();
    SaveAlbumInfo(folder, info, *pictures);
}

} // namespace

QString MakeTreeFolder(const QString& parentIn, bool album)
{
    QString parent = parentIn;
    // Trailing slashes are dropped but a lone "/" is kept: "/media/usb/" becomes "/media/usb".
    while (parent.size() > 1 && parent.endsWith(QLatin1Char('/')))
        parent.chop(1);
    if (!parentWritable(parent))
        return {};
    const QString title = album ? QStringLiteral("新規アルバムフォルダ作成") : QStringLiteral("新規フォルダ作成");
    QString answer = album ? QStringLiteral("新しいアルバムフォルダ") : QStringLiteral("新しいフォルダ");
    QString prompt = newFolderPrompt(parent, album);
    // For the root, base is empty, so the new path is "/name" rather than "//name".
    const QString base = parent == QLatin1String("/") ? QString() : parent;
    for (;;) {
        // The previous answer is the input box's default, so a refused name can be edited; an
        // empty answer counts as cancel.
        answer = inputBox(prompt, title, answer);
        if (answer.isEmpty())
            return {};
        const Made made = makeTypedFolder(parent, base, answer, prompt);
        if (made == Made::Cancelled)
            return {};
        if (made == Made::Yes)
            break;
    }
    const QString folder = base + QLatin1Char('/') + answer;
    if (album)
        makeEmptyAlbum(folder);
    return folder;
}

} // namespace zv
