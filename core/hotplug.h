#pragma once

#include <functional>

// The two hot-plug callbacks the program registers with StartUsbChanged (callback, 600): the home
// page's HomeUsbChanged while the home page shows, the device page's DeviceUsbChanged while the
// device page shows. The library calls them on a thread of its own; each hands the notification
// to the GUI thread, where the handling below runs.
void HomeUsbChanged();
void DeviceUsbChanged();

// The hot-plug polling period the device library is always given.
constexpr int HotPlugIntervalMs = 600;

// The handling itself, on the GUI thread.
void HandleHomeUsbChanged();
void HandleDeviceUsbChanged();

// The home page takes over the hot-plug watch: its list and tiles are built at once, also when no
// device is left (the library then reports nothing after the registration, and the tiles must not
// go on showing the device that was the last one); then HomeUsbChanged is registered. The report
// that registration brings, of the devices just shown, builds nothing again. GUI thread.
void FollowHomeDevices();

// Every other registration of a hot-plug callback, and the device page's: the report that the
// home page's own registration was waiting for now belongs to a registration that has ended, so
// the next report builds the tiles whatever they showed. GUI thread.
void StartUsbChangedFor(void (*callback)());

// What the hot-plug handling needs of the home page and of the settings page's update dialog.
// Those pages install their parts when they are built; until then each part does nothing (and the
// update dialog counts as hidden). GUI thread only.
struct HotPlugHooks
{
    // The home page's Repair button and hint: shown when an update did not complete.
    std::function<void(bool updateFailed)> ShowRepairState;
    // The home page rebuilds its tiles from HomeDeviceList.
    std::function<void()> BuildDeviceTiles;
    // Tile i shows an unrecognised model, an online or an offline device.
    enum class TileLook
    {
        Unknown,
        Online,
        Offline
    };
    std::function<void(int index, TileLook look)> StyleDeviceTile;
    // Whether the settings page's update and repair dialog is on screen.
    std::function<bool()> UpdateDialogVisible;
    // The device page's device is still listed but does not answer (its mouse fell asleep or left
    // its receiver): what the page shows of the mouse itself, its battery, is no longer true.
    std::function<void()> CurrentDeviceSilent;
    // The device page's device is no longer listed: called before the selection lets it go and the
    // program returns to the home page, so that the page can keep what it needs of the device it
    // was left from.
    std::function<void()> CurrentDeviceGone;
};
HotPlugHooks &HotPlugHooksInstance();

// The home page's Repair follows the failure record and the runs under way (RepairOffered) again,
// once the GUI thread gets to it: after a firmware transfer's end, which no hot-plug change need
// follow. Any thread.
void ShowRepairOfferAgain();
// The settings page's update check runs again while its update dialog shows and no check runs, as
// after a hot-plug change, once the GUI thread gets to it: a late firmware end changed what the
// devices need. Any thread.
void CheckUpdateAgain();
