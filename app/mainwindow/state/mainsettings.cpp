/*
 * Loads, converts and saves the main window's settings from one static table of keys. Each row
 * gives a stored spelling, a storage type, a default and a function pointer that reaches the
 * matching MainSettings field. load walks the table and reads each key from the SettingsStore. It
 * converts the stored variant through convert, falls back to the key's default when conversion
 * fails, then bounds the stock size. save walks the same table in the same order, coerces each
 * field to the key's storage type and writes it. It skips keys by group and calls a hook right
 * after ReproduceTreeView. keys() exposes the read spellings and types.
 */
#include "app/mainwindow/state/mainsettings.h"

#include "app/foundation/settingsstore.h"
#include "control/base/olevariant.h"
#include "platform/text/datevalue.h"
#include "platform/text/rounding.h"

#include <variant>

namespace zv {

namespace {

using IntRef = int& (*)(MainSettings&);
using FloatRef = float& (*)(MainSettings&);
using BoolRef = bool& (*)(MainSettings&);
using TextRef = QString& (*)(MainSettings&);
using DoubleRef = double& (*)(MainSettings&);
using Field = std::variant<IntRef, FloatRef, BoolRef, TextRef, DoubleRef>;

// Marks keys whose default comes from MainSettingsDefaults at load time instead of the row's fixed
// def; None keeps def.
enum class Dyn { None, MainLeft, MainTop, MainWidth, MainHeight, StockSize, Printer, PaperCx, PaperCy, Now };
// Shelves rows are read from the store only when load gets keepShelves, and WindowPlace rows are
// written only when save gets windowNormal. save never writes the StockCheck row.
enum class Group { Plain, Shelves, WindowPlace, StockCheck };
// ZeroOrOne sends any loaded value other than 0 or 1 back to the default.
enum class Limit { None, ZeroOrOne };

struct Key
{
    const char* read;
    // In this table only Wspace and Hspace have a write spelling, WSpace and HSpace, so load and
    // save use different spellings for those two keys.
    const char* write; // the spelling the shutdown writes (nullptr: as read)
    SettingType type;
    Field field;
    // For Dyn rows this is an invalid QVariant that defaultOf replaces.
    QVariant def;
    Dyn dyn = Dyn::None;
    Group group = Group::Plain;
    Limit limit = Limit::None;
};

// The unary plus turns the captureless lambda into a plain function pointer so it fits a Field
// alternative. The parentheses make decltype(auto) deduce a reference, so an int member yields
// int& (*)(MainSettings&), and the member's type picks the variant alternative.
#define F(member) +[](MainSettings& s) -> decltype(auto) { return (s.member); }

using T = SettingType;

// Every key in the order the shutdown writes it.
const QList<Key>& table()
{
    // Built once on first call. Row order matters: save writes in this order and fires
    // afterStartupKeys after ReproduceTreeView, the fifth row.
    static const QList<Key> keys = {
        {"LastOpenAlbum", nullptr, T::Text, F(m_LastOpenAlbum), QString()},
        {"ReOpenLastOpenAlbum", nullptr, T::Int16, F(ReOpenLastOpenAlbum), 0},
        {"ReproduceOnlyHDD", nullptr, T::Int16, F(ReproduceOnlyHDD), 1},
        {"ResearchNewAlbum", nullptr, T::Int16, F(ResearchNewAlbum), 0},
        {"ReproduceTreeView", nullptr, T::Int16, F(ReproduceTreeView), 0},
        {"TwainSoureceName", nullptr, T::Text, F(TwainSoureceName), QString()},
        {"BookShelfN", nullptr, T::Int16, F(BookShelfN), 0, Dyn::None, Group::Shelves},
        {"BookShelfNo", nullptr, T::Int16, F(BookShelfNo), -1, Dyn::None, Group::Shelves},
        {"BookShelfRootFolder0", nullptr, T::Text, F(ShelfRootFolders[0]), QString(), Dyn::None, Group::Shelves},
        {"BookShelfInstanceNo0", nullptr, T::Int16, F(ShelfInstanceNos[0]), 0, Dyn::None, Group::Shelves},
        {"BookShelfRootFolder1", nullptr, T::Text, F(ShelfRootFolders[1]), QString(), Dyn::None, Group::Shelves},
        {"BookShelfInstanceNo1", nullptr, T::Int16, F(ShelfInstanceNos[1]), 0, Dyn::None, Group::Shelves},
        {"BookShelfRootFolder2", nullptr, T::Text, F(ShelfRootFolders[2]), QString(), Dyn::None, Group::Shelves},
        {"BookShelfInstanceNo2", nullptr, T::Int16, F(ShelfInstanceNos[2]), 0, Dyn::None, Group::Shelves},
        {"BookShelfRootFolder3", nullptr, T::Text, F(ShelfRootFolders[3]), QString(), Dyn::None, Group::Shelves},
        {"BookShelfInstanceNo3", nullptr, T::Int16, F(ShelfInstanceNos[3]), 0, Dyn::None, Group::Shelves},
        {"BookShelfRootFolder4", nullptr, T::Text, F(ShelfRootFolders[4]), QString(), Dyn::None, Group::Shelves},
        {"BookShelfInstanceNo4", nullptr, T::Int16, F(ShelfInstanceNos[4]), 0, Dyn::None, Group::Shelves},
        {"ListViewHN", nullptr, T::Int16, F(m_ListViewHN), 3, Dyn::None, Group::Shelves},
        {"ListIndexNo", nullptr, T::Int16, F(m_ListIndexNo), 2, Dyn::None, Group::Shelves},
        {"mnuFileListTitleDispChecked", nullptr, T::Boolean, F(mnuFileListTitleDispChecked), true, Dyn::None,
         Group::Shelves},
        {"mnuBigThumbChecked", nullptr, T::Boolean, F(mnuBigThumbChecked), true},
        {"mnuViewFileNameChecked", nullptr, T::Boolean, F(mnuViewFileNameChecked), true},
        {"LISTDISPLAY", nullptr, T::Boolean, F(m_ListDisplay), true},
        {"LISTOVERLAY", nullptr, T::Boolean, F(m_ListOverlay), true},
        {"ChkSlideinChecked", nullptr, T::Int16, F(ChkSlideinChecked), 0},
        {"mnuViewToolbarChecked", nullptr, T::Boolean, F(mnuViewToolbarChecked), true},
        {"mnuViewStatusBarChecked", nullptr, T::Boolean, F(mnuViewStatusBarChecked), true},
        {"ExpertMode", nullptr, T::Int16, F(ExpertMode), 0},
        {"ABMode0", nullptr, T::Int16, F(ABMode[0]), 0},
        {"ABMode1", nullptr, T::Int16, F(ABMode[1]), 0},
        {"ABMode2", nullptr, T::Int16, F(ABMode[2]), 0},
        {"ABMode3", nullptr, T::Int16, F(ABMode[3]), 0},
        {"ABMode4", nullptr, T::Int16, F(ABMode[4]), 0},
        {"ABMode5", nullptr, T::Int16, F(ABMode[5]), 0},
        {"SrcPhotoDefFolder", nullptr, T::Text, F(m_SrcPhotoDefFolder), QString()},
        {"AviExcuteEnable", nullptr, T::Int16, F(AviExcuteEnable), 0},
        {"TakeDateCopyEnable", nullptr, T::Int16, F(TakeDateCopyEnable), 1},
        {"StockNMax", nullptr, T::Int16, F(StockNMax), 5000},
        {"StockSize", nullptr, T::Number, F(StockSize), QVariant(), Dyn::StockSize},
        {"AlbumNameChangeDescription", nullptr, T::Int16, F(AlbumNameChangeDescription), 1},
        {"ToolTipTextDisplay", nullptr, T::Int16, F(ToolTipTextDisplay), 1},
        {"AlbumCopyDescription", nullptr, T::Int16, F(AlbumCopyDescription), 1},
        {"FileCopyDescription", nullptr, T::Int16, F(FileCopyDescription), 1},
        {"TrashMoveDescription", nullptr, T::Int16, F(TrashMoveDescription), 1},
        {"SysTrashMoveDescription", nullptr, T::Int16, F(SysTrashMoveDescription), 1},
        {"TrashBoxMoveDescription", nullptr, T::Int16, F(TrashBoxMoveDescription), 1},
        {"TrashBoxFolderMoveDescription", nullptr, T::Int16, F(TrashBoxFolderMoveDescription), 1},
        {"TrashBoxDescription", nullptr, T::Int16, F(TrashBoxDescription), 1},
        {"AlbumResizeDescription", nullptr, T::Int16, F(AlbumResizeDescription), 1},
        {"NewAlbumMakeDescription", nullptr, T::Int16, F(NewAlbumMakeDescription), 1},
        {"DropFileAddDescription", nullptr, T::Int16, F(DropFileAddDescription), 1},
        {"NonEdgeDescription", nullptr, T::Int16, F(NonEdgeDescription), 1},
        {"TemporaryOpenMsgDispDescription", nullptr, T::Int16, F(TemporaryOpenMsgDispDescription), 1},
        {"TmpOpenDescription", nullptr, T::Int16, F(TmpOpenDescription), 1},
        {"MainLeft", nullptr, T::Single, F(MainLeft), QVariant(), Dyn::MainLeft, Group::WindowPlace},
        {"MainTop", nullptr, T::Single, F(MainTop), QVariant(), Dyn::MainTop, Group::WindowPlace},
        {"MainWidth", nullptr, T::Single, F(MainWidth), QVariant(), Dyn::MainWidth, Group::WindowPlace},
        {"MainHeight", nullptr, T::Single, F(MainHeight), QVariant(), Dyn::MainHeight, Group::WindowPlace},
        {"MeWindowState", nullptr, T::Int16, F(MeWindowState), 0},
        {"DispBackColor", nullptr, T::Int32, F(DispBackColor), 0xDDDDDD},
        {"LargeThumbMax", nullptr, T::Int16, F(LargeThumbMax), 300},
        {"HeightGradeDispPicture", nullptr, T::Int16, F(HeightGradeDispPicture), 0},
        {"FullScreenTaskBar", nullptr, T::Boolean, F(FullScreenTaskBar), true},
        {"OverScan", nullptr, T::Single, F(OverScan), 1.2},
        {"DisplayType", nullptr, T::Int16, F(DisplayType), 0},
        {"MagDisplay", nullptr, T::Int16, F(MagDisplay), 1},
        {"TitleDisplay", nullptr, T::Int16, F(TitleDisplay), 1},
        {"TitleFontPoint", nullptr, T::Int16, F(TitleFontPoint), 20},
        {"TitleFontColor", nullptr, T::Int32, F(TitleFontColor), 0xFFFFFF},
        {"TitleFontBold", nullptr, T::Int16, F(TitleFontBold), 1},
        {"CommentDisplay", nullptr, T::Int16, F(CommentDisplay), 1},
        {"CommentFontPoint", nullptr, T::Int16, F(CommentFontPoint), 14},
        {"CommentFontColor", nullptr, T::Int32, F(CommentFontColor), 0xFFFFFF},
        {"CommentFontBold", nullptr, T::Int16, F(CommentFontBold), 0},
        {"CommentFileNameAdd", nullptr, T::Int16, F(CommentFileNameAdd), 0},
        {"TakeDateDisplay", nullptr, T::Int16, F(TakeDateDisplay), 1},
        {"TakeTimeDisplay", nullptr, T::Int16, F(TakeTimeDisplay), 1},
        {"TakeDateNengo", nullptr, T::Int16, F(TakeDateNengo), 1},
        {"TakeDateWeek", nullptr, T::Int16, F(TakeDateWeek), 1},
        {"TakeDateFontPoint", nullptr, T::Int16, F(TakeDateFontPoint), 14},
        {"TakeDateFontColor", nullptr, T::Int32, F(TakeDateFontColor), 0xFFFFFF},
        {"TakeDateFontBold", nullptr, T::Int16, F(TakeDateFontBold), 0},
        {"MultiTitleDisplay", nullptr, T::Int16, F(MultiTitleDisplay), 1, Dyn::None, Group::Plain, Limit::ZeroOrOne},
        {"MultiCommentDisplay", nullptr, T::Int16, F(MultiCommentDisplay), 1, Dyn::None, Group::Plain,
         Limit::ZeroOrOne},
        {"MultiTakeDateDisplay", nullptr, T::Int16, F(MultiTakeDateDisplay), 1, Dyn::None, Group::Plain,
         Limit::ZeroOrOne},
        {"MultiTakeTimeDisplay", nullptr, T::Int16, F(MultiTakeTimeDisplay), 0, Dyn::None, Group::Plain,
         Limit::ZeroOrOne},
        {"MultiDateNengo", nullptr, T::Int16, F(MultiDateNengo), 1, Dyn::None, Group::Plain, Limit::ZeroOrOne},
        {"MultiTakeDateWeek", nullptr, T::Int16, F(MultiTakeDateWeek), 1, Dyn::None, Group::Plain, Limit::ZeroOrOne},
        {"MultiTextDisplayOuter", nullptr, T::Int16, F(MultiTextDisplayOuter), 0, Dyn::None, Group::Plain,
         Limit::ZeroOrOne},
        {"MultiCommentFileNameAdd", nullptr, T::Int16, F(MultiCommentFileNameAdd), 1, Dyn::None, Group::Plain,
         Limit::ZeroOrOne},
        {"FreeDispXN", nullptr, T::Int16, F(FreeDispXN), 3},
        {"FreeDispYN", nullptr, T::Int16, F(FreeDispYN), 3},
        {"Wspace", "WSpace", T::Int16, F(WSpace), 4},
        {"Hspace", "HSpace", T::Int16, F(HSpace), 4},
        {"MailPicWidth", nullptr, T::Int16, F(MailPicWidth), 1024},
        {"MailPicHeight", nullptr, T::Int16, F(MailPicHeight), 768},
        {"CellularWidth", nullptr, T::Int16, F(CellularWidth), 240},
        {"CellularHeight", nullptr, T::Int16, F(CellularHeight), 320},
        {"CellularRotation", nullptr, T::Int16, F(CellularRotation), 1},
        {"SlideDurationTime", nullptr, T::Single, F(SlideDurationTime), 3},
        {"csSlideDurationTime", nullptr, T::Single, F(csSlideDurationTime), 0.2},
        {"ContShotEnable", nullptr, T::Int16, F(ContShotEnable), 1},
        {"SlideRoopShow", nullptr, T::Int16, F(SlideRoopShow), 0},
        {"ToolCaption", nullptr, T::Int16, F(ToolCaption), 0},
        {"StockNoDisp", nullptr, T::Int16, F(StockNoDisp), 0},
        {"PrinterDevice", nullptr, T::Text, F(PrinterDevice), QVariant(), Dyn::Printer},
        {"PaperSizecx", nullptr, T::Int32, F(PaperSizecx), QVariant(), Dyn::PaperCx},
        {"PaperSizecy", nullptr, T::Int32, F(PaperSizecy), QVariant(), Dyn::PaperCy},
        {"PaperMarginLeft", nullptr, T::Int16, F(PaperMarginLeft), 3},
        {"PaperMarginRight", nullptr, T::Int16, F(PaperMarginRight), 3},
        {"PaperMarginTop", nullptr, T::Int16, F(PaperMarginTop), 3},
        {"PaperMarginBottom", nullptr, T::Int16, F(PaperMarginBottom), 3},
        {"PaperOrientation", nullptr, T::Int16, F(PaperOrientation), 0},
        {"A4L", nullptr, T::Single, F(A4L), 3},
        {"A4T", nullptr, T::Single, F(A4T), 3},
        {"A4W", nullptr, T::Single, F(A4W), 204},
        {"A4H", nullptr, T::Single, F(A4H), 280},
        {"StockCheckDate", nullptr, T::Date, F(StockCheckDate), QVariant(), Dyn::Now, Group::StockCheck},
    };
    return keys;
}

#undef F

// Resolves a row's default. Dyn rows read the machine-dependent value, and Now is wrapped in
// OleDate so that numberOf takes its date branch.
QVariant defaultOf(const Key& key, const MainSettingsDefaults& d)
{
    switch (key.dyn) {
    case Dyn::None:
        return key.def;
    case Dyn::MainLeft:
        return d.MainLeft;
    case Dyn::MainTop:
        return d.MainTop;
    case Dyn::MainWidth:
        return d.MainWidth;
    case Dyn::MainHeight:
        return d.MainHeight;
    case Dyn::StockSize:
        return d.StockSizeDefault;
    case Dyn::Printer:
        return d.PrinterDevice;
    case Dyn::PaperCx:
        return d.PaperSizecx;
    case Dyn::PaperCy:
        return d.PaperSizecy;
    case Dyn::Now:
        return QVariant::fromValue(orvi::OleDate{d.Now});
    }
    // Reached only for a Dyn value outside the listed cases.
    return key.def;
}

// std::visit calls the stored pointer, which returns a reference into s; if constexpr converts the
// variant to that field's C++ type, and the last branch covers double.
void assign(MainSettings& s, const Key& key, const QVariant& v)
{
    std::visit(
        [&](auto ref) {
            auto& field = ref(s);
            using V = std::remove_reference_t<decltype(field)>;
            if constexpr (std::is_same_v<V, QString>)
                field = v.toString();
            else if constexpr (std::is_same_v<V, bool>)
                field = v.toBool();
            else if constexpr (std::is_same_v<V, int>)
                field = v.toInt();
            else if constexpr (std::is_same_v<V, float>)
                field = v.toFloat();
            else
                field = v.toDouble();
        },
        key.field);
}

// The const_cast is needed because the field pointers take a non-const MainSettings; the field is
// only read. The result carries the field's C++ type (int, float, bool, QString or double).
QVariant fieldValue(const MainSettings& s, const Key& key)
{
    auto& m = const_cast<MainSettings&>(s);
    return std::visit([&](auto ref) { return QVariant::fromValue(ref(m)); }, key.field);
}

// Turns any stored variant into a double or nothing. For example, true gives -1.0, " 12.5 " gives
// 12.5 after trimming, "abc" gives nothing, and an OleDate gives its day value.
std::optional<double> numberOf(const QVariant& value)
{
    std::optional<double> number;
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? -1.0 : 0.0; // as the Windows program converted True
    case QMetaType::QString: {
        bool ok = false;
        const double v = value.toString().trimmed().toDouble(&ok);
        if (ok)
            number = v;
        break;
    }
    default:
        if (value.userType() == qMetaTypeId<orvi::OleDate>()) {
            number = value.value<orvi::OleDate>().value;
        } else {
            bool ok = false;
            const double v = value.toDouble(&ok);
            if (ok)
                number = v;
        }
        break;
    }
    // NaN or infinity would pass every clamp: such a value takes the default.
    if (number && !std::isfinite(*number))
        return std::nullopt;
    return number;
}

// An empty stored value reads as zero, empty or false.
QVariant emptyValueOf(SettingType type)
{
    switch (type) {
    case T::Text:
        return QVariant(QString());
    case T::Boolean:
        return QVariant(false);
    case T::Date:
        return QVariant(0.0);
    default:
        return QVariant(0);
    }
}

// An OleDate becomes date text through dateValueText and a bool becomes "True" or "False";
// anything else uses toString, so 5 becomes "5".
QVariant textOf(const QVariant& value)
{
    if (value.userType() == qMetaTypeId<orvi::OleDate>())
        return QVariant(dateValueText(value.value<orvi::OleDate>().value));
    if (value.typeId() == QMetaType::Bool)
        return QVariant(value.toBool() ? QStringLiteral("True") : QStringLiteral("False"));
    return QVariant(value.toString());
}

// A trimmed string matching True or False in any case wins first. Otherwise any nonzero number is
// true, so "-1" and 2 give true, "0" gives false and "yes" gives nothing.
std::optional<QVariant> booleanOf(const QVariant& value)
{
    if (value.typeId() == QMetaType::QString) {
        const QString t = value.toString().trimmed();
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return QVariant(true);
        if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return QVariant(false);
    }
    if (const auto n = numberOf(value))
        return QVariant(*n != 0);
    return std::nullopt;
}

std::optional<QVariant> dateOf(const QVariant& value)
{
    if (value.typeId() == QMetaType::QString) {
        if (const auto d = parseDateValueText(value.toString()))
            return QVariant(*d);
        return std::nullopt;
    }
    if (const auto n = numberOf(value))
        return QVariant(*n);
    return std::nullopt;
}

} // namespace

