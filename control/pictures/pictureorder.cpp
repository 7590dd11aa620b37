/*
 * Reorders the open album's picture table, either by moving a run of pictures to a new place
 * (MoveOrder) or by sorting all of them on a named field (ChangeOrder). Sorting collects pictures
 * with equal keys into groups and orders the groups with an exchange sort under KeyOrder. It then
 * writes the table back group by group, so equal pictures keep their relative order. Both calls
 * keep IndexPicNo on the same picture and set Edited; neither touches files.
 */
#include "control/pictures/pictureorder.h"

#include "control/base/pathhelpers.h"
#include "control/pictures/albumguards.h"
#include "control/pictures/comparedates.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <new>
#include <variant>
#include <vector>

namespace orvi {

namespace {

// Text keys compare case-insensitively with Japanese collation, Number keys as integers, and Date
// keys through CompareDates.
enum class KeyKind { Text, Number, Date };

using Key = std::variant<QString, qint64, double>;

// Holds one distinct key and every picture that has it. Equality follows KeyOrder::equal, so for
// text keys "A.jpg" and "a.jpg" share a group.
struct Group
{
    Key key;
    std::vector<int> members; // picture numbers in table order
};

struct KeyRule
{
    const char* name;
    KeyKind kind;
    // The alternative it returns must match kind, since KeyOrder reads it with std::get.
    Key (*of)(const PictureInfo&);
};

// Request names match case-insensitively. PicArea is width times height in int32, so 4000 x 3000
// gives 12000000.
const KeyRule kKeys[] = {
    {"FileName", KeyKind::Text, [](const PictureInfo& p) -> Key { return p.FileName; }},
    {"ModifiedDate", KeyKind::Date, [](const PictureInfo& p) -> Key { return p.ModifiedDate; }},
    {"TakeDate", KeyKind::Date, [](const PictureInfo& p) -> Key { return p.TakeDate; }},
    {"FileSize", KeyKind::Number, [](const PictureInfo& p) -> Key { return qint64(p.FileSize); }},
    {"PicArea", KeyKind::Number,
     [](const PictureInfo& p) -> Key { return qint64(int32_t(p.PicWidth) * int32_t(p.PicHeight)); }},
    {"Extension", KeyKind::Text, [](const PictureInfo& p) -> Key { return GetExtension(p.FileName).toLower(); }},
    {"Title", KeyKind::Text, [](const PictureInfo& p) -> Key { return p.Title; }},
    {"Comment", KeyKind::Text, [](const PictureInfo& p) -> Key { return p.Comment; }},
};

class KeyOrder
{
public:
    // Collation orders text keys that differ in more than letter case.
    explicit KeyOrder(KeyKind kind) : m_kind(kind), m_collator(QLocale(QLocale::Japanese, QLocale::Japan))
    {
        m_collator.setCaseSensitivity(Qt::CaseInsensitive);
    }

    bool equal(const Key& a, const Key& b) const
    {
        switch (m_kind) {
        case KeyKind::Text:
            return std::get<QString>(a).compare(std::get<QString>(b), Qt::CaseInsensitive) == 0;
        case KeyKind::Number:
            return std::get<qint64>(a) == std::get<qint64>(b);
        case KeyKind::Date:
            return std::get<double>(a) == std::get<double>(b);
        }
        return false;
    }

