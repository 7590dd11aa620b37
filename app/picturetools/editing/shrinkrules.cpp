/*
 * Turns the reduction window's typed entries into a ShrinkPlan and then makes the reduced copies
 * from it. CheckShrinkParameters runs its checks in a fixed order: ratio or box, quality, target
 * folder, picture count, names, overwrite and writability. It fills the plan as it goes and stops
 * at the first refusal or cancelled question, then asks for a final confirmation. MakeShrinkFiles
 * decodes, resizes and writes each selected picture in parallel jobs. Each job records its failure
 * in its own slot, so the lowest failed index can be reported together with the copies that
 * succeeded.
 */
#include "app/picturetools/editing/shrinkrules.h"

#include "app/foundation/copytarget.h"
#include "app/foundation/paralleljobs.h"
#include "app/foundation/pathhelpers.h"
#include "app/foundation/typedtext.h"
#include "app/picturetools/editing/editcopies.h"
#include "control/base/albuminfofiles.h"
#include "control/base/derivednames.h"
#include "control/base/pathhelpers.h"
#include "platform/imaging/imagingcomponent.h"
#include "platform/prompt/prompt.h"
#include "platform/text/crlf.h"
#include "platform/text/rounding.h"
#include "platform/threads/workprogress.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace zv {

namespace {

const QString kCheckTitle = QStringLiteral("パラメータチェック");

// Shows the message under the check title and returns false, so a check can end with return
// refuse(...).
bool refuse(const QString& text)
{
    msgBox(text, MsgButtons::OK, kCheckTitle);
    return false;
}

QString limitText()
{
    return QStringLiteral("出力画像の大きさが限界値(%1)を超えています。").arg(kShrinkSizeLimit);
}

QString unfitText(const QString& name)
{
    return QStringLiteral("ファイル名") + kCrLf + kCrLf + name + kCrLf + kCrLf +
           QStringLiteral("はファイル名として不適当です。");
}

} // namespace

// Splits at the first slash only, so "1/4" gives 1/4 and a plain number such as "0.5" gives 0.5/1.
// A zero denominator comes back as parsed; checkShrinkRatio and shrinkOutputSize test it
// themselves.
std::optional<ShrinkFraction> parseShrinkRatio(const QString& text)
{
    const qsizetype slash = text.indexOf(QLatin1Char('/'));
    if (slash < 0) {
        const auto v = TypedDecimal(text);
        if (!v)
            return std::nullopt;
        return ShrinkFraction{*v, 1.0};
    }
    const auto a = TypedDecimal(text.left(slash));
    const auto b = TypedDecimal(text.mid(slash + 1));
    if (!a || !b)
        return std::nullopt;
    return ShrinkFraction{*a, *b};
}

int shrinkQualityFactor(double quality)
{
    // E.g. quality 90: 10 x 2.53 + 2 = 27.3, rounded to 27.
    return int(roundHalfEven((100.0 - quality) * 2.53 + 2.0));
}

// Ratio mode multiplies both sides by numerator/denominator: 4000x3000 at 1/4 gives 1000x750. Box
// mode compares aspects in float: a picture wider than the box takes the box width, otherwise the
// box height, so 4000x3000 (1.333) in 800x800 gives 800x600. A zero denominator or a non-positive
// height gives the default QSize (-1, -1), which the callers' under-one-pixel tests catch.
QSize shrinkOutputSize(int picWidth, int picHeight, int category, const ShrinkFraction& ratio, QSize box)
{
    if (category == 0) {
        if (ratio.denominator == 0)
            return {};
        const double f = ratio.numerator / ratio.denominator;
        return {int(roundHalfEven(picWidth * f)), int(roundHalfEven(picHeight * f))};
    }
    if (picHeight <= 0 || box.height() <= 0)
        return {};
    const float a = float(picWidth) / float(picHeight);
    const float b = float(box.width()) / float(box.height());
    if (a > b)
        return {box.width(), int(roundHalfEven(box.width() / a))};
    return {int(roundHalfEven(box.height() * a)), box.height()};
}

QStringList shrinkNameLines(const QString& text)
{
    // CR LF becomes LF before splitting. Empty text yields one empty name, and a trailing line
    // break adds an empty last entry.
    QString normal = text;
    normal.replace(kCrLf, QStringLiteral("\n"));
    QStringList names;
    for (const QString& line : normal.split(QLatin1Char('\n'))) {
        qsizetype colon = -1;
        // A colon counts as the number prefix only at positions 1 to 6, so "12:a.jpg" gives
        // "a.jpg". A colon at position 0 or past 6 stays part of the name.
        for (qsizetype i = 1; i <= 6 && i < line.size(); ++i)
            if (line[i] == QLatin1Char(':')) {
                colon = i;
                break;
            }
        names << (colon < 0 ? line : line.mid(colon + 1));
    }
    return names;
}

