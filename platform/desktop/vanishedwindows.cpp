#include "platform/desktop/vanishedwindows.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>

#include <xcb/xcb.h>

namespace {

class PointerQueryErrorFilter : public QAbstractNativeEventFilter
{
public:
    bool nativeEventFilter(const QByteArray &eventType, void *message, long *result) override
    {
        Q_UNUSED(result);
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        // An error comes as an event of response type 0.
        if (event->response_type != 0)
            return false;
        const auto *error = static_cast<const xcb_generic_error_t *>(message);
        return error->error_code == XCB_WINDOW && error->major_code == XCB_TRANSLATE_COORDINATES;
    }
};

} // namespace

void VanishedWindows::quietenPointerQueries(QCoreApplication &app)
{
    // One filter for the process: installing it again moves it, it does not add a second.
    static PointerQueryErrorFilter filter;
    app.installNativeEventFilter(&filter);
}
