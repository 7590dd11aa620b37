#pragma once
// Ends the program as File > 終了 does (the settings saved, the album closed) when the
// system asks it to end: SIGTERM, SIGHUP, SIGINT, or the session manager's end of session.
// The signal handler only writes a byte into a pipe; the work runs when the event loop
// reads it, and waits until every dialog's own loop has ended, so that no window's code
// runs on after its album was closed under it.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

class QSocketNotifier;

namespace zv {

class ShutdownSignals : public QObject
{
public:
    // One at a time; mainWindow is closed (its close runs the exit) when a signal comes.
    explicit ShutdownSignals(QWidget& mainWindow, QObject* parent = nullptr);
    ~ShutdownSignals() override;

    // True while an end asked for by the system is under way.
    bool requested() const { return m_requested; }

private:
    void readSignals();
    void requestExit();
    void closeWhenSafe();

    QWidget& m_mainWindow;
    QSocketNotifier* m_notifier = nullptr;
    bool m_requested = false;
    QList<QPointer<QWidget>> m_askedToClose;
    QList<QPointer<QWidget>> m_boxesAtEnd;
};

} // namespace zv
