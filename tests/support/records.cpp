/*
 * Test helpers around the FlashDataMap record: a deterministic record built from a seed, checks of
 * which button slots are empty, a simulated mouse's stored record, and reports of differences byte
 * by byte. Offsets are named through Field tables built with ZR35_FIELD. fieldAt searches a table
 * and, for array or structure members, appends the element index and asks the nested table for the
 * member inside the element.
 */
#include "tests/support/records.h"

#include "platform/devicelib/simulationcontrol.h"

#include <cstring>
#include <type_traits>

QByteArray recordBytes(const FlashDataMap &record)
{
    // A copy of exactly FlashDataMap::Size bytes from the record's start.
    return QByteArray(reinterpret_cast<const char *>(record.bytes()), int(FlashDataMap::Size));
}

FlashDataMap plausibleRecord(std::uint8_t seed, int stages)
{
    FlashDataMap r{};
    // A fixed pseudo-random sequence, so one seed always gives the same record. With seed 0 the
    // value goes 11, then 418, giving bytes 1 and 52 (value >> 3, truncated to a byte).
    auto next = [value = unsigned(seed)]() mutable {
        value = value * 37 + 11;
        return std::uint8_t(value >> 3);
    };
    r.ReportRate = ReportRateCode::Hz500;
    r.DpiStageCount = std::uint8_t(stages);
    // The last stage is current; zero stages gives stage 0 rather than a negative index.
    r.CurrentDpiStage = std::uint8_t(stages > 0 ? stages - 1 : 0);
    r.Byte03 = next();
    r.Byte04 = next();
    r.Lod = LodCode::Mm2;
    // Seed-derived choices keep each field within its valid codes: the debounce time in
    // 0..MaxDebounceTime, and an index into each code table by seed modulo its size.
    r.DebounceTime = std::uint8_t(seed % (MaxDebounceTime + 1));
    r.MotionSync = 1;
    r.SleepTime = SleepTimeCodes[seed % SleepTimeCodes.size()];
    r.RippleControl = 1;
    r.PerformanceTime = PerformanceTimeCodes[seed % PerformanceTimeCodes.size()];
    r.SensorMode = 1;
    for (DpiStage &stage : r.DpiStages)
        stage = {next(), next(), next(), next(), next(), next()};
    r.DpiLightMode = DpiLightModeCode::Breathing;
    r.DpiLightBrightness = DpiLightBrightnessCodes[seed % DpiLightBrightnessCodes.size()];
    r.DpiLightSpeed = MaxDpiLightSpeed;
    r.DpiLightOn = 1;
    r.LightMode = LightModeCode::Neon;
    r.LightRed = next();
    r.LightGreen = next();
    r.LightBlue = next();
    r.LightSpeed = MaxLightStep;
    r.LightBrightness = 3;
    // Slots 0 to 2 get fixed categories and every later slot a macro, so describeRecords lists one
    // macro for each slot from 3 on.
    r.ButtonFunctions[0] = {FunctionCategory::MouseButton, MouseButtonCode::Left, 0};
    r.ButtonFunctions[1] = {FunctionCategory::FireKey, 200, 3};
    r.ButtonFunctions[2] = {FunctionCategory::DpiLock, next(), next()};
    for (std::size_t slot = 3; slot < FlashDataMap::ButtonSlots; ++slot)
        r.ButtonFunctions[slot] = {FunctionCategory::Macro, next(), next()};
    r.Reserved7A[0] = next();
    r.Reserved7A[1] = next();
    // Every event is filled, including those past the count, so unused event bytes are not zero.
    // Action alternates 0 and 1 and Kind cycles 0, 1, 2 by the event's index.
    const auto event = [&](KeyEvent &e, int i) {
        e.Action = std::uint8_t(i % 2);
        e.Kind = std::uint8_t(i % 3);
        e.setCode(std::uint16_t(next() | next() << 8));
        e.setDelay(next());
    };
    for (std::size_t slot = 0; slot < FlashDataMap::ButtonSlots; ++slot) {
        KeyRecord &keys = r.KeyRecords[slot];
        // Counts run from 0 to the maximum and differ from slot to slot: slot 2 with seed 5 holds
        // (5 + 2) % (MaxEvents + 1) events. The macro's event count steps by 9 per slot.
        keys.Count = std::uint8_t((seed + slot) % (KeyRecord::MaxEvents + 1));
        for (std::size_t i = 0; i < KeyRecord::MaxEvents; ++i)
            event(keys.Events[i], int(i));
        MacroRecord &macro = r.Macros[slot];
        macro.NameLength = std::uint8_t((seed + slot) % (MacroRecord::NameCapacity + 1));
        for (std::uint8_t &byte : macro.Name)
            byte = next();
        macro.EventCount = std::uint8_t((seed + slot * 9) % (MacroRecord::MaxEvents + 1));
        for (std::size_t i = 0; i < MacroRecord::MaxEvents; ++i)
            event(macro.Events[i], int(i));
    }
    return r;
}

