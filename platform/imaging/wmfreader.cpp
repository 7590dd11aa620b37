/*
 * Measures and draws a metafile by running the helper process, so the metafile library runs
 * outside the program. pixelSize and render first refuse oversized or malformed bytes here, then
 * start the helper with the current limits as arguments and parse the first line of its answer.
 * render also checks the PNG that follows against the announced bitmap size and converts it to
 * RGB32. The limits are shared state, copied under a mutex once per call.
 */
#include "platform/imaging/wmfreader.h"

#include "platform/imaging/helperprocess.h"
#include "platform/imaging/imagefile.h"
#include "platform/imaging/wmfhelper/wmfprotocol.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>

#include <mutex>

namespace zv::wmf {

namespace {

std::mutex g_limitsMutex; // guards only the copy of the limits, never a helper's run
HelperLimits g_limits;

// The first line of the helper's answer: the picture's size and the bitmap's.
struct SizeLine
{
    QSize picture;
    QSize bitmap;
    qsizetype length = 0; // bytes up to and with the line's end
};

// The line must end within kMaxSizeLine bytes and hold exactly the tag and four non-negative
// integers split by single spaces. For example, "ZVWMF 800 600 400 300\n" gives picture 800 x 600,
// bitmap 400 x 300 and length 22.
std::optional<SizeLine> sizeLine(QByteArrayView output)
{
    const qsizetype end = output.indexOf('\n');
    if (end < 0 || end > protocol::kMaxSizeLine)
        return std::nullopt;
    const QList<QByteArray> words = output.first(end).toByteArray().split(' ');
    if (words.size() != 5 || words[0] != protocol::kSizeLineTag)
        return std::nullopt;
    int n[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        n[i] = words[i + 1].toInt(&ok);
        if (!ok || n[i] < 0)
            return std::nullopt;
    }
    return SizeLine{QSize(n[0], n[1]), QSize(n[2], n[3]), end + 1};
}

ImageResult notAPicture(const QString& why)
{
    return ImageResult::failure(ImageStatus::NotAPicture, why);
}

QString endText(const HelperRun& run)
{
    switch (run.end) {
    case HelperRun::End::TimedOut:
        return QStringLiteral("metafile takes too long to draw");
    case HelperRun::End::TooMuch:
        return QStringLiteral("metafile drawing is larger than asked");
    case HelperRun::End::Crashed:
        return QStringLiteral("metafile could not be drawn within the limits");
    case HelperRun::End::NotStarted:
        return QStringLiteral("metafile helper %1 could not be started").arg(helperPath());
    default:
        // Any other ending is judged by exit code: a refused or unreadable metafile counts as
        // damaged, and anything else as a drawing failure.
        return run.exitedWith(protocol::Refused) || run.exitedWith(protocol::Unreadable)
                   ? QStringLiteral("damaged Windows metafile")
                   : QStringLiteral("metafile could not be drawn");
    }
}

// What every call checks before a helper starts.
std::optional<ImageResult> refusedBeforeStart(QByteArrayView bytes)
{
    if (bytes.size() > kMaxFileBytes)
        return ImageResult::failure(ImageStatus::TooLarge, QStringLiteral("metafile is too large"));
    const QString why = checkInput(bytes);
    if (!why.isEmpty())
        return notAPicture(why);
    return std::nullopt;
}

QStringList limitArguments(const HelperLimits& limits)
{
    return {QString::number(limits.memoryMiB), QString::number(limits.cpuSeconds)};
}

} // namespace

HelperLimits helperLimits()
{
    std::lock_guard lock(g_limitsMutex);
    return g_limits;
}

void setHelperLimits(const HelperLimits& limits)
{
    std::lock_guard lock(g_limitsMutex);
    g_limits = limits;
}

QString helperPath()
{
    const QString fromEnvironment = qEnvironmentVariable("ZV_WMF_HELPER");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    const QString name = QString::fromLatin1(protocol::kProgramName);
    // Paths beside the running executable, and in ../libexec/zendravolist next to it, come before
    // the build-time paths. When none is an executable file, the built path is returned anyway,
    // and endText names it when the start fails.
    const QString programFolder = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    QStringList candidates;
    if (!programFolder.isEmpty()) {
        const QDir dir = QFileInfo(programFolder).dir();
        candidates << dir.filePath(name) << dir.filePath(QStringLiteral("../libexec/zendravolist/") + name);
    }
    candidates << QStringLiteral(ZV_WMF_HELPER_INSTALLED) << QStringLiteral(ZV_WMF_HELPER_BUILT);
    for (const QString& path : candidates) {
        const QFileInfo info(path);
        if (info.isFile() && info.isExecutable())
            return info.absoluteFilePath();
    }
    return QStringLiteral(ZV_WMF_HELPER_BUILT);
}

std::optional<QSize> pixelSize(QByteArrayView bytes)
{
    if (refusedBeforeStart(bytes))
        return std::nullopt;
    const HelperLimits limits = helperLimits();
    const HelperProcess helper(helperPath(), QStringList{QStringLiteral("size")} + limitArguments(limits));
    // Only the size line is wanted, so the output is bounded to kMaxSizeLine + 1 bytes. The helper
    // must exit with Done and report a non-empty picture.
    const HelperRun run = helper.run(bytes, limits.wallTime, protocol::kMaxSizeLine + 1);
    const auto line = sizeLine(run.output);
    if (!run.exitedWith(protocol::Done) || !line || line->picture.isEmpty())
        return std::nullopt;
    return line->picture;
}

ImageLoad render(QByteArrayView bytes, QSize minimumSize)
{
    ImageLoad load;
    if (auto refused = refusedBeforeStart(bytes)) {
        load.result = *refused;
        return load;
    }
    const HelperLimits limits = helperLimits();
    // An invalid minimum size, one with a negative side, is sent as 0 0, which asks for the whole
    // picture.
    const QSize least = minimumSize.isValid() ? minimumSize.expandedTo(QSize(0, 0)) : QSize(0, 0);
    const HelperProcess helper(helperPath(),
                               QStringList{QStringLiteral("render")} + limitArguments(limits) +
                                   QStringList{QString::number(least.width()), QString::number(least.height())});
    // The PNG of a bitmap is never much larger than its pixels; more output than that is a fault.
    auto outputLimit = [](QSize bitmap) {
        // This allows four bytes per pixel, one more per row, and 1 MiB of slack after the size
        // line; at 4096 x 4096 that is 64 MiB + 4096 + 1 MiB + 64 bytes.
        return protocol::kMaxSizeLine + 4 * qint64(bitmap.width()) * bitmap.height() + bitmap.height() + (1 << 20);
    };
    bool tooLarge = false;
    const HelperRun run = helper.run(
        bytes, limits.wallTime, outputLimit(QSize(kMaxRenderSide, kMaxRenderSide)), [&](QByteArrayView output) {
            const auto line = sizeLine(output);
            if (!line)
                return output.size() <= protocol::kMaxSizeLine;
            if (!imageSizeAllowed(line->picture.width(), line->picture.height())) {
                tooLarge = true;
                return false;
            }
            return line->bitmap == renderSize(line->picture, least) && output.size() <= outputLimit(line->bitmap);
        });
    const auto line = sizeLine(run.output);
    // fullSize is kept even when the run fails afterwards, so a refused or too-large picture still
    // reports its size.
    if (line)
        load.fullSize = line->picture;
    if (tooLarge) {
        load.result = ImageResult::failure(ImageStatus::TooLarge, QStringLiteral("metafile picture is too large"));
        return load;
    }
    if (!run.exitedWith(protocol::Done) || !line) {
        load.result = notAPicture(endText(run));
        return load;
    }
    QByteArray png = run.output.sliced(line->length);
    QBuffer buffer(&png);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    QImage image;
    // The size read from the PNG header is checked before decoding, so a bitmap other than the
    // announced one is never decoded; the decoded image must match as well.
    if (reader.size() != line->bitmap || !reader.read(&image) || image.size() != line->bitmap) {
        load.result = notAPicture(QStringLiteral("metafile could not be drawn"));
        return load;
    }
    load.image = toRgb32(image);
    return load;
}

} // namespace zv::wmf
