// The settings-import reader on arbitrary file contents, for the first model of the shipped
// Config.ini (its sensor, eight DPI stages, twelve buttons). Beyond the sanitizers it checks the
// reader's promises: a file that is not accepted leaves the record untouched, and an accepted
// record survives the program's own export and import unchanged.
#include "core/recordlimits.h"
#include "core/settingsfile.h"
#include "fuzz/fuzzcheck.h"
#include "fuzz/fuzzsupport.h"
#include "platform/appdir.h"

#include <QDir>

namespace {
const QString Sensor = QStringLiteral("OPT5100");
constexpr int DpiMaxGrade = 8;
constexpr int KeyNumber = 12;
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Fuzz::initialise(argc, argv);
    QDir().mkpath(UserDir::path());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const QString path = UserDir::filePath(QStringLiteral("imported.bin"));
    static const QString exported = UserDir::filePath(QStringLiteral("exported.bin"));
    Fuzz::writeInput(path, data, size);

    FlashDataMap record = Fuzz::markedRecord();
    const SettingsFile::Result result =
        SettingsFile::Read(path, Sensor, DpiMaxGrade, KeyNumber, &record);
    if (result != SettingsFile::Accepted) {
        FUZZ_EXPECT_SAME_BYTES(record.bytes(), Fuzz::markedRecord().bytes(), FlashDataMap::Size);
        return 0;
    }

    // An accepted record holds only what the pages can show where they show it (and its event
    // counts fit their records everywhere, so readers of the events stop there).
    FUZZ_EXPECT(RecordLimits::WithinPages(record, KeyNumber),
                QStringLiteral("a record beyond what the pages show"),
                QStringLiteral("one within RecordLimits::WithinPages"));
    FUZZ_EXPECT(record.DpiStageCount <= DpiMaxGrade,
                QStringLiteral("%1 DPI stages").arg(record.DpiStageCount),
                QStringLiteral("at most %1").arg(DpiMaxGrade));
    FUZZ_EXPECT(SettingsFile::Write(exported, record, Sensor), QStringLiteral("not exported"),
                QStringLiteral("exported to ") + exported);
    FlashDataMap again;
    FUZZ_EXPECT_EQ(SettingsFile::Read(exported, Sensor, DpiMaxGrade, KeyNumber, &again),
                   SettingsFile::Accepted);
    FUZZ_EXPECT_SAME_BYTES(again.bytes(), record.bytes(), FlashDataMap::Size);
    return 0;
}
