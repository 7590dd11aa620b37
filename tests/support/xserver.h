#pragma once
// Real input for tests: a test program that includes this header runs its windows on a
// virtual X server (Xvfb) of its own, started before main, and sends input through the
// server as a user's devices do (xdotool, by the XTEST extension), not posted events.
// The server goes with the program. Include it in one source file of the program only; the
// program links xcb (PkgConfig::ZV_XCB).
//
// The characters the tests type that a US keyboard lacks sit on keys of their own for the whole
// run (kMappedCharacters). Otherwise xdotool maps a spare key for each as it types and takes it
// back at once, and a window that reads the key a moment later (a busy machine) reads nothing.

#include "tests/support/eventwait.h"

#include <QByteArray>
#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <xcb/xcb.h>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zv::test {

// The characters typed by the tests beyond ASCII, each on a key of its own.
inline const char32_t kMappedCharacters[] = {U'é', U'è', U'à', U'ç', U'ù', U'É', U'ü', U'ñ', U'📷', U'🎉'};

// Puts each character on an unused key of the server's keyboard (both shift levels), as a
// keyboard that has it would. False where the server has too few unused keys.
inline bool mapCharactersOnKeys(const QByteArray& display)
{
    std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t*)> c(xcb_connect(display.constData(), nullptr),
                                                                     xcb_disconnect);
    if (xcb_connection_has_error(c.get()))
        return false;
    const xcb_setup_t* setup = xcb_get_setup(c.get());
    const int first = setup->min_keycode;
    const int count = setup->max_keycode - first + 1;
    std::unique_ptr<xcb_get_keyboard_mapping_reply_t, void (*)(void*)> map(
        xcb_get_keyboard_mapping_reply(c.get(), xcb_get_keyboard_mapping(c.get(), uint8_t(first), uint8_t(count)),
                                       nullptr),
        std::free);
    if (!map)
        return false;
    const int per = map->keysyms_per_keycode;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map.get());
    size_t next = 0;
    for (int k = first + count - 1; k >= first && next < std::size(kMappedCharacters); --k) {
        if (std::any_of(syms + (k - first) * per, syms + (k - first + 1) * per, [](xcb_keysym_t s) { return s; }))
            continue;
        // Latin-1 keysyms are the characters; any other is 0x01000000 + its code.
        const char32_t ch = kMappedCharacters[next++];
        const xcb_keysym_t sym = ch < 0x100 ? xcb_keysym_t(ch) : 0x01000000u | xcb_keysym_t(ch);
        const xcb_keysym_t both[2] = {sym, sym};
        std::unique_ptr<xcb_generic_error_t, void (*)(void*)> error(
            xcb_request_check(c.get(), xcb_change_keyboard_mapping_checked(c.get(), 1, uint8_t(k), 2, both)),
            std::free);
        if (error)
            return false;
    }
    return next == std::size(kMappedCharacters);
}

class OwnXServer
{
public:
    OwnXServer()
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            // The server ends with the test, also where the test crashed.
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            ::close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            // No key repeats while a key is held: on a busy machine a key's release may come
            // long after its press, and a repeat would type the letter again (the keys a test
            // sends are each pressed once).
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                     "-noreset", "-ardelay", "60000", "-arinterval", "60000", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        // The server writes its display's number once it takes clients.
        char number[16] = {};
        ssize_t got = 0;
        while (m_pid > 0 && got < ssize_t(sizeof number - 1)) {
            const ssize_t n = ::read(fds[0], number + got, sizeof number - 1 - size_t(got));
            if (n <= 0 || number[got + n - 1] == '\n') {
                got += std::max<ssize_t>(n, 0);
                break;
            }
            got += n;
        }
        ::close(fds[0]);
        if (got <= 1)
            return;
        const QByteArray display = ":" + QByteArray(number).trimmed();
        // Before any window reads the keyboard. (The server keeps the map: -noreset.)
        if (!mapCharactersOnKeys(display))
            return;
        m_display = display;
        qputenv("DISPLAY", m_display);
        qputenv("QT_QPA_PLATFORM", "xcb");
        // testmain leaves the platform to this server.
        qputenv("ZV_TEST_OWN_X", "1");
    }

    ~OwnXServer()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
    }

    bool running() const { return !m_display.isEmpty(); }

private:
    pid_t m_pid = -1;
    QByteArray m_display;
};

inline OwnXServer g_ownXServer;

