/*
 * Turns a device record, its model's Config.ini settings and the sensor header's feature lists
 * into plain values that the sensor page then applies to its widgets. LoadSensorContext gathers
 * the chip, level count, layout and connection of one device. PlanSensorFill then reads a
 * FlashDataMap against that context and a SensorModel to build a SensorView, using PlanSensorLight
 * and RateButtonOf for its light and rate parts. ModeAfterRateReport and ModeAfterRateClick use
 * the same context to decide whether a rate change fixes the sensor mode at Corded, gives back the
 * stored mode or leaves the list alone.
 */
#include "sensor/model/sensorview.h"

#include "core/configini.h"
#include "core/deviceallinfo.h"
#include "core/record/recordcodes.h"
#include "sensor/model/dpicodec.h"
#include "sensor/model/sensorcodes.h"
#include "sensor/model/sensorheader.h"

namespace {

// MaxLevels bounds every level index and count below, so a DPIMaxGrade or a stage count above the
// record's slots never reaches past DpiStages, LevelColors or LevelValues.
constexpr int MaxLevels = int(FlashDataMap::DpiStageSlots);

// Limits value to low..high, for example clamped(12, 0, 8) gives 8 and clamped(0, 1, 8) gives 1.
int clamped(int value, int low, int high)
{
    return value < low ? low : value > high ? high : value;
}

// Only kinds 1, 4 and 5 count as receivers here; a true result makes PlanSensorFill show the mode
// as Corded.
bool isReceiverAtHighRate(int kind, int rate)
{
    const bool receiver = kind == 1 || kind == 4 || kind == 5;
    const bool high = rate == ReportRateCode::Hz2000 || rate == ReportRateCode::Hz4000 ||
                      rate == ReportRateCode::Hz8000;
    return receiver && high;
}

// Each channel is written in lowercase hex, padded to two digits, so Red 255, Green 0 and Blue 16
// give "#ff0010".
QString colourText(const DpiStage &stage)
{
    return QStringLiteral("#%1%2%3")
        .arg(stage.Red, 2, 16, QLatin1Char('0'))
        .arg(stage.Green, 2, 16, QLatin1Char('0'))
        .arg(stage.Blue, 2, 16, QLatin1Char('0'));
}

// A change that puts the stored mode back with Corded left clear.
SensorModeChange stored(int mode)
{
    SensorModeChange change;
    change.Apply = true;
    change.Item = mode;
    return change;
}

// A change that selects CordedItem and sets Corded, so the page disables the list.
SensorModeChange corded()
{
    SensorModeChange change;
    change.Apply = true;
    change.Corded = true;
    change.Item = SensorCodes::CordedItem;
    return change;
}

} // namespace

// A feature index outside the lists reads as absent rather than failing, and an empty Chip has no
// feature (ListsChip).
bool SensorContext::Has(int feature) const
{
    return feature >= 0 && feature < FeatureLists.size() &&
           SensorHeader::ListsChip(FeatureLists.at(feature), Chip);
}

// The group is numbered from 1, so DriveIndex 0 reads "Drive1". The copied lists are resized to
// six so Has can index any Feature even when the caller passes fewer; any past six are dropped.
SensorContext LoadSensorContext(const DeviceAllInfo &device, const QVector<QString> &featureLists)
{
    const ConfigIni *config = ConfigIni::instance();
    const QString group = QStringLiteral("Drive%1").arg(device.DriveIndex + 1);
    SensorContext context;
    context.Chip = config->value(group, QStringLiteral("Sensor"));
    context.MaxGrade = config->intValue(group, QStringLiteral("DPIMaxGrade"));
    context.Layout = config->intValue(group, QStringLiteral("XIn1"));
    context.Kind = device.Kind;
    context.Wired = device.Wired != 0;
    context.FeatureLists = featureLists;
    context.FeatureLists.resize(6);
    return context;
}

SensorLightView PlanSensorLight(const FlashDataMap &record)
{
    SensorLightView light;
    // A light that is off gives mode 0 whatever DpiLightMode holds; a lit light with a mode other
    // than Steady or Breathing keeps Mode at -1.
    if (record.DpiLightOn == 0)
        light.Mode = 0;
    else if (record.DpiLightMode == DpiLightModeCode::Steady ||
             record.DpiLightMode == DpiLightModeCode::Breathing)
        light.Mode = record.DpiLightMode;
    light.Speed = record.DpiLightSpeed;
    light.Step = SensorCodes::BrightnessStep(record.DpiLightBrightness);
    return light;
}

