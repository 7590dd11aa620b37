#pragma once
// The browser window in a process of its own (the helper zv-browser), for a page shown beside
// a window the user goes on working in. The web engine's start holds the thread of the window
// that makes it for a second or more (its own work, and waits for its helper processes): in a
// process of its own it holds none of the program's windows, and the helper shows its window
// only once the engine has started, drawn and answering from its first moment.
//
// The helper says on its output "shown" once its window is on the screen and "page <address>"
// each time a page has loaded; it ends with 0 when the user closed it, with kEngineMissing
// when no engine can start there (its reason on its error output).

#include "app/dialogs/browserrules.h"

#include <QObject>
#include <QString>

class QProcess;

namespace zv {

class BrowserProcess : public QObject
{
    Q_OBJECT
public:
    static constexpr int kEngineMissing = 3;

    // The helper's path: beside the program when installed, else where it was built.
    static QString helperPath();
    // True when the helper and the engine's own helper program are there; tells the user
    // when not.
    static bool canStart();
    // Starts the helper on the request; the object, a child of owner, lives until the helper
    // ended. A helper that cannot start or whose engine cannot start is told to the user.
    static BrowserProcess* open(const BrowserRequest& request, QObject* owner);

    ~BrowserProcess() override;

    bool shown() const { return m_shown; }
    bool ended() const { return m_ended; }
    // The address of the page last loaded (a page file by its path).
    QString pageAddress() const { return m_page; }
    // The helper's process; 0 once it ended.
    qint64 processId() const;
    // Closes the helper's window (its process ends).
    void close();

private:
    explicit BrowserProcess(QObject* owner);
    void readOutput();
    void helperEnded(int code, bool crashed);

    QProcess* m_process = nullptr;
    QByteArray m_pending;
    QByteArray m_errors;
    QString m_page;
    bool m_shown = false;
    bool m_ended = false;
};

} // namespace zv