// An invalid value gives the type's empty value instead of failing. Every other failure returns
// nothing, so load falls back to the default.
std::optional<QVariant> MainSettingsIo::convert(const QVariant& value, SettingType type)
{
    if (!value.isValid())
        return emptyValueOf(type);
    switch (type) {
    case T::Text:
        return textOf(value);
    case T::Boolean:
        return booleanOf(value);
    case T::Date:
        return dateOf(value);
    case T::Number:
        // A blank string counts as 0 for Number, where numberOf alone would reject it.
        if (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty())
            return QVariant(0.0);
        if (const auto n = numberOf(value))
            return QVariant(*n);
        return std::nullopt;
    case T::Single:
        // Values beyond the float range, for example 1e39, fail instead of becoming infinity.
        if (const auto n = numberOf(value); n && std::fabs(*n) <= 3.4e38)
            return QVariant(float(*n));
        return std::nullopt;
    case T::Int16:
        // The conversion fails when roundToInt16 gives no value; Int32 below works the same way
        // with roundToInt32.
        if (const auto n = numberOf(value))
            if (const auto r = roundToInt16(*n))
                return QVariant(int(*r));
        return std::nullopt;
    case T::Int32:
        if (const auto n = numberOf(value))
            if (const auto r = roundToInt32(*n))
                return QVariant(int(*r));
        return std::nullopt;
    }
    return std::nullopt;
}

