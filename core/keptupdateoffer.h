#pragma once

// The device page's firmware update offer (SigUpdateFrame, made when the page has read the
// device's versions) is checked against DevicePageList, which the library's report of the device
// page's hot-plug registration fills; on a busy machine that report may come after the page has
// read the versions. An offer made before it came is kept here, and made again once the devices
// are listed. This is the one owner of that wait. GUI thread only.
//
// | from          | event                                          | to            |
// |---------------|------------------------------------------------|---------------|
// | any           | the device page's registration starts          | DeviceListDue |
// | any           | any other registration starts                  | NothingDue    |
// | DeviceListDue | keep(true): the page offers the update         | OfferKept     |
// | OfferKept     | keep(false): the page withdraws it             | DeviceListDue |
// | any           | take(): the report has listed the devices      | NothingDue    |
//
// So a kept offer is dropped by a withdrawal, and by a registration that starts before its report
// came (that report will not come: the library drops it); the report that takes it may take the
// page away, and the offer goes with the page (HandleDeviceUsbChanged).
class KeptUpdateOffer
{
public:
    static KeptUpdateOffer &instance();

    // A hot-plug registration starts; `devicePage`: the device page's, whose report lists the
    // page's devices.
    void registrationStarts(bool devicePage);
    // The page's offer (`show`) or its withdrawal. True when the offer is kept for the device
    // list: the page shows nothing now. A withdrawal drops a kept offer and goes on (false).
    bool keep(bool show);
    // The report of the device page's registration has listed the devices: true when an offer was
    // kept for it. The offer is the caller's from here on, to make again or to drop.
    bool take();

private:
    KeptUpdateOffer() = default;

    enum class Wait
    {
        NothingDue,
        DeviceListDue,
        OfferKept
    };
    Wait m_wait = Wait::NothingDue;
};