bool slotIsEmpty(const FlashDataMap &record, int slot)
{
    // A slot is empty when it is byte-equal to a value-initialized key record and macro. A slot
    // whose counts are zero but whose event bytes are not still counts as filled.
    const KeyRecord noKeys{};
    const MacroRecord noMacro{};
    return std::memcmp(&record.KeyRecords[slot], &noKeys, sizeof noKeys) == 0 &&
           std::memcmp(&record.Macros[slot], &noMacro, sizeof noMacro) == 0;
}

bool resetKeptOnly(const FlashDataMap &record, int kept)
{
    for (int slot = 0; slot < int(FlashDataMap::ButtonSlots); ++slot) {
        // Every slot but `kept` must be empty, and `kept` must not be: with kept 2, a filled slot
        // 0 or an empty slot 2 gives false. A `kept` outside the slots demands that all of them be
        // empty.
        if (slotIsEmpty(record, slot) != (slot != kept))
            return false;
    }
    return true;
}

FlashDataMap mouseRecord(const QString &mouse)
{
    FlashDataMap record{};
    const QByteArray bytes = SimulationControl::storedRecord(mouse);
    // A stored record of any other size, including none, leaves the record value-initialized.
    if (bytes.size() == int(FlashDataMap::Size))
        std::memcpy(record.bytes(), bytes.constData(), FlashDataMap::Size);
    return record;
}

