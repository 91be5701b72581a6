/*
 * Gives each test executable its own X desktop: the constructor starts Xvfb on a display it picks,
 * then trayer on that display, and waits until trayer holds the tray selection. A failure at any
 * step is kept in m_failure instead of thrown, and the later steps are skipped. The program's
 * windows are found by walking the X window tree for its class name. Clicks and keys go through
 * short-lived xdotool runs pointed at the same display. The waiting helpers poll findWindow
 * through QTest::qWaitFor.
 */
#include "tests/support/traydesktop.h"

#include "tests/support/appprocess.h"
#include "tests/support/programwindows.h"
#include "tests/support/screenpicture.h"
#include "tests/support/waitlimit.h"
#include "tests/support/windowpoints.h"

#include <QDeadlineTimer>
#include <QProcessEnvironment>
#include <QTest>

#include <csignal>
#include <sys/prctl.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {
// X takes the executable's name for its windows' class name.
const QByteArray ProgramClass = "zr35-mouse-software";
} // namespace

// The kernel sends SIGTERM to this child once its parent ends, so the child gets a signal even
// when no destructor runs.
void ChildProcess::setupChildProcess()
{
    // Runs in the child between fork and exec.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
}

void TrayDesktop::showProgramHere(AppProcess &program) const
{
    // Forces the xcb platform so the program draws through X11 on this server, whatever platform
    // the test's environment names.
    program.setEnv(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    program.setEnv(QStringLiteral("DISPLAY"), m_display);
}

bool TrayDesktop::start(AppProcess &program) const
{
    showProgramHere(program);
    // Short-circuits: when the start fails, no window is waited for.
    return program.start() && program.waitForWindow();
}

TrayDesktop::TrayDesktop()
{
    // -displayfd: the server takes the first display number no other server holds and writes it
    // to the given descriptor, here its standard output.
    m_server.setProgram(QStringLiteral("Xvfb"));
    // -noreset keeps the server from resetting when its last client disconnects, which would
    // otherwise happen after every short connection this class opens and closes.
    m_server.setArguments(
        {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"});
    m_server.setStandardErrorFile(QProcess::nullDevice());
    m_server.start();
    // Returning here leaves m_display empty and the tray host unstarted, so isUp() is false.
    if (!m_server.waitForStarted()) {
        m_failure = QStringLiteral("Xvfb cannot be started; tools/ensure-deps.sh installs it");
        return;
    }
    QByteArray number;
    const QDeadlineTimer deadline(WaitLimit::ExpectedMs);
    // The number can arrive in pieces, so output is collected until a newline, in 100 ms polls,
    // stopping early if the server has exited or the limit has passed.
    while (!number.contains('\n')) {
        if (m_server.state() == QProcess::NotRunning || deadline.hasExpired()) {
            m_failure = QStringLiteral("Xvfb did not report its display number");
            return;
        }
        m_server.waitForReadyRead(100);
        number += m_server.readAllStandardOutput();
    }
    // For example, "3\n" becomes ":3".
    m_display = QLatin1Char(':') + QString::fromLatin1(number.trimmed());

    // Trayer gets the new DISPLAY so it docks on this server rather than on the desktop the tests
    // were run from.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    m_trayHost.setProcessEnvironment(environment);
    m_trayHost.setProgram(QStringLiteral("trayer"));
    m_trayHost.setArguments({"--edge", "top", "--align", "left", "--widthtype", "request",
                             "--height", "32", "--SetDockType", "false", "--SetPartialStrut",
                             "false"});
    m_trayHost.setStandardOutputFile(QProcess::nullDevice());
    m_trayHost.setStandardErrorFile(QProcess::nullDevice());
    m_trayHost.start();
    if (!m_trayHost.waitForStarted()) {
        m_failure = QStringLiteral("trayer cannot be started; tools/ensure-deps.sh installs it");
        return;
    }
    // The program asks whether a notification area exists when it hides: the host must own the
    // tray selection by then.
    if (!QTest::qWaitFor([this] { return trayHostOwnsTheSelection(); }, WaitLimit::ExpectedMs))
        m_failure = QStringLiteral("trayer did not take the notification area");
}

TrayDesktop::~TrayDesktop()
{
    // Ended with SIGTERM, so the server removes its lock file and socket.
    for (QProcess *process : {&m_trayHost, &m_server}) {
        // Skips a process that was never started, such as the tray host after an early return in
        // the constructor, or one that has already ended.
        if (process->state() == QProcess::NotRunning)
            continue;
        process->terminate();
        // A process that ignores SIGTERM within the limit is killed.
        if (!process->waitForFinished(WaitLimit::ExpectedMs)) {
            process->kill();
            process->waitForFinished(WaitLimit::ExpectedMs);
        }
    }
}

bool TrayDesktop::trayHostOwnsTheSelection() const
{
    // Opens a fresh connection on each call, so every poll from the constructor connects and
    // disconnects; an unreachable server counts as not owned.
    Display *x = XOpenDisplay(m_display.toLatin1().constData());
    if (!x)
        return false;
    // _NET_SYSTEM_TRAY_S0 is the system tray selection for screen 0.
    const Atom selection = XInternAtom(x, "_NET_SYSTEM_TRAY_S0", False);
    const bool owned = XGetSelectionOwner(x, selection) != None;
    XCloseDisplay(x);
    return owned;
}

QByteArray TrayDesktop::xdotool(const QStringList &arguments, bool *ok) const
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral("xdotool"), arguments);
    const bool ended = process.waitForFinished(WaitLimit::ExpectedMs);
    if (ok)
        *ok = ended && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return process.readAllStandardOutput();
}

namespace {

// Uses the UTF-8 _NET_WM_NAME when it is set (reading at most 1024 32-bit units) and falls back to
// the Latin-1 WM_NAME; the result is empty when neither is set.
QString windowName(Display *x, ::Window window)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    const Atom netName = XInternAtom(x, "_NET_WM_NAME", False);
    QString name;
    if (XGetWindowProperty(x, window, netName, 0, 1024, False, AnyPropertyType, &type, &format,
                           &count, &after, &data) == Success &&
        data) {
        if (format == 8)
            name = QString::fromUtf8(reinterpret_cast<const char *>(data), int(count));
        XFree(data);
    }
    if (name.isEmpty()) {
        char *plain = nullptr;
        if (XFetchName(x, window, &plain) && plain) {
            name = QString::fromLatin1(plain);
            XFree(plain);
        }
    }
    return name;
}

// Every viewable window below `parent` whose class name is `className`, the tray icon inside the
// tray host's window among them.
void collect(Display *x, ::Window parent, const QByteArray &className,
             QVector<TrayDesktop::Window> *found)
{
    ::Window root = None, up = None;
    ::Window *children = nullptr;
    unsigned int count = 0;
    // Fails when the window has gone meanwhile; its subtree is then simply not listed.
    if (!XQueryTree(x, parent, &root, &up, &children, &count))
        return;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        // `continue` skips the subtree as well, so nothing below a window that is not viewable is
        // visited.
        if (!XGetWindowAttributes(x, children[i], &attributes) ||
            attributes.map_state != IsViewable)
            continue;
        XClassHint hint;
        if (XGetClassHint(x, children[i], &hint)) {
            // Matches on the instance name (res_name), not on res_class.
            if (hint.res_name && className == hint.res_name) {
                int left = 0, top = 0;
                ::Window child = None;
                // Translating the window's origin to the root gives its screen position, even for
                // a window nested inside another, such as the icon inside trayer's window.
                XTranslateCoordinates(x, children[i], root, 0, 0, &left, &top, &child);
                // The id is the window number in decimal, the form typeKeys passes to xdotool's
                // windowfocus.
                found->append({QByteArray::number(qulonglong(children[i])),
                               windowName(x, children[i]),
                               QRect(left, top, attributes.width, attributes.height)});
            }
            // XGetClassHint allocates both strings, so they are freed whether or not the window
            // matched.
            XFree(hint.res_name);
            XFree(hint.res_class);
        }
        // Recurses into matching windows too, so results come in pre-order, a parent before the
        // windows it holds.
        collect(x, children[i], className, found);
    }
    if (children)
        XFree(children);
}

} // namespace