// True when the server runs (the test fails otherwise: a test of real input that ran none
// must not pass).
inline bool ownXServerRunning()
{
    return g_ownXServer.running();
}

// Runs xdotool with the arguments and waits for it: once it ended, the server has made the
// events (it closes its connection only after the server handled every request).
inline bool xdotool(const QString& arguments)
{
    const std::string command = "xdotool " + arguments.toStdString();
    return std::system(command.c_str()) == 0;
}

// The xdotool arguments that move the pointer to the middle of a widget and click it.
inline QString clickOn(const QWidget& widget)
{
    const QPoint at = widget.mapToGlobal(widget.rect().center());
    return QStringLiteral("mousemove %1 %2 click 1").arg(at.x()).arg(at.y());
}

// Runs xdotool while the test's window handles its events, as it does between a user's keys
// (xdotool's own --delay paces them); false when it could not start or failed.
inline bool xdotoolBesideWindow(const QStringList& arguments)
{
    QProcess run;
    // xdotool reads what it types in the locale's encoding.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    run.setProcessEnvironment(environment);
    run.start(QStringLiteral("xdotool"), arguments);
    if (!run.waitForStarted())
        return false;
    runEventsUntil([&] { return run.state() == QProcess::NotRunning; }, 60000);
    return run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0;
}

// The text of the keys a widget is given, as the window reads them. xdotool's end says the
// server has made the events, not that the window has read them: a busy window reads them a
// moment later, so a test waits for them before it judges what they did.
class KeysRead : public QObject
{
public:
    explicit KeysRead(QWidget* widget) { widget->installEventFilter(this); }
    QString text;

    // True once the keys read end with tail.
    bool arrived(const QString& tail, int ms = 20000)
    {
        return runEventsUntil([&] { return text.endsWith(tail); }, ms);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            text += static_cast<QKeyEvent*>(event)->text();
        return false;
    }
};

// The window that owns a selection now (CLIPBOARD or PRIMARY); 0 where none does.
inline uint32_t selectionOwner(const char* selection)
{
    std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t*)> c(xcb_connect(nullptr, nullptr), xcb_disconnect);
    if (xcb_connection_has_error(c.get()))
        return 0;
    std::unique_ptr<xcb_intern_atom_reply_t, void (*)(void*)> atom(
        xcb_intern_atom_reply(c.get(), xcb_intern_atom(c.get(), 0, uint16_t(std::strlen(selection)), selection),
                              nullptr),
        std::free);
    if (!atom)
        return 0;
    std::unique_ptr<xcb_get_selection_owner_reply_t, void (*)(void*)> owner(
        xcb_get_selection_owner_reply(c.get(), xcb_get_selection_owner(c.get(), atom->atom), nullptr), std::free);
    return owner ? owner->owner : 0;
}

// Leaves CLIPBOARD and PRIMARY with no owner, as after a login where nothing was copied, or
// after the program that copied closed. True once no one owns them.
inline bool noSelectionOwners()
{
    QGuiApplication::clipboard()->clear(QClipboard::Clipboard);
    QGuiApplication::clipboard()->clear(QClipboard::Selection);
    return runEventsUntil([] { return !selectionOwner("CLIPBOARD") && !selectionOwner("PRIMARY"); }, 20000);
}

// Another program that owns a selection (xclip) holding a text, until it exits.
class SelectionOwner
{
public:
    SelectionOwner(const QString& text, const char* selection) : m_selection(selection)
    {
        m_xclip.start(QStringLiteral("xclip"), {QStringLiteral("-quiet"), QStringLiteral("-selection"),
                                                QString::fromLatin1(selection).toLower()});
        if (!m_xclip.waitForStarted())
            return;
        m_xclip.write(text.toUtf8());
        m_xclip.closeWriteChannel();
        runEventsUntil([this] { return selectionOwner(m_selection) != 0; }, 20000);
    }
    ~SelectionOwner() { exit(); }

    bool owns() const { return m_xclip.state() == QProcess::Running && selectionOwner(m_selection) != 0; }

    // The program ends at once (its selection with it).
    void exit()
    {
        if (m_xclip.state() == QProcess::NotRunning)
            return;
        ::kill(pid_t(m_xclip.processId()), SIGKILL);
        m_xclip.waitForFinished();
    }

private:
    const char* m_selection;
    QProcess m_xclip;
};

} // namespace zv::test