namespace {

// One member of a record structure: an array's elements are named by index, and a structure
// element by the member inside it (`inner` names the member at an offset within one element).
struct Field
{
    const char *name;
    std::size_t offset;
    // Bytes of the whole member, array included.
    std::size_t size;
    // Bytes of one element. It equals size for a member that is no array, which is how fieldAt
    // tells arrays apart.
    std::size_t elementSize;
    // Names the member at an offset inside one element, or null for a plain field.
    QString (*inner)(std::size_t offset);
};

// Stringizes the member's name and takes its offset, its total size and, through
// std::remove_extent_t, the size of one element.
#define ZR35_FIELD(Type, member, inner)                                                            \
    Field                                                                                          \
    {                                                                                              \
#member, offsetof(Type, member), sizeof(Type::member),                                     \
            sizeof(std::remove_extent_t <decltype(Type::member)>), inner                           \
    }

template <std::size_t Count>
QString fieldAt(const Field (&fields)[Count], std::size_t offset)
{
    // A linear search for the member whose byte range holds the offset; bytes covered by none,
    // such as padding, are named "?". For a member at offset 100 of 12 bytes in 4-byte elements,
    // offset 109 is 9 bytes in: element [2], whose inner function gets offset 1.
    for (const Field &field : fields) {
        if (offset < field.offset || offset >= field.offset + field.size)
            continue;
        const std::size_t within = offset - field.offset;
        QString name = QString::fromLatin1(field.name);
        if (field.size != field.elementSize)
            name += QStringLiteral("[%1]").arg(within / field.elementSize);
        if (field.inner)
            name += QLatin1Char('.') + field.inner(within % field.elementSize);
        return name;
    }
    return QStringLiteral("?");
}

QString keyEventField(std::size_t offset)
{
    static const Field fields[] = {
        ZR35_FIELD(KeyEvent, Action, nullptr), ZR35_FIELD(KeyEvent, Kind, nullptr),
        ZR35_FIELD(KeyEvent, CodeBytes, nullptr), ZR35_FIELD(KeyEvent, DelayBytes, nullptr)};
    return fieldAt(fields, offset);
}

QString keyRecordField(std::size_t offset)
{
    static const Field fields[] = {ZR35_FIELD(KeyRecord, Count, nullptr),
                                   ZR35_FIELD(KeyRecord, Reserved, nullptr),
                                   ZR35_FIELD(KeyRecord, Events, keyEventField)};
    return fieldAt(fields, offset);
}

QString macroField(std::size_t offset)
{
    static const Field fields[] = {ZR35_FIELD(MacroRecord, NameLength, nullptr),
                                   ZR35_FIELD(MacroRecord, Name, nullptr),
                                   ZR35_FIELD(MacroRecord, EventCount, nullptr),
                                   ZR35_FIELD(MacroRecord, Events, keyEventField)};
    return fieldAt(fields, offset);
}

QString dpiStageField(std::size_t offset)
{
    static const Field fields[] = {
        ZR35_FIELD(DpiStage, CodeX, nullptr), ZR35_FIELD(DpiStage, CodeY, nullptr),
        ZR35_FIELD(DpiStage, Flags, nullptr), ZR35_FIELD(DpiStage, Red, nullptr),
        ZR35_FIELD(DpiStage, Green, nullptr), ZR35_FIELD(DpiStage, Blue, nullptr)};
    return fieldAt(fields, offset);
}

QString buttonFunctionField(std::size_t offset)
{
    static const Field fields[] = {ZR35_FIELD(ButtonFunction, Category, nullptr),
                                   ZR35_FIELD(ButtonFunction, Code, nullptr),
                                   ZR35_FIELD(ButtonFunction, Param, nullptr)};
    return fieldAt(fields, offset);
}

// The top-level table; the nested tables are built once, on first use, as function statics.
const Field RecordFields[] = {
    ZR35_FIELD(FlashDataMap, ReportRate, nullptr),
    ZR35_FIELD(FlashDataMap, DpiStageCount, nullptr),
    ZR35_FIELD(FlashDataMap, CurrentDpiStage, nullptr),
    ZR35_FIELD(FlashDataMap, Byte03, nullptr),
    ZR35_FIELD(FlashDataMap, Byte04, nullptr),
    ZR35_FIELD(FlashDataMap, Lod, nullptr),
    ZR35_FIELD(FlashDataMap, DebounceTime, nullptr),
    ZR35_FIELD(FlashDataMap, MotionSync, nullptr),
    ZR35_FIELD(FlashDataMap, SleepTime, nullptr),
    ZR35_FIELD(FlashDataMap, StraightLine, nullptr),
    ZR35_FIELD(FlashDataMap, RippleControl, nullptr),
    ZR35_FIELD(FlashDataMap, LightOffWhileMoving, nullptr),
    ZR35_FIELD(FlashDataMap, PerformanceMode, nullptr),
    ZR35_FIELD(FlashDataMap, PerformanceTime, nullptr),
    ZR35_FIELD(FlashDataMap, SensorMode, nullptr),
    ZR35_FIELD(FlashDataMap, DpiStages, dpiStageField),
    ZR35_FIELD(FlashDataMap, DpiLightMode, nullptr),
    ZR35_FIELD(FlashDataMap, DpiLightBrightness, nullptr),
    ZR35_FIELD(FlashDataMap, DpiLightSpeed, nullptr),
    ZR35_FIELD(FlashDataMap, DpiLightOn, nullptr),
    ZR35_FIELD(FlashDataMap, LightMode, nullptr),
    ZR35_FIELD(FlashDataMap, LightRed, nullptr),
    ZR35_FIELD(FlashDataMap, LightGreen, nullptr),
    ZR35_FIELD(FlashDataMap, LightBlue, nullptr),
    ZR35_FIELD(FlashDataMap, LightSpeed, nullptr),
    ZR35_FIELD(FlashDataMap, LightBrightness, nullptr),
    ZR35_FIELD(FlashDataMap, LightOn, nullptr),
    ZR35_FIELD(FlashDataMap, ButtonFunctions, buttonFunctionField),
    ZR35_FIELD(FlashDataMap, Reserved7A, nullptr),
    ZR35_FIELD(FlashDataMap, KeyRecords, keyRecordField),
    ZR35_FIELD(FlashDataMap, Macros, macroField),
};

#undef ZR35_FIELD

// Two hex digits with a leading zero: 10 prints as 0x0a.
QString hexByte(unsigned char byte)
{
    return QStringLiteral("0x%1").arg(byte, 2, 16, QLatin1Char('0'));
}

QString difference(const unsigned char *actual, const unsigned char *expected)
{
    // first starts past the end and is set only on the first differing byte. With bytes 5 and 9
    // differing, the count is 2 and the report names offset 5 (0x5).
    std::size_t first = FlashDataMap::Size;
    std::size_t count = 0;
    for (std::size_t i = 0; i < FlashDataMap::Size; ++i) {
        if (actual[i] == expected[i])
            continue;
        if (count++ == 0)
            first = i;
    }
    if (count == 0)
        return QString();
    return QStringLiteral("records differ in %1 byte(s); the first at offset %2 (0x%3), %4: "
                          "actual %5, expected %6")
        .arg(count)
        .arg(first)
        .arg(first, 0, 16)
        .arg(recordField(first), hexByte(actual[first]), hexByte(expected[first]));
}

} // namespace

