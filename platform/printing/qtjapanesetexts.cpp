#include "platform/printing/qtjapanesetexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace zv {

namespace {

// The printer properties' "Advanced" tab has no Japanese in the system's translations of
// Qt: it stood in English beside "ページ" and "ジョブオプション". Only texts missing there
// are answered here; every other text goes on to the system's translations.
class MissingQtTexts : public QTranslator
{
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        const QLatin1String c(context ? context : "");
        if ((c == QLatin1String("QPrintPropertiesDialog") || c == QLatin1String("QPrintPropertiesWidget")) &&
            QLatin1String(sourceText ? sourceText : "") == QLatin1String("Advanced"))
            return QStringLiteral("詳細設定");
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
