#include "core/pairevent.h"

#include "core/deviceeventcallback.h"
#include "core/devicestate.h"
#include "core/postmsg.h"
#include "platform/diagnostics.h"

int PairEvent::StatusOf(const unsigned char *header, int headerLength, const unsigned char *payload,
                        int payloadLength)
{
    if (!header || headerLength <= 1 || header[1] != int(DeviceEventType::PairStatus))
        return -1;
    if (!payload || payloadLength < 1)
        return -1;
    return payload[0];
}

// Runs on a device-library thread.
void PairEvent::Handle(const unsigned char *header, int headerLength, const unsigned char *payload,
                       int payloadLength)
{
    const int status = StatusOf(header, headerLength, payload, payloadLength);
    if (status != StatusFailed && status != StatusPaired)
        return;
    DeviceState &state = *DeviceState::instance();
    PostMsg *hub = PostMsg::GetInstance();
    const bool paired = status == StatusPaired;
    qCDebug(lcDiagnostics) << (paired ? "pairing succeeded" : "pairing failed");
    // The pairing is over, and holds the page no more, before anything tells of its end: whoever
    // learns the outcome (the dialog's button, a start again from it) finds the page free, and the
    // hold of a pairing started again from the outcome is never let go by this one's late step.
    // While a pairing is outstanding, it holds the page.
    state.PairActive = 0;
    state.PairResult = paired ? Paired : Failed;
    GivePageBack();
    // The timers and the button belong to the dialog on the GUI thread: the hub's automatic
    // connections queue both, in this order.
    emit hub->SigTimerStop();
    emit hub->SigButtonEnable(paired ? 1 : 0);
}

void PairEvent::GivePageBack()
{
    DeviceState::instance()->PairPageRestore = 0;
}