QVector<TrayDesktop::Window> TrayDesktop::visibleWindows() const
{
    QVector<Window> windows;
    Display *x = XOpenDisplay(m_display.toLatin1().constData());
    if (!x)
        return windows;
    // A window may close while the tree is walked; the requests about it then fail, and Xlib's
    // default handler would end the test for it. A window gone is simply not listed.
    const XErrorHandler previous = XSetErrorHandler([](Display *, XErrorEvent *) { return 0; });
    collect(x, DefaultRootWindow(x), ProgramClass, &windows);
    // Flushes pending requests so that their errors arrive while the silent handler is still
    // installed.
    XSync(x, False);
    XSetErrorHandler(previous);
    XCloseDisplay(x);
    return windows;
}

bool TrayDesktop::click(const QPoint &at, int button) const
{
    bool ok = false;
    // --sync makes xdotool wait until the pointer has arrived before it clicks.
    xdotool({"mousemove", "--sync", QString::number(at.x()), QString::number(at.y()), "click",
             QString::number(button)},
            &ok);
    return ok;
}

bool TrayDesktop::clickIn(const Window &window, const QPoint &at, int button) const
{
    return click(window.geometry.topLeft() + at, button);
}

bool TrayDesktop::clickUntil(const QPoint &at, int button, const std::function<bool()> &done,
                             int timeoutMs, int retryAfterMs) const
{
    const QDeadlineTimer deadline(timeoutMs);
    for (int attempt = 0; !deadline.hasExpired(); ++attempt) {
        // Alternates the target between y and y+1 on successive tries; a failed xdotool run ends
        // the whole loop with false.
        if (!click(at + QPoint(0, attempt % 2), button))
            return false;
        if (QTest::qWaitFor(done, retryAfterMs))
            return true;
    }
    // The deadline is checked only between tries, so the last try can run up to retryAfterMs past
    // timeoutMs.
    return false;
}

