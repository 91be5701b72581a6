/*
 * Turns rate-button clicks into report-rate writes and maps a record's rate to its button by the
 * selected device's wired flag. A failed write shows the held record again; a successful one
 * signals whether the rate lies above 1000 Hz.
 */
#include "sensor/ratechoice.h"

#include "core/devicestate.h"
#include "core/devicewrite.h"
#include "core/postmsg.h"
#include "sensor/heldrecord.h"
#include "sensor/model/sensorview.h"

const char *const RateChoice::ButtonNames[SensorCodes::RateButtons] = {
    "Button125HZ",  "Button250HZ",  "Button500HZ", "Button1000HZ",
    "Button2000HZ", "Button4000HZ", "Button8000HZ"};

void RateChoice::Clicked(QWidget *panel, int index, bool checked)
{
    const int code = SensorCodes::RateCode(index);
    // An unchecking, a button without a rate code, or disabled writes return before anything is
    // written.
    if (!checked || code < 0 || DeviceState::instance()->WriteEnabled.load() == 0)
        return;
    if (!WriteReportRate(code)) {
        HeldRecord::ShowAgain(panel);
        return;
    }
    emit PostMsg::GetInstance()->SigHideModel(index >= SensorCodes::FirstHighRate ? 1 : 0);
}

int RateChoice::HeldButton(const FlashDataMap &record)
{
    return RateButtonOf(record.ReportRate, State().CurrentDeviceInfo.get().Wired != 0);
}