QString shrinkNamesText(const QStringList& names)
{
    // Numbers from 1 with no trailing CR LF; reading it back with shrinkNameLines returns the
    // names unless a name holds an early colon.
    QStringList lines;
    for (qsizetype i = 0; i < names.size(); ++i)
        lines << QString::number(i + 1) + QLatin1Char(':') + names[i];
    return lines.join(kCrLf);
}

QString renumberedNames(const QString& text, const QString& type)
{
    QStringList names;
    // Earlier numbering is dropped: each name becomes its GetFileBaseName result, a dot and the
    // lower-case type, renumbered in order.
    for (const QString& name : shrinkNameLines(text))
        names << orvi::GetFileBaseName(name) + QLatin1Char('.') + type.toLower();
    return shrinkNamesText(names);
}

QString shrinkConfirmText(const QStringList& names)
{
    QString lines;
    // Ten or more names show names 1 to 9 and then a line with the total in place of the tenth,
    // e.g. 25 names list nine and the count 25; fewer than ten show no total.
    for (qsizetype i = 0; i < names.size() && i < 10; ++i) {
        if (i == 9)
            lines += QStringLiteral(" -------- 全部で %1 枚").arg(names.size()) + kCrLf;
        else
            lines += QStringLiteral(" %1 : ").arg(i + 1) + names[i] + kCrLf;
    }
    return QStringLiteral("以下の縮小画像を作成します。") + kCrLf + kCrLf + lines + kCrLf +
           QStringLiteral("よろしいですか？");
}

bool isUnfitFileName(const QString& name)
{
    // A leading dot hides the file: the album would never list the copy.
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')))
        return true;
    // Separators and NUL are refused because either could place the copy outside the folder.
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QChar(0)))
        return true;
    const QString base = orvi::GetFileBaseName(name);
    return base.isEmpty() || base == QStringLiteral(".") || base == QStringLiteral("..");
}

