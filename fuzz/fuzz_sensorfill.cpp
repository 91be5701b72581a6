// The sensor page's fill without its widgets: what the page would show of an arbitrary record for
// a model of the shipped Config.ini, with the shipped sensor header. An input is a model number
// (the device's DriveIndex), a connection kind and then the record's bytes (cut at 10428, zero-
// filled when shorter). Beyond the sanitizers it checks what the page relies on to never address
// a ninth DPI level: every level index it gives is in 0..7 (or -1 for none), every count in 1..8,
// and every other index within the widget it is meant for.
#include "core/configini.h"
#include "core/deviceallinfo.h"
#include "fuzz/fuzzcheck.h"
#include "fuzz/fuzzsupport.h"
#include "sensor/model/sensorcodes.h"
#include "sensor/model/sensorheader.h"
#include "sensor/model/sensorview.h"

#include <algorithm>
#include <cstring>

namespace {

SensorDefines &header()
{
    static SensorDefines defines;
    return defines;
}

// The view's `value` named `what` lies within low..high.
#define EXPECT_WITHIN(what, value, low, high)                                                      \
    FUZZ_EXPECT((value) >= (low) && (value) <= (high), QStringLiteral(what " %1").arg(value),      \
                QStringLiteral("%1..%2").arg(low).arg(high))

void checkMode(const SensorModeChange &change)
{
    if (change.Corded) {
        FUZZ_EXPECT(change.Apply && change.Item == SensorCodes::CordedItem,
                    QStringLiteral("corded, applied %1, item %2")
                        .arg(Fuzz::describe(change.Apply))
                        .arg(change.Item),
                    QStringLiteral("applied, item %1").arg(SensorCodes::CordedItem));
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Fuzz::initialise(argc, argv);
    Fuzz::installShippedConfig();
    header() = LoadSensorHeader(QStringLiteral(ZR35_SOURCE_DIR "/assets/driver_sensor.h"));
    // A header that did not load would test the fill without a chip table or a feature.
    FUZZ_EXPECT(!header().DefineNames.isEmpty(), QStringLiteral("no chip table"),
                QStringLiteral("the shipped driver_sensor.h's tables"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return 0;
    DeviceAllInfo device;
    device.DriveIndex = data[0];
    device.Kind = data[1];
    device.Wired = DeviceAllInfo::WiredFromKind(device.Kind);
    FlashDataMap record{};
    std::memcpy(record.bytes(), data + 2, std::min<std::size_t>(size - 2, FlashDataMap::Size));

    const SensorContext context = LoadSensorContext(device, header().SensorFeatureLists);
    SensorModel model;
    model.SensorChip = context.Chip;
    model.DefineNames = header().DefineNames;
    model.DefineValues = header().DefineValues;
    model.DpiRangeTable.Load(ConfigIni::instance()->valueList(
        QStringLiteral("Drive%1").arg(device.DriveIndex + 1), QStringLiteral("DPIRange")));
    const SensorView view = PlanSensorFill(record, context, model);

    EXPECT_WITHIN("levels", view.Levels, 0, 8);
    EXPECT_WITHIN("level count", view.LevelCount, 1, 8);
    EXPECT_WITHIN("current level", view.CurrentLevel, -1, 7);
    if (view.SliderValueKnown) {
        FUZZ_EXPECT(view.CurrentLevel < view.Levels,
                    QStringLiteral("a slider value for level %1").arg(view.CurrentLevel),
                    QStringLiteral("one of the %1 levels shown").arg(view.Levels));
    }
    EXPECT_WITHIN("rate button", view.RateButton, -1, SensorCodes::RateButtons - 1);
    EXPECT_WITHIN("high rate level", view.HighRateLevel, -1, 3);
    EXPECT_WITHIN("light mode", view.Light.Mode, -1, 2);
    EXPECT_WITHIN("performance item", view.PerformanceItem, -1, SensorCodes::PerformanceItems - 1);
    if (view.ModeCorded) {
        FUZZ_EXPECT(view.ModeChoice && view.ModeItem == SensorCodes::CordedItem,
                    QStringLiteral("corded, choice %1, item %2")
                        .arg(Fuzz::describe(view.ModeChoice))
                        .arg(view.ModeItem),
                    QStringLiteral("a choice, item %1").arg(SensorCodes::CordedItem));
    }
    for (int i = 0; i < view.Levels; ++i) {
        FUZZ_EXPECT(view.LevelColors[i].size() == 7,
                    QStringLiteral("level %1's colour ").arg(i) +
                        Fuzz::describe(view.LevelColors[i]),
                    QStringLiteral("\"#rrggbb\""));
    }

    checkMode(ModeAfterRateReport(record.ReportRate, context, record.SensorMode));
    checkMode(ModeAfterRateClick(record.ReportRate & 1, context, record.SensorMode));
    return 0;
}
