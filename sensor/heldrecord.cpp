/*
 * Restores a widget's display to what the mouse holds after a refused change. ShowAgain does
 * nothing while any page fill flag is set, otherwise ends the control's press. It then walks up
 * the parents to the first HeldRecordView and hands it the known record with SensorFilling raised.
 */
#include "sensor/heldrecord.h"

#include "core/devicecache.h"
#include "core/devicelink.h"
#include "core/devicestate.h"
#include "shell/widgets/controlpress.h"

#include <QWidget>

namespace {

bool pageFilling()
{
    const DeviceState &s = State();
    // SensorFilling is also the flag ShowAgain raises, so a ShowAgain reached while a view redraws
    // returns at once.
    return s.SensorFilling.load() != 0 || s.ButtonFilling.load() != 0 || s.LightFilling.load() != 0;
}

HeldRecordView *nearestView(QWidget *widget)
{
    for (; widget; widget = widget->parentWidget()) {
        if (auto *view = dynamic_cast<HeldRecordView *>(widget))
            return view;
    }
    return nullptr;
}

} // namespace

bool HeldRecord::Known(FlashDataMap *record)
{
    // A record read from the device wins over the cache file named in DeviceState.
    if (DeviceLink::RecordIsRead()) {
        *record = State().CurrentFlashData.get();
        return true;
    }
    return LoadDeviceCache(State().DeviceCacheName.get(), record);
}

void HeldRecord::ShowAgain(QWidget *control)
{
    if (pageFilling())
        return;
    // The press ends even when no view or record is found afterwards.
    ControlPress::End(control);
    HeldRecordView *view = nearestView(control);
    FlashDataMap record{};
    if (!view || !Known(&record))
        return;
    State().SensorFilling = 1;
    view->ShowHeldRecord(record);
    State().SensorFilling = 0;
}