void MainSettingsIo::load(MainSettings& s, const SettingsStore& store, const MainSettingsDefaults& defaults,
                          bool keepShelves)
{
    for (const Key& key : table()) {
        const QVariant def = defaultOf(key, defaults);
        QVariant value = def;
        if (key.group != Group::Shelves || keepShelves) {
            const QVariant stored = store.GetSettingValue(QString::fromLatin1(key.read), def);
            // The fallback runs in three steps: the converted stored value, then the converted
            // default, then the raw default. ReproduceOnlyHDD stored as "abc" fails numberOf, so
            // it takes convert(1), giving 1.
            value = convert(stored, key.type).value_or(convert(def, key.type).value_or(def));
        } else {
            // Without keepShelves, shelf and list rows never touch the store and take their reset
            // values.
            value = convert(def, key.type).value_or(def);
        }
        // The check runs after conversion, so MultiTitleDisplay stored as 2 reverts to its default
        // 1.
        if (key.limit == Limit::ZeroOrOne && value.toInt() != 0 && value.toInt() != 1)
            value = def;
        assign(s, key, value);
    }
    // The stock size limit: at least 300 MB, at most ten times the default.
    if (s.StockSize < 300000000)
        s.StockSize = 300000000;
    // With the default of 400e6, a stored 5e9 gives 5e8 > 4e8, so it is capped to 4e9; a stored
    // 1e8 was already raised to 3e8.
    if (s.StockSize * 0.1 > defaults.StockSizeDefault)
        s.StockSize = 10 * defaults.StockSizeDefault;
}

