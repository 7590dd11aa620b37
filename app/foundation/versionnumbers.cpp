/*
 * Reads dotted version texts in three ways. IsNewerVersion reads major, minor and revision as
 * decimals and compares them with the running version. CompareVersionStrings reads up to four
 * 16-bit integer parts from each text. GetMajorMinorVersion cuts a text at its second dot. No
 * state is shared.
 */
#include "app/foundation/versionnumbers.h"

#include <QStringList>

#include <array>
#include <limits>

namespace zv {

namespace {

std::optional<double> number(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    // Surrounding spaces are ignored; empty or non-numeric text gives nothing.
    return ok ? std::optional<double>(v) : std::nullopt;
}

} // namespace

std::optional<bool> IsNewerVersion(const QString& version)
{
    // An empty version counts as not newer, not as unreadable.
    if (version.isEmpty())
        return false;
    QString major = QStringLiteral("0"), minor = QStringLiteral("0"), revision = QStringLiteral("0");
    const qsizetype first = version.indexOf(QLatin1Char('.'));
    if (first >= 0) {
        major = version.left(first);
        const qsizetype second = version.indexOf(QLatin1Char('.'), first + 1);
        if (second >= 0) {
            minor = version.mid(first + 1, second - first - 1);
            // The revision takes everything after the second dot, so in "5.2.10" it is 10.
            revision = version.mid(second + 1);
        }
    }
    // The revision after the second dot is read whole: "9.1" is the number 9.1.
    const auto ma = number(major), mi = number(minor), re = number(revision);
    if (!ma || !mi || !re)
        return std::nullopt;
    // These are the components of kRunningVersion.
    const double running[3] = {5, 2, 9};
    const double given[3] = {*ma, *mi, *re};
    // Major, then minor, decide the result; the revision counts only when both are equal. For
    // "5.3.0", the minor is 3 and 2 < 3 gives true.
    for (int i = 0; i < 2; ++i) {
        if (running[i] < given[i])
            return true;
        if (given[i] != running[i])
            return false;
    }
    return running[2] < given[2];
}

int CompareVersionStrings(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return -2;
    auto split = [](const QString& text, std::array<int, 4>& out) {
        out.fill(0);
        QString rest = text;
        for (int i = 0; i < 4; ++i) {
            QString part;
            // The fourth part takes all that remains, so for "1.2.3.4.5" the fourth part is "4.5".
            // That part fails toInt, and the result is 0.
            const qsizetype dot = i < 3 ? rest.indexOf(QLatin1Char('.')) : -1;
            if (dot < 0) {
                part = rest;
                rest.clear();
            } else {
                part = rest.left(dot);
                rest = rest.mid(dot + 1);
            }
            bool ok = false;
            const int v = part.trimmed().toInt(&ok);
            if (!ok || v < std::numeric_limits<int16_t>::min() || v > std::numeric_limits<int16_t>::max())
                return false;
            out[size_t(i)] = v;
            if (dot < 0)
                return true;
        }
        return true;
    };
    std::array<int, 4> va{}, vb{};
    if (!split(a, va) || !split(b, vb))
        return 0;
    for (size_t i = 0; i < 4; ++i) {
        if (va[i] != vb[i])
            return va[i] > vb[i] ? 1 : -1;
    }
    return 0;
}

QString GetMajorMinorVersion(const QString& version)
{
    const qsizetype first = version.indexOf(QLatin1Char('.'));
    if (first < 0)
        return version;
    const qsizetype second = version.indexOf(QLatin1Char('.'), first + 1);
    // In "5.2." the second dot ends the text, so the text is returned whole.
    if (second < 0 || second == version.size() - 1)
        return version;
    return version.left(second);
}

} // namespace zv
