/*
 * Converts DPI values to and from the mouse's stored stage bytes for the current sensor model.
 * EncodeDpi picks a range factor from the model's range table, then either looks up the nearest
 * code in the chip's driver table or counts 50-DPI steps. It decodes its own result, so the editor
 * shows what will really be stored; DecodeDpi reverses both paths. SetDPIValue sends the bytes
 * through the device-write helper, and LoadDpiRanges refills the range table chooseRange reads.
 */
#include "sensor/model/dpicodec.h"

#include "core/configini.h"
#include "core/devicestate.h"
#include "core/devicewrite.h"

#include <climits>
#include <cstdlib>

namespace {

struct RangeChoice
{
    int factor;
    int bits;
};

// Values above the first range are stored at a fraction of their size, with range bits that say
// which fraction; mode 0x33 has up to four ranges, found by their minimums from the top.
RangeChoice chooseRange(int dpi, const DpiRanges &ranges)
{
    switch (ranges.DpiRangeMode) {
    case 0x33: {
        // Example with DpiRangeMins {100, 8000, 16000}: 17000 meets index 2 first from the top and
        // gets factor 2, bits 0x11; 9000 gets index 1, factor 2, bits 0x22; 50 meets none and is
        // stored unscaled. Indexes past 3 use the quarter entry.
        static const RangeChoice byRange[4] = {{1, 0}, {2, 0x22}, {2, 0x11}, {4, 0x33}};
        for (int n = ranges.DpiRangeMins.size() - 1; n >= 0; --n) {
            if (dpi >= ranges.DpiRangeMins.at(n))
                return byRange[qMin(n, 3)];
        }
        return {1, 0};
    }
    case 0x11:
    case 0x22:
        // Only the first maximum matters here: above it the value is halved and the mode itself
        // becomes the range bits.
        if (!ranges.DpiRangeMaxs.isEmpty() && dpi > ranges.DpiRangeMaxs.at(0))
            return {2, ranges.DpiRangeMode};
        return {1, 0};
    default:
        return {1, 0};
    }
}

QString tablePrefix(const SensorModel &model)
{
    return QStringLiteral("SENSOR_") + model.SensorChip + QStringLiteral("_DPI");
}

bool hasTable(const SensorModel &model)
{
    const QString prefix = tablePrefix(model);
    // Any define name that merely contains the prefix makes the chip a table chip, even when no
    // entry passes nearestTableCode's checks.
    for (const QString &name : model.DefineNames) {
        if (name.contains(prefix))
            return true;
    }
    return false;
}

bool packsHighBits(const QString &chip)
{
    return chip == QLatin1String("3395") || chip == QLatin1String("3950");
}

// The code of the table entry nearest to `target` (exact first, then the lower of two as near):
// entries named SENSOR_<chip>_DPI_<n> whose code fits a byte; -1 when the table has none.
int nearestTableCode(int target, const SensorModel &model)
{
    const QString keyPrefix = tablePrefix(model) + QLatin1Char('_');
    int best = -1;
    qint64 bestN = 0;
    qint64 bestDistance = 0;
    const int count = qMin(model.DefineNames.size(), model.DefineValues.size());
    for (int i = 0; i < count; ++i) {
        const QString &name = model.DefineNames.at(i);
        const int code = model.DefineValues.at(i);
        if (code < 0 || code > 255 || !name.startsWith(keyPrefix))
            continue;
        bool ok = false;
        const int n = name.midRef(keyPrefix.size()).toInt(&ok, 10);
        // The round trip through QString::number drops names whose number is not written plainly,
        // such as _DPI_0800 or _DPI_+800.
        if (!ok || n < 0 || name != keyPrefix + QString::number(n))
            continue;
        const qint64 distance = std::llabs(qint64(n) - target);
        // Example: target 850 between entries 800 and 900, both 50 away, takes 800's code.
        if (best < 0 || distance < bestDistance || (distance == bestDistance && n < bestN)) {
            best = code;
            bestN = n;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace

DpiEncoding EncodeDpi(int dpi, const SensorModel &model)
{
    const RangeChoice range = chooseRange(dpi, model.DpiRangeTable);
    DpiEncoding encoding;
    if (hasTable(model)) {
        // The table is keyed by the stored value, so the range factor divides first: 20000 at
        // factor 2 looks up the entry nearest 10000.
        const int code = nearestTableCode(dpi / range.factor, model);
        if (code < 0)
            return encoding;
        encoding.CodeX = code;
        encoding.Flags = range.bits;
    } else {
        // Example: 1625 at factor 1 gives code 31, which reads back as 1600; a value under 50 *
        // factor gives a negative code and stays invalid.
        const int code = dpi / (50 * range.factor) - 1;
        if (code < 0)
            return encoding;
        int flags = range.bits;
        if (packsHighBits(model.SensorChip)) {
            // Example for a packing chip: 26000 gives code 519 (0x207), so CodeX is 0x07 and high
            // 2 lands in bits 2-3 and 6-7 as Flags 0x88; DecodeDpi adds (0x80 << 2) = 512 back.
            const int high = (code & 0xFFFF) >> 8;
            flags |= (high << 2) | (high << 6);
        }
        encoding.CodeX = code & 0xFF;
        encoding.Flags = flags & 0xFF;
    }
    encoding.Valid = true;
    // Decoding the stored bytes makes Dpi the value after rounding to a step or a table entry.
    encoding.Dpi = DecodeDpi(encoding.CodeX, encoding.Flags, model);
    return encoding;
}

int DecodeDpi(int codeX, int flags, const SensorModel &model)
{
    const QString prefix = tablePrefix(model);
    const QString keyPrefix = prefix + QLatin1Char('_');
    const int count = qMin(model.DefineNames.size(), model.DefineValues.size());
    bool table = false;
    bool found = false;
    qint64 dpi = 0;
    // The first name that contains the prefix and holds the code wins; later entries with the same
    // code are never read.
    for (int i = 0; i < count && !found; ++i) {
        const QString &name = model.DefineNames.at(i);
        if (!name.contains(prefix))
            continue;
        table = true;
        if (model.DefineValues.at(i) != codeX)
            continue;
        found = true;
        const int at = name.indexOf(keyPrefix);
        bool ok = false;
        // A matching name with no _<n> after the prefix, or with an unparsable number, reads as 0
        // DPI.
        const int n = at < 0 ? 0 : name.midRef(at + keyPrefix.size()).toInt(&ok, 10);
        dpi = ok ? n : 0;
        // In the table path 0x22 and 0x11 each double, so 0x33 restores a value stored at a
        // quarter.
        if (flags & 0x22)
            dpi *= 2;
    }
    if (!found) {
        // A table chip never falls back to counting steps: an unknown code reads as 0.
        if (table)
            return 0;
        qint64 steps = codeX;
        if (packsHighBits(model.SensorChip))
            steps += qint64(flags & 0xC0) << 2;
        // Example: code 31 with no flags gives 32 * 50 = 1600; with 0x22 it gives 32 * 100 = 3200.
        dpi = (steps + 1) * ((flags & 0x22) ? 100 : 50);
    }
    if (flags & 0x11)
        dpi *= 2;
    // A table value too large to show reads like a code no entry has.
    return dpi >= INT_MIN && dpi <= INT_MAX ? int(dpi) : 0;
}

int DecodeDpiStage(quint8 codeX, quint8 flags)
{
    return DecodeDpi(codeX, flags, SensorModel::instance());
}

bool SetDPIValue(int level, int dpi)
{
    // Out-of-range levels return true without writing, as do unstorable values below; only a write
    // that is sent can give false.
    if (level < 0 || level > 7)
        return true;
    const DpiEncoding encoding = EncodeDpi(dpi, SensorModel::instance());
    // CodeX is sent as both the X and the Y code.
    return !encoding.Valid || WriteDpiValue(level, encoding.CodeX, encoding.CodeX, encoding.Flags);
}

void LoadDpiRanges()
{
    const int driveIndex = DeviceState::instance()->CurrentDeviceInfo.get().DriveIndex;
    // Config groups count from 1: DriveIndex 0 reads group Drive1.
    const QString group = QStringLiteral("Drive%1").arg(driveIndex + 1);
    SensorModel::instance().DpiRangeTable.Load(
        ConfigIni::instance()->valueList(group, QStringLiteral("DPIRange")));
}