    // -1, 0 or 1 as a comes before, with or after b in ascending order.
    int compare(const Key& a, const Key& b) const
    {
        switch (m_kind) {
        case KeyKind::Text: {
            const QString& x = std::get<QString>(a);
            const QString& y = std::get<QString>(b);
            // Strings that are equal apart from case compare as 0 even where the collator would
            // separate them, which keeps compare consistent with equal.
            if (x.compare(y, Qt::CaseInsensitive) == 0)
                return 0;
            const int c = m_collator.compare(x, y);
            return c < 0 ? -1 : (c > 0 ? 1 : 0);
        }
        case KeyKind::Number: {
            const qint64 x = std::get<qint64>(a);
            const qint64 y = std::get<qint64>(b);
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        case KeyKind::Date:
            return CompareDates(std::get<double>(a), std::get<double>(b));
        }
        return 0;
    }

private:
    KeyKind m_kind;
    QCollator m_collator;
};

// placed lets IndexPicNo move at most once per call.
void placeIndex(OpenedAlbum& state, int from, int to, bool& placed)
{
    if (!placed && state.Album.IndexPicNo == from) {
        state.Album.IndexPicNo = int16_t(to);
        placed = true;
    }
}

} // namespace

PicOpStatus MoveOrder(ControlState& state, int16_t PuNo, int16_t& InsNo, int16_t& MovePicN)
{
    if (!AlbumChangeable(state))
        return PicOpStatus::Refused;
    const int picN = state.Album.PicN;
    const int r = MovePicN;
    // An InsNo inside the run PuNo..PuNo+r-1, or any position outside the table, is refused.
    if (InsNo < 0 || PuNo < 0 || PuNo >= picN || InsNo >= picN || PuNo == InsNo || !(InsNo < PuNo || InsNo >= PuNo + r))
        return PicOpStatus::Refused;
    if (r <= 0 || PuNo + r > picN) {
        state.ErrMsg = QStringLiteral("順番変更でエラーを起こしました");
        return PicOpStatus::Failed;
    }

    PictureTable& t = state.Pictures;
    const int index = state.Album.IndexPicNo;
    // The run is copied out first because the shifting loops overwrite its slots.
    const std::vector<PictureInfo> run(t.begin() + PuNo, t.begin() + PuNo + r);
    // An index picture inside the run moves with the run. Otherwise it follows the shifted picture
    // it sits on, through placeIndex.
    const int indexInRun = (index >= PuNo && index < PuNo + r) ? index - PuNo : -1;
    bool placed = false;
    int runStart = 0;
    if (InsNo < PuNo) {
        // The loop runs downward so each source is read before it is overwritten. With PuNo 2, r
        // 3, InsNo 0 and PicN 6, pictures 1 and 0 move to 4 and 3, and the run fills 0..2, giving
        // 2,3,4,0,1,5.
        for (int p = PuNo + r - 1; p >= InsNo + r; --p) {
            t[size_t(p)] = t[size_t(p - r)];
            if (indexInRun < 0)
                placeIndex(state, p - r, p, placed);
        }
        runStart = InsNo;
    } else {
        // The run lands with its last picture at InsNo. With PuNo 0, r 2 and InsNo 4, pictures
        // 2..4 shift to 0..2, and the run fills 3..4.
        for (int p = PuNo; p <= InsNo - r; ++p) {
            t[size_t(p)] = t[size_t(p + r)];
            if (indexInRun < 0)
                placeIndex(state, p + r, p, placed);
        }
        runStart = InsNo - r + 1;
    }
    for (int k = 0; k < r; ++k)
        t[size_t(runStart + k)] = run[size_t(k)];
    if (indexInRun >= 0)
        state.Album.IndexPicNo = int16_t(runStart + indexInRun);
    state.Edited = true;
    return PicOpStatus::Done;
}

PicOpStatus ChangeOrder(ControlState& state, const QString& Request, bool Reverse)
{
    if (!AlbumChangeable(state))
        return PicOpStatus::Refused;
    const KeyRule* rule = nullptr;
    for (const KeyRule& candidate : kKeys) {
        if (Request.compare(QLatin1String(candidate.name), Qt::CaseInsensitive) == 0)
            rule = &candidate;
    }
    // An unknown request sorts nothing but still sets Edited and reports Done.
    if (!rule) {
        state.Edited = true;
        return PicOpStatus::Done;
    }
    try {
        // PicN is clamped so that a value outside 0..kMaxPictures cannot index past the table.
        const int picN = std::clamp<int>(state.Album.PicN, 0, kMaxPictures);
        const KeyOrder order(rule->kind);
        std::vector<Group> groups;
        for (int n = 0; n < picN; ++n) {
            const Key key = rule->of(state.Pictures[size_t(n)]);
            auto found =
                std::find_if(groups.begin(), groups.end(), [&](const Group& g) { return order.equal(g.key, key); });
            // Groups appear in the order of their first picture in the table.
            if (found == groups.end())
                found = groups.insert(groups.end(), Group{key, {}});
            found->members.push_back(n);
        }
        // The exchange sort of the groups (over their positions): equal groups are never
        // exchanged with each other directly, and the members of a group keep their table
        // order in both directions.
        std::vector<size_t> sequence(groups.size());
        for (size_t i = 0; i < sequence.size(); ++i)
            sequence[i] = i;
        // after is the compare result that puts i behind j: 1 ascending and -1 with Reverse, so
        // keys comparing 0 never swap. Keys 3,1,2 become 1,3,2, then 1,2,3.
        const int after = Reverse ? -1 : 1;
        for (size_t i = 0; i < sequence.size(); ++i) {
            for (size_t j = i + 1; j < sequence.size(); ++j) {
                if (order.compare(groups[sequence[i]].key, groups[sequence[j]].key) == after)
                    std::swap(sequence[i], sequence[j]);
            }
        }
        std::vector<PictureInfo> sorted;
        sorted.reserve(size_t(picN));
        int newIndex = -1;
        for (size_t g : sequence) {
            for (int n : groups[g].members) {
                // The index picture's new position is found while copying out, so IndexPicNo
                // follows its picture.
                if (n == state.Album.IndexPicNo)
                    newIndex = int(sorted.size());
                sorted.push_back(state.Pictures[size_t(n)]);
            }
        }
        // Only the first picN slots are overwritten; the positions beyond keep what they held.
        std::copy(sorted.begin(), sorted.end(), state.Pictures.begin());
        if (newIndex >= 0)
            state.Album.IndexPicNo = int16_t(newIndex);
        state.Edited = true;
        return PicOpStatus::Done;
    } catch (const std::bad_alloc&) {
        state.ErrMsg = Request + QStringLiteral("の順番変更でエラーを起こしました");
        return PicOpStatus::Failed;
    }
}

} // namespace orvi