int RateButtonOf(int rate, bool wired)
{
    // For example, wired with Hz4000 gives the 1000 Hz button, while Hz8000 keeps its own.
    if (wired && (rate == ReportRateCode::Hz2000 || rate == ReportRateCode::Hz4000))
        return SensorCodes::RateIndex(ReportRateCode::Hz1000);
    return SensorCodes::RateIndex(rate);
}

SensorView PlanSensorFill(const FlashDataMap &record, const SensorContext &context,
                          const SensorModel &model)
{
    SensorView view;
    const int rate = record.ReportRate;
    view.RateButton = RateButtonOf(rate, context.Wired);
    view.HighRateLevel = SensorCodes::HighRateLevel(context.Kind);

    view.ModeChoice = context.Has(SensorHeader::ModeSelect);
    if (view.ModeChoice) {
        // Without a mode choice, ModeCorded stays false and ModeItem stays -1.
        view.ModeCorded = context.Wired || isReceiverAtHighRate(context.Kind, rate);
        view.ModeItem = view.ModeCorded ? SensorCodes::CordedItem : int(record.SensorMode);
    }

    // Only a chip named exactly "3950" gets the short distance.
    view.ShortDistance = context.Chip == QLatin1String("3950");
    // A stored code of 0 gives -1, which leaves the distance widget as it is.
    view.LodValue = int(record.Lod) - 1;
    view.LodEnabled = context.Has(SensorHeader::LodCalibration);

    view.PerformanceOn = record.PerformanceMode != 0;
    view.PerformanceItem = SensorCodes::PerformanceItem(record.PerformanceTime);

    view.Ripple = record.RippleControl != 0;
    view.StraightLine = record.StraightLine != 0;
    view.MotionSync = record.MotionSync != 0;
    view.RippleShown = context.Has(SensorHeader::Ripple);
    view.StraightLineShown = context.Has(SensorHeader::FixLine);

    view.Light = PlanSensorLight(record);

    view.Levels = clamped(context.MaxGrade, 0, MaxLevels);
    view.LevelCount = clamped(record.DpiStageCount, 1, MaxLevels);
    // A stage at or past MaxLevels gives -1, so no level matches and the slider value stays
    // unknown; so does a valid stage at or past Levels, for example stage 5 with Levels 4.
    view.CurrentLevel = record.CurrentDpiStage < MaxLevels ? int(record.CurrentDpiStage) : -1;
    for (int i = 0; i < view.Levels; ++i) {
        const DpiStage &stage = record.DpiStages[i];
        view.LevelColors[i] = colourText(stage);
        view.LevelValues[i] = DecodeDpi(stage.CodeX, stage.Flags, model);
        if (i == view.CurrentLevel) {
            view.SliderValueKnown = true;
            view.SliderValue = view.LevelValues[i];
        }
    }
    // Text that is not a number gives 0.
    view.SliderMinimum = model.DpiRangeTable.DpiMinText.toInt();
    view.SliderMaximum = model.DpiRangeTable.DpiMaxText.toInt();

    view.Reduced = context.Layout == 2;
    return view;
}

SensorModeChange ModeAfterRateReport(int code, const SensorContext &context, int storedMode)
{
    const int index = SensorCodes::RateIndex(code);
    // A code with no button, a cable, or a chip without mode selection gives a change with Apply
    // clear.
    if (index < 0 || context.Wired || !context.Has(SensorHeader::ModeSelect))
        return SensorModeChange();
    return index < SensorCodes::FirstHighRate ? stored(storedMode) : corded();
}

SensorModeChange ModeAfterRateClick(int high, const SensorContext &context, int storedMode)
{
    if (!context.Has(SensorHeader::ModeSelect))
        return SensorModeChange();
    // A low rate on a cable changes nothing, since a cable keeps the mode at Corded.
    if (high == 0)
        return context.Wired ? SensorModeChange() : stored(storedMode);
    const bool receiver = context.Kind == 1 || context.Kind == 4 || context.Kind == 5;
    // Any high value other than 1, and a click above 1000 Hz that is not on a receiver, leave the
    // list as it is.
    if (high == 1 && receiver)
        return corded();
    return SensorModeChange();
}