namespace {

// The ratio typed: a number or a fraction whose copies stay within the size limit and
// keep at least one pixel.
bool checkShrinkRatio(const ShrinkInput& input, const ShrinkForm& form, ShrinkPlan& plan)
{
    // An empty entry ends silently, with no message.
    if (form.ratioText.isEmpty())
        return false;
    // The raw text stays in the plan even when a later check refuses.
    plan.ShrinkRatio = form.ratioText;
    const auto ratio = parseShrinkRatio(form.ratioText);
    if (!ratio)
        return refuse(QStringLiteral("縮小率が数値ではありません"));
    // A zero denominator also ends silently.
    if (ratio->denominator == 0)
        return false;
    plan.ratio = *ratio;
    for (const auto& rec : input.SelPics) {
        const double f = ratio->numerator / ratio->denominator;
        // The limit test uses the unrounded product (a 6000-pixel side at 1/1 exceeds 5000). The
        // pixel test then uses the rounded size, so a 1-pixel side at 1/4 rounds to 0 and is
        // refused.
        if (rec.PicWidth * f > kShrinkSizeLimit || rec.PicHeight * f > kShrinkSizeLimit)
            return refuse(limitText());
        const QSize out = shrinkOutputSize(rec.PicWidth, rec.PicHeight, 0, *ratio, {});
        if (out.width() < 1 || out.height() < 1)
            return refuse(QStringLiteral("出力画像サイズが不適当です"));
    }
    return true;
}

// The box typed as "width,height": whole numbers within the size limit into which every
// copy fits with at least one pixel.
bool checkShrinkBox(const ShrinkInput& input, const ShrinkForm& form, ShrinkPlan& plan)
{
    if (form.boxText.isEmpty())
        return false;
    plan.OutPicSize = form.boxText;
    const qsizetype comma = form.boxText.indexOf(QLatin1Char(','));
    // Checked before the missing-comma case: "800," is refused with a message, while text with no
    // comma ends silently.
    if (comma == form.boxText.size() - 1)
        return refuse(QStringLiteral("出力画像サイズが不適当です"));
    if (comma < 0)
        return false;
    const auto w = TypedDecimal(form.boxText.left(comma));
    const auto h = TypedDecimal(form.boxText.mid(comma + 1));
    if (!w || !h)
        return refuse(QStringLiteral("出力サイズが数値ではありません"));
    const auto bw = roundToInt16(*w);
    const auto bh = roundToInt16(*h);
    // When roundToInt16 gives nothing, the check ends silently; the rest are tested against the
    // limit and against 1.
    if (!bw || !bh)
        return false;
    if (*bw > kShrinkSizeLimit || *bh > kShrinkSizeLimit)
        return refuse(limitText());
    if (*bw < 1 || *bh < 1)
        return refuse(QStringLiteral("出力画像サイズが不適当です"));
    plan.box = QSize(*bw, *bh);
    // Box mode can still round a side to zero for a very thin picture: 5000x1 in 100x100 gives
    // 100x0.
    for (const auto& rec : input.SelPics) {
        const QSize out = shrinkOutputSize(rec.PicWidth, rec.PicHeight, 1, {}, plan.box);
        if (out.width() < 1 || out.height() < 1)
            return refuse(QStringLiteral("出力画像サイズが不適当です"));
    }
    return true;
}

// The JPEG quality (0 to 100) when JPEG is written, and the bitmap depth (24 by default).
bool checkOutputQuality(const ShrinkForm& form, ShrinkPlan& plan)
{
    // Only JPEG output reads the quality entry.
    if (form.fileType == 0) {
        if (form.jpgQualityText.isEmpty())
            return false;
        plan.OutPicGrade_JPG = form.jpgQualityText;
        const auto q = TypedDecimal(form.jpgQualityText);
        if (!q)
            return refuse(QStringLiteral("画質が数値ではありません"));
        if (*q < 0 || *q > 100)
            return refuse(QStringLiteral("画質が数値が範囲オーバーです"));
        plan.qualityFactor = shrinkQualityFactor(*q);
    }
    // The BMP depth is read for either type; non-numeric or non-positive text falls back to 24.
    plan.OutPicGrade_BMP = form.bmpBitsText;
    plan.bmpBits = form.bmpBitsText.toInt();
    if (plan.bmpBits <= 0)
        plan.bmpBits = 24;
    return true;
}

// The target folder exists and is no album locked against editing; openAlbum tells
// whether it is the open album's own folder.
bool checkTargetFolder(const ShrinkInput& input, const ShrinkForm& form, ShrinkPlan& plan, bool& openAlbum)
{
    plan.folder = form.folderText;
    // Trailing slashes are trimmed, keeping a lone "/", so "/pics/" matches the open album's
    // "/pics" in the case-insensitive compare.
    while (plan.folder.size() > 1 && plan.folder.endsWith(QLatin1Char('/')))
        plan.folder.chop(1);
    if (plan.folder.isEmpty() || !QFileInfo(plan.folder).isDir())
        return refuse(QStringLiteral("保存するフォルダが見つかりません"));

    openAlbum = plan.folder.compare(input.OpenAlbFolder, Qt::CaseInsensitive) == 0;
    const QString protectedText = QStringLiteral("保存するアルバムが編集不可に設定されています。");
    // The open album's folder is judged by its read-only flag alone. Other folders refuse only
    // when FindTargetInfoFolder reports a positive code and the album info it finds opens and is
    // marked read only.
    if (openAlbum)
        return input.ShrinkReadOnlyAlb ? refuse(protectedText) : true;
    int code = 0;
    const QString infoFolder = FindTargetInfoFolder(plan.folder, input.StockRootFolder, code);
    if (code > 0) {
        orvi::AlbumInfo album;
        orvi::PictureTable table;
        bool old = false;
        if (orvi::OpenAlbumInfo(infoFolder, album, table, old) > 0 && album.ReadOnlyAlb)
            return refuse(protectedText);
    }
    return true;
}

// The pictures already in the folder and the copies stay within the limit; over it, the
// open album refuses and another folder asks.
bool checkPictureLimit(int count, int existing, bool openAlbum)
{
    // Counts the copies as new pictures even when some will overwrite existing ones.
    if (count + existing <= kCopyTargetPictureLimit)
        return true;
    if (openAlbum)
        return refuse(QStringLiteral("画像枚数が制限枚数(300)を超えますので実行できません"));
    return msgBox(QStringLiteral("画像枚数がこのプログラムで扱える制限枚数(300)を超えますが、") + kCrLf + kCrLf +
                      QStringLiteral("かまわず実行しますか？"),
                  MsgButtons::OKCancel, kCheckTitle, MsgIcon::Information, 2) == MsgResult::OK;
}

// The names typed, one a picture, given the extension of the chosen type (the names whose
// extension changes are shown once); false when the number of names differs.
bool chooseOutputNames(const ShrinkForm& form, int count, QStringList& typed, QStringList& names)
{
    // Missing lines become empty names, so the extension notice lists them and the count mismatch
    // is refused only after the notice.
    typed = shrinkNameLines(form.namesText);
    const QString wanted = form.fileType == 0 ? QStringLiteral("JPG") : QStringLiteral("BMP");
    QStringList fixedNames;
    for (int i = 0; i < count; ++i) {
        const QString name = i < typed.size() ? typed[i] : QString();
        // A name whose extension differs from the chosen type is listed, e.g. "a.png" under JPG.
        // "a.JPG" is not listed, but its output name still gets the lower-case "jpg".
        if (orvi::GetExtension(name).compare(wanted, Qt::CaseInsensitive) != 0)
            fixedNames << name;
        names << orvi::GetFileBaseName(name) + QLatin1Char('.') + wanted.toLower();
    }
    if (!fixedNames.isEmpty()) {
        QString text = QStringLiteral("以下のファイルの拡張子を修正します。") + kCrLf + kCrLf;
        for (const QString& name : fixedNames)
            text += kCrLf + name;
        msgBox(text, MsgButtons::OK, kCheckTitle);
    }
    if (typed.size() != count)
        return refuse(QStringLiteral("保存するファイルの数があっていません"));
    return true;
}

// Two copies under one name would overwrite each other, and a name that is no plain
// file name would land outside the folder or nowhere.
bool checkNamesFit(const QStringList& typed, const QStringList& names)
{
    for (qsizetype i = 0; i < names.size(); ++i) {
        // Both the typed and the rewritten name are checked, but the message quotes the typed one.
        if (isUnfitFileName(typed[i]) || isUnfitFileName(names[i]))
            return refuse(unfitText(typed[i]));
        // Duplicates compare case-insensitively, so "A.jpg" and "a.jpg" clash, and the later name
        // of the pair is reported.
        for (qsizetype j = 0; j < i; ++j)
            if (names[j].compare(names[i], Qt::CaseInsensitive) == 0)
                return refuse(unfitText(names[i]));
    }
    return true;
}

// Names already in the folder are overwritten only after the user agrees.
bool askOverwrite(const QStringList& names, const QStringList& existing)
{
    QStringList clashes;
    for (const QString& name : names)
        for (const QString& have : existing)
            if (have.compare(name, Qt::CaseInsensitive) == 0) {
                clashes << name;
                break;
            }
    if (clashes.isEmpty())
        return true;
    QString text = QStringLiteral("ファイル名") + kCrLf + kCrLf;
    for (const QString& name : clashes)
        text += name + kCrLf;
    text += kCrLf + QStringLiteral("が既に存在します。") + kCrLf + kCrLf + QStringLiteral("オーバーライトしますか？");
    return msgBox(text, MsgButtons::OKCancel, kCheckTitle, MsgIcon::None, 2) == MsgResult::OK;
}

} // namespace

