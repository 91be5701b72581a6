#include "shell/offlinenoticegate.h"

#include "shell/dialogs/mouseoffline.h"
#include "shell/userinput.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

// What the user does, as the window system delivers it; events the program makes up itself are
// none of the user's.
bool isUserInput(const QEvent *event)
{
    return event->spontaneous() && UserInput::BeginsAnAction(event->type());
}

} // namespace

OfflineNoticeGate::OfflineNoticeGate(QObject *parent) : QObject(parent)
{
    QCoreApplication::instance()->installEventFilter(this);
}

bool OfflineNoticeGate::IsOpen()
{
    return MouseOffLine::NoticesOpen() > 0;
}

bool OfflineNoticeGate::eventFilter(QObject *watched, QEvent *event)
{
    // Input while the notice is open answers it; it is no new action.
    if (AwaitingInput && !IsOpen() && isUserInput(event))
        AwaitingInput = false;
    return QObject::eventFilter(watched, event);
}
