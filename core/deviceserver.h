#pragma once

// As the pairing dialog closes: a pairing runs the device server on the receiver with the
// dialog's own callback. The page that shows takes back what it needs: a device page that takes
// work (DeviceState::DevicePageTakesWork) its hot-plug callback and the device server on
// DevicePath with the device-event callback, which reads the device's record again (a new
// selection generation: nothing read before counts); otherwise the home page its own hot-plug
// callback only, as no device is open there. One registration either way. GUI thread.
void restartDeviceServer();
