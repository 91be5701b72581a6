#pragma once

#include <QtGlobal>

#include <optional>

// What the receiver of the device on the device page is known to hold: what it reported since the
// page was opened for the device, or took from the user since. The settings page shows it again
// where the receiver did not take a change of the user's. GUI thread.
class ReceiverHeld
{
public:
    // The receiver reported the setting, or took it.
    void KeepLongRange(bool on);
    void KeepLedMode(int mode);
    // Nothing is known any more (the page shows no record of the device).
    void Forget();

    // Empty while nothing is known of the setting for the device on the page now.
    std::optional<bool> LongRange() const;
    std::optional<int> LedMode() const;

private:
    // The device selection the settings were learnt under; they say nothing of another.
    bool Current() const;
    void Follow();

    quint64 Selection = 0;
    std::optional<bool> LongRangeOn;
    std::optional<int> Mode;
};
