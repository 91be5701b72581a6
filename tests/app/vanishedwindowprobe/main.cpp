// A program of its own on a test's X server, standing in for the toolkit's walk under the pointer
// when a modal dialog closes: through the toolkit's own connection it asks the server to map
// coordinates on a window that is already gone, as the walk does when the window manager has just
// destroyed the closed dialog's frame. The race that makes the walk fail on a real desktop is one
// round trip wide; here the refusal comes every time.
//
// With the argument "quiet" it first installs what the program installs. It writes
// "refusal-arrived" to stdout once the refusal has come back, and ends with 0; with 1 when it did
// not come within the time limit.
#include "platform/desktop/vanishedwindows.h"
#include "tests/support/waitlimit.h"

#include <QAbstractNativeEventFilter>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Installed after the program's filter, so it sees each error first; it only watches.
class RefusalWatch : public QAbstractNativeEventFilter
{
public:
    bool nativeEventFilter(const QByteArray &eventType, void *message, long *result) override
    {
        Q_UNUSED(result);
        const auto *error = static_cast<const xcb_generic_error_t *>(message);
        if (eventType == "xcb_generic_event_t" && error->response_type == 0 &&
            error->major_code == XCB_TRANSLATE_COORDINATES)
            arrived = true;
        return false;
    }
    bool arrived = false;
};

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (app.arguments().contains(QStringLiteral("quiet")))
        VanishedWindows::quietenPointerQueries(app);
    RefusalWatch watch;
    app.installNativeEventFilter(&watch);

    auto *connection = static_cast<xcb_connection_t *>(
        QGuiApplication::platformNativeInterface()->nativeResourceForIntegration("connection"));
    if (connection == nullptr)
        return 1;
    // A window the server made and destroyed: its id names no window any more.
    xcb_window_t gone = 0;
    {
        QWindow window;
        window.create();
        gone = xcb_window_t(window.winId());
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    // Unchecked, as the toolkit's walk asks: the refusal comes as an event, not with the reply.
    free(xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates_unchecked(connection, root, gone, 10, 10), nullptr));

    const QDeadlineTimer deadline(WaitLimit::ExpectedMs);
    while (!watch.arrived && !deadline.hasExpired())
        app.processEvents(QEventLoop::AllEvents, 50);
    if (!watch.arrived)
        return 1;
    std::fputs("refusal-arrived\n", stdout);
    std::fflush(stdout);
    return 0;
}
