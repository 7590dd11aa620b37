#pragma once
// A page as a browser shows it: loaded into the web engine offscreen, and what a script
// gathers there once all of it loaded, as JSON.

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QString>
#include <QTest>
#include <QUrl>
#include <QVariant>
#include <QWebEnginePage>

namespace zv::test {

// Loads the file into the page and runs the script, which returns a JSON text; an empty
// object when the page did not load or the script gave nothing.
inline QJsonObject probePage(QWebEnginePage& page, const QString& path, const QString& script)
{
    QSignalSpy loaded(&page, &QWebEnginePage::loadFinished);
    page.load(QUrl::fromLocalFile(path));
    if (!loaded.wait(30000) || !loaded.first().first().toBool())
        return {};
    QString json;
    bool done = false;
    page.runJavaScript(script, [&](const QVariant& v) {
        json = v.toString();
        done = true;
    });
    for (int k = 0; k < 300 && !done; ++k)
        QTest::qWait(20);
    return QJsonDocument::fromJson(json.toUtf8()).object();
}

} // namespace zv::test