bool CheckShrinkParameters(const ShrinkInput& input, const ShrinkForm& form, ShrinkPlan& plan)
{
    // Only the chosen category's entry is read; the other mode's plan fields keep their defaults.
    if (!(form.category == 0 ? checkShrinkRatio(input, form, plan) : checkShrinkBox(input, form, plan)))
        return false;
    bool openAlbum = false;
    if (!checkOutputQuality(form, plan) || !checkTargetFolder(input, form, plan, openAlbum))
        return false;

    const PictureTypes types{input.PicExt, input.AviExcuteEnable};
    QStringList existing;
    // ListPictureFiles gives the count used for the limit and fills existing with the names used
    // for the overwrite question.
    const int n = ListPictureFiles(plan.folder, existing, types);
    const int count = int(input.SelPics.size());
    if (!checkPictureLimit(count, n, openAlbum))
        return false;

    QStringList typed;
    QStringList names;
    if (!chooseOutputNames(form, count, typed, names) || !checkNamesFit(typed, names) || !askOverwrite(names, existing))
        return false;
    // Writability is tested only after the overwrite question, so this refusal can follow an
    // agreement to overwrite.
    for (const QString& name : names)
        if (!CanWriteFileInFolder(plan.folder, name))
            return refuse(unfitText(name));
    // Names are stored before the final question, so the plan holds them even when the user
    // cancels.
    plan.names = names;
    return msgBox(shrinkConfirmText(names), MsgButtons::OKCancel, QString(), MsgIcon::None, 2) == MsgResult::OK;
}