bool TrayDesktop::typeKeys(const QStringList &keys) const
{
    bool ok = false;
    xdotool(QStringList{"key", "--delay", "40"} + keys, &ok);
    return ok;
}

bool TrayDesktop::findWindow(const Which &which, Window *found) const
{
    for (const Window &window : visibleWindows()) {
        if (which(window)) {
            if (found)
                *found = window;
            return true;
        }
    }
    return false;
}

bool TrayDesktop::waitForWindow(const Which &which, Window *found, int timeoutMs) const
{
    // `found` is written only when a match is seen.
    return QTest::qWaitFor([&] { return findWindow(which, found); }, timeoutMs);
}

bool TrayDesktop::waitUntilNoWindow(const Which &which, int timeoutMs) const
{
    // True at once if no such window is on screen at the first check.
    return QTest::qWaitFor([&] { return !findWindow(which); }, timeoutMs);
}

bool TrayDesktop::typeKeys(const QByteArray &id, const QStringList &keys) const
{
    bool ok = false;
    // windowfocus --sync waits until the focus has actually moved before the keys are sent 50 ms
    // apart.
    xdotool(QStringList{"windowfocus", "--sync", QString::fromLatin1(id), "key", "--delay", "50"} +
                keys,
            &ok);
    return ok;
}

QImage TrayDesktop::shown(const Window &window, const QRect &region) const
{
    // Moves the region from window coordinates to screen coordinates.
    return screenPicture(m_display, region.translated(window.geometry.topLeft()));
}

QImage TrayDesktop::settled(const Window &window, const QRect &region, int timeoutMs) const
{
    // Five equal looks, taken about 100 ms apart, make roughly half a second of stillness.
    constexpr int LooksAlike = 5;
    // Nothing drawn yet: one colour all over.
    const auto blank = [](const QImage &picture) {
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                if (picture.pixel(x, y) != picture.pixel(0, 0))
                    return false;
            }
        }
        return true;
    };
    QImage last = shown(window, region);
    int alike = 0;
    const bool still = QTest::qWaitFor(
        [&] {
            QTest::qWait(100);
            const QImage now = shown(window, region);
            // Any change or blank picture resets the count: with A as the first picture, then A,
            // A, B, B, B, B, B, B, the count goes 1, 2, 0, 1, 2, 3, 4, 5, and the wait ends on the
            // sixth B.
            alike = now == last && !blank(now) ? alike + 1 : 0;
            last = now;
            return alike >= LooksAlike;
        },
        timeoutMs);
    // A null image means the region did not settle within timeoutMs.
    return still ? last : QImage();
}

bool TrayDesktop::openTile(const Window &main, const Which &opened, Window *found, int waitMs) const
{
    // The pointer leaves the tile in between, as xdotool never ends a move to the point it is at.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (!clickIn(main, WindowPoints::AsideOfTile) || !clickIn(main, WindowPoints::OneTile))
            return false;
        // At most three tries, each waiting up to waitMs, so the whole call can take about three
        // times waitMs.
        if (waitForWindow(opened, found, waitMs))
            return true;
    }
    return false;
}

bool TrayDesktop::openDevicePage(const Window &main) const
{
    // Waits first for the notice to appear and then for it to go, so the page is open once both
    // have passed.
    return openTile(main, isNotice) && waitUntilNoWindow(isNotice);
}