void MainSettingsIo::save(const MainSettings& s, SettingsStore& store, bool windowNormal,
                          const std::function<void()>& afterStartupKeys)
{
    for (const Key& key : table()) {
        // The window position is saved only for a normal window, and StockCheckDate is left to the
        // code that owns it.
        if (key.group == Group::StockCheck || (key.group == Group::WindowPlace && !windowNormal))
            continue;
        // Wspace and Hspace are written in their upper-case spelling.
        const QString name = QString::fromLatin1(key.write ? key.write : key.read);
        const QVariant v = fieldValue(s, key);
        QVariant typed;
        switch (key.type) {
        case T::Int16:
            // Int16 fields pass through clampToInt16 before being stored as short.
            typed = QVariant::fromValue<short>(clampToInt16(v.toInt()));
            break;
        case T::Int32:
            typed = QVariant::fromValue<int>(v.toInt());
            break;
        case T::Single:
            typed = QVariant::fromValue<float>(v.toFloat());
            break;
        case T::Boolean:
            typed = QVariant::fromValue<bool>(v.toBool());
            break;
        case T::Text:
            typed = QVariant::fromValue<QString>(v.toString());
            break;
        case T::Number:
            typed = QVariant::fromValue<double>(v.toDouble());
            break;
        case T::Date:
            // The date field's double is stored wrapped as an OleDate, the same form defaultOf
            // gives for Now.
            typed = QVariant::fromValue(orvi::OleDate{v.toDouble()});
            break;
        }
        store.SetSettingValue(name, typed);
        // The comparison uses the written name, which for ReproduceTreeView matches its read
        // spelling, so the hook runs once per save and before TwainSoureceName.
        if (name == QLatin1String("ReproduceTreeView") && afterStartupKeys)
            afterStartupKeys();
    }
}

// Lists every row in read spelling, including the window and StockCheckDate rows that save may
// skip.
QList<QPair<QString, SettingType>> MainSettingsIo::keys()
{
    QList<QPair<QString, SettingType>> out;
    for (const Key& key : table())
        out.append({QString::fromLatin1(key.read), key.type});
    return out;
}

} // namespace zv
