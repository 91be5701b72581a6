#pragma once

#include "tests/support/waitlimit.h"

#include <QByteArray>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class AppProcess;

// A desktop of its own for a test that runs the real program on X11: a virtual X server on a
// display number the server picks itself (so tests running side by side never meet), and the
// XEmbed tray host `trayer` docked at the top left, the kind of notification area an XFCE, LXDE or
// MATE panel offers. `xdotool` moves and clicks the pointer on it as a user would. Which of the
// program's windows is which: programwindows.h; where to click in them: windowpoints.h.
//
// A QProcess that ends with the test: a test killed at its time limit runs no destructor, and the
// server and the tray host must not outlive it.
class ChildProcess : public QProcess
{
protected:
    void setupChildProcess() override;
};

// Made once per test executable; the destructor stops the tray host and the server.
class TrayDesktop
{
public:
    TrayDesktop();
    ~TrayDesktop();
    TrayDesktop(const TrayDesktop &) = delete;
    TrayDesktop &operator=(const TrayDesktop &) = delete;

    // False when the server or the tray host did not come up; failure() says why.
    bool isUp() const { return m_failure.isEmpty(); }
    QString failure() const { return m_failure; }
    // ":<n>", for the program's DISPLAY.
    QString display() const { return m_display; }
    // Makes the program show its windows on this desktop, through X11.
    void showProgramHere(AppProcess &program) const;
    // Shows the program here, starts it and waits until its first window is shown.
    bool start(AppProcess &program) const;

    struct Window
    {
        QByteArray id;
        QString name;
        QRect geometry; // in screen coordinates
    };
    using Which = std::function<bool(const Window &)>;
    // The program's windows that are on screen, the tray icon among them.
    QVector<Window> visibleWindows() const;
    // Whether a window of the program that `which` accepts is on screen now; the first such one
    // goes to `found` (when given).
    bool findWindow(const Which &which, Window *found = nullptr) const;
    // Waits for a window of the program on screen that `which` accepts.
    bool waitForWindow(const Which &which, Window *found,
                       int timeoutMs = WaitLimit::ExpectedMs) const;
    // Waits until no window of the program on screen is one `which` accepts.
    bool waitUntilNoWindow(const Which &which, int timeoutMs = WaitLimit::ExpectedMs) const;

    // Moves the pointer to `at` (screen coordinates) and clicks `button` (1 left, 3 right).
    bool click(const QPoint &at, int button) const;
    // The same at `at` in `window`'s coordinates.
    bool clickIn(const Window &window, const QPoint &at, int button = 1) const;
    // Clicks at `at` until `done` holds, waiting `retryAfterMs` after each click, for up to
    // `timeoutMs` in all. A click on a window the server has only just mapped can come before the
    // program has taken that window in, and is then lost, as a user's too-early click would be.
    // Each try is a pixel off the one before: xdotool's synchronous move waits for the pointer to
    // move, which it would not.
    bool clickUntil(const QPoint &at, int button, const std::function<bool()> &done,
                    int timeoutMs = WaitLimit::ExpectedMs, int retryAfterMs = 1500) const;
    // Types the keys named (X key names: "q", "Return") into the window that has the focus, one
    // press and release each.
    bool typeKeys(const QStringList &keys) const;
    // Gives window `id` the keyboard focus and types `keys` (X key names: "h", "shift+a") on the
    // keyboard, one press and release each.
    bool typeKeys(const QByteArray &id, const QStringList &keys) const;

    // What the screen shows of `region` in `window`'s coordinates (screenpicture.h).
    QImage shown(const Window &window, const QRect &region) const;
    // What it shows there once it is drawn and has stopped changing: pages, tiles and dialogs are
    // built and painted in steps after the change that caused them. Still means the same picture,
    // not of one colour all over, at several looks over half a second, so that a program held up
    // between two of its paints by a busy machine is not taken as drawn. Null when it did not
    // settle within `timeoutMs`.
    QImage settled(const Window &window, const QRect &region,
                   int timeoutMs = WaitLimit::ExpectedMs) const;

    // Clicks the home page's one tile in the main window `main` until a window `opened` accepts
    // shows, waiting up to `waitMs` after each of three tries; that window goes to `found` (when
    // given). The tiles are built a moment after the window shows: a click that came before them
    // opens nothing.
    bool openTile(const Window &main, const Which &opened, Window *found = nullptr,
                  int waitMs = WaitLimit::ExpectedMs) const;
    // Opens the device page from the one tile and waits until the parameter-update notice it
    // shows first has come and gone.
    bool openDevicePage(const Window &main) const;

private:
    QByteArray xdotool(const QStringList &arguments, bool *ok = nullptr) const;
    bool trayHostOwnsTheSelection() const;

    ChildProcess m_server;
    ChildProcess m_trayHost;
    QString m_display;
    QString m_failure;
};
