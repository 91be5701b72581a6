#include "core/deviceserver.h"

#include "core/devicelink.h"
#include "core/devicestate.h"
#include "core/hotplug.h"
#include "platform/devicelib/devicelib.h"

void restartDeviceServer()
{
    DeviceState &state = *DeviceState::instance();
    if (!state.DevicePageTakesWork()) {
        StartUsbChangedFor(HomeUsbChanged);
        return;
    }
    StartUsbChangedFor(DeviceUsbChanged);
    // The receiver may hold another mouse now: what was read before no longer counts, and the
    // mouse behind it is read again before anything is written to it.
    DeviceLink::PageLeft();
    if (DeviceLink::StartServerForSelection())
        DeviceLink::RequestFullRead();
}