QString recordField(std::size_t offset)
{
    // Offsets from FlashDataMap::Size on fall outside every table.
    return offset < FlashDataMap::Size ? fieldAt(RecordFields, offset)
                                       : QStringLiteral("beyond the record");
}

QString recordDifference(const FlashDataMap &actual, const FlashDataMap &expected)
{
    return difference(actual.bytes(), expected.bytes());
}

QString recordDifference(const QByteArray &actual, const QByteArray &expected)
{
    // Byte arrays of another size are not decoded; they are only compared whole, and equal arrays
    // give no difference.
    if (actual.size() != int(FlashDataMap::Size) || expected.size() != int(FlashDataMap::Size))
        return actual == expected ? QString()
                                  : QStringLiteral("not records of %1 bytes: actual %2 bytes, "
                                                   "expected %3 bytes")
                                        .arg(FlashDataMap::Size)
                                        .arg(actual.size())
                                        .arg(expected.size());
    return difference(reinterpret_cast<const unsigned char *>(actual.constData()),
                      reinterpret_cast<const unsigned char *>(expected.constData()));
}

bool sameRecord(const FlashDataMap &a, const FlashDataMap &b)
{
    // Compares byte by byte over the whole record, so bytes past an event count matter too.
    return std::memcmp(a.bytes(), b.bytes(), FlashDataMap::Size) == 0;
}

QString describeRecords(const QVector<QByteArray> &records)
{
    QString text = QStringLiteral("%1 record(s):").arg(records.size());
    for (const QByteArray &bytes : records) {
        // Each entry gets its size and Qt's qChecksum CRC as four hex digits; only entries of
        // exactly record size are decoded further.
        text += QStringLiteral(" {%1 bytes, checksum 0x%2")
                    .arg(bytes.size())
                    .arg(qChecksum(bytes.constData(), uint(bytes.size())), 4, 16, QLatin1Char('0'));
        if (bytes.size() == int(FlashDataMap::Size)) {
            FlashDataMap record;
            std::memcpy(record.bytes(), bytes.constData(), FlashDataMap::Size);
            for (std::size_t slot = 0; slot < FlashDataMap::ButtonSlots; ++slot) {
                const ButtonFunction &function = record.ButtonFunctions[slot];
                // Only slots whose function is a macro are listed. The name stops at its first
                // zero byte or after nameSize() bytes, and "repeat" shows the button function's
                // Param.
                if (function.Category != FunctionCategory::Macro)
                    continue;
                const MacroRecord &macro = record.Macros[slot];
                const char *name = reinterpret_cast<const char *>(macro.Name);
                text += QStringLiteral(", slot %1 macro \"%2\" %3 events repeat %4")
                            .arg(slot)
                            .arg(QString::fromUtf8(name, int(qstrnlen(name, macro.nameSize()))))
                            .arg(macro.EventCount)
                            .arg(function.Param);
            }
        }
        text += QLatin1Char('}');
    }
    return text;
}
