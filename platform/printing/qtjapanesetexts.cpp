#include "platform/printing/qtjapanesetexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace zv {

namespace {

// Texts of the print dialogs that have no Japanese in the system's translations of Qt:
// they stood in English beside "ページ" and "ジョブオプション" (the printer properties'
// "Advanced" tab) and among "印刷範囲" and "カラーモード" (the print dialog's page range and
// double-sided printing), and a style name the font dialog shows twice. Only these are answered here; every other text
// goes on to the system's translations.
struct MissingText
{
    const char* context;
    const char* source;
    const char* japanese;
};
constexpr MissingText kMissingTexts[] = {
    {"QPrintPropertiesDialog", "Advanced", "詳細設定"},
    {"QPrintPropertiesWidget", "Advanced", "詳細設定"},
    {"QPrintSettingsOutput", "Pages", "ページ指定"},
    {"QPrintSettingsOutput", "Double Sided Printing", "両面印刷"},
    {"QPrintSettingsOutput", "Off", "しない"},
    {"QPrintSettingsOutput", "Long side binding", "長辺綴じ"},
    {"QPrintSettingsOutput", "Short side binding", "短辺綴じ"},
    // The font dialog's styles: the translations call both italic and oblique "斜体", and
    // a face with both was listed with "斜体" twice.
    {"QFontDatabase", "Oblique", "斜体（傾斜）"},
};

class MissingQtTexts : public QTranslator
{
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        const QLatin1String c(context ? context : ""), source(sourceText ? sourceText : "");
        for (const MissingText& t : kMissingTexts)
            if (c == QLatin1String(t.context) && source == QLatin1String(t.source))
                return QString::fromUtf8(t.japanese);
        return {};
    }
};

} // namespace

bool installQtJapaneseTexts(QCoreApplication& app)
{
    auto* system = new QTranslator(&app);
    const bool loaded = system->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (loaded)
        QCoreApplication::installTranslator(system);
    // Installed last, it is asked first.
    QCoreApplication::installTranslator(new MissingQtTexts(&app));
    return loaded;
}

} // namespace zv