QString shrinkSourcePath(const ShrinkInput& input, const orvi::PictureInfo& rec)
{
    // copySourcePath picks the picture's source among the album's files; an empty result falls
    // back to the plain file in the open album's folder.
    QString path = copySourcePath(input.OpenAlbFolder, input.AlbumInfoFolder, rec.FileName, rec.PicModified,
                                  input.AviExcuteEnable);
    // A corrected copy gone from both names: the picture itself serves.
    if (path.isEmpty())
        path = input.OpenAlbFolder + QLatin1Char('/') + rec.FileName;
    return path;
}

QString ShrinkStopMessage(const ShrinkStop& stop, int count)
{
    // The failed picture is numbered from 1, so index 2 is reported as the third picture.
    QString text = QString::number(stop.index + 1) + QStringLiteral(" 枚目の画像") + QStringLiteral("\r\n") +
                   stop.source + QStringLiteral("\r\n") + QStringLiteral("で縮小画像の作成を中止しました。") +
                   QStringLiteral("\r\n\r\n") + stop.reason;
    // The registration sentence appears only when some copies were made, giving their count
    // against the total.
    if (!stop.made.isEmpty())
        text += QStringLiteral("\r\n\r\n") + QStringLiteral("それまでに作成した ") + QString::number(stop.made.size()) +
                QStringLiteral(" 枚(全 ") + QString::number(count) + QStringLiteral(" 枚中)は登録します。");
    return text;
}

bool MakeShrinkFiles(const ShrinkInput& input, const ShrinkForm& form, const ShrinkPlan& plan,
                     const std::function<void(double)>& progress, ShrinkStop* stop)
{
    const int count = int(input.SelPics.size());
    // One slot per picture lets each job record its own failure without sharing a field; a
    // negative count gives an empty vector.
    std::vector<ShrinkStop> stops(size_t(std::max(count, 0)));
    const auto shrinkOne = [&](int i) {
        const orvi::PictureInfo& rec = input.SelPics[i];
        const QString source = shrinkSourcePath(input, rec);
        auto stopped = [&](const QString& reason) {
            stops[size_t(i)] = ShrinkStop{i, source, reason, {}};
            return false;
        };
        // Uses the same size rule the checks applied, with the plan's ratio or box.
        const QSize out = shrinkOutputSize(rec.PicWidth, rec.PicHeight, form.category, plan.ratio, plan.box);
        // Decoded only as large as the copy needs: several pictures are made at once, and a
        // huge one decoded whole takes close to a gigabyte.
        // The decode takes most of a picture's time, the encode most of the rest.
        ImagingComponent lead;
        // Each ProgressStep covers a slice of this picture's share of the progress: 0 to 0.6 for
        // the load, 0.6 to 0.7 for the resize and 0.7 to 1 for the write.
        if (const ProgressStep part(0, 0.6); !loadCopySource(lead, source, out))
            return stopped(copySourceFailure(source));
        if (const ProgressStep part(0.6, 0.7);
            out.width() < 1 || out.height() < 1 || !lead.resize(out.width(), out.height()).ok())
            return stopped(QStringLiteral("この大きさには縮小できません。"));
        const QString path = plan.folder + QLatin1Char('/') + plan.names[i];
        const ProgressStep part(0.7, 1);
        // JPEG is written at 24 bits with the plan's quality factor; BMP uses the plan's depth and
        // a factor of 0.
        const bool ok = form.fileType == 0
                            ? writeCopyFile(lead.bitmap(), path, SaveFormat::Jpeg, 24, plan.qualityFactor)
                            : writeCopyFile(lead.bitmap(), path, SaveFormat::Bmp, plan.bmpBits, 0);
        if (!ok)
            return stopped(copyWriteFailure(path));
        return true;
    };
    if (progress)
        progress(0);
    const QList<bool> made =
        progress ? runWindowJobsShowing(count, shrinkOne, progress) : runWindowJobs(count, shrinkOne);
    // indexOf reports the lowest failed index, which need not be the first failure in time.
    const qsizetype failed = made.indexOf(false);
    if (failed < 0)
        return true;
    // Assigning the slot starts made empty; every picture whose job returned true is then
    // appended.
    if (stop) {
        *stop = stops[size_t(failed)];
        // Pictures that ran beside the failed one may have finished their copies too.
        for (int i = 0; i < count; ++i)
            if (made[i])
                stop->made.append(i);
    }
    return false;
}

} // namespace zv
