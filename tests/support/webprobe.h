#pragma once
// A page as a browser shows it: loaded into the web engine offscreen, and what a script
// gathers there once all of it loaded, as JSON.

#include "tests/support/eventwait.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QString>
#include <QTest>
#include <QUrl>
#include <QVariant>
#include <QWebEnginePage>

#include <memory>
#include <optional>

namespace zv::test {

// Loads the file into the page and runs the script, which returns a JSON text; an empty
// object when the page did not load or the script gave nothing.
inline QJsonObject probePage(QWebEnginePage& page, const QString& path, const QString& script)
{
    QSignalSpy loaded(&page, &QWebEnginePage::loadFinished);
    page.load(QUrl::fromLocalFile(path));
    // The engine's first start, its processes and their libraries, is slow on a busy machine.
    if (!loaded.wait(120000) || !loaded.first().first().toBool())
        return {};
    // Shared with the callback, which an answer later than the wait still reaches.
    const auto answer = std::make_shared<std::optional<QString>>();
    page.runJavaScript(script, [answer](const QVariant& v) { *answer = v.toString(); });
    // The answer comes from the engine's own process; the bound only ends a wait that failed.
    runEventsUntil([&] { return answer->has_value(); }, 60000);
    return QJsonDocument::fromJson(answer->value_or(QString()).toUtf8()).object();
}

} // namespace zv::test
