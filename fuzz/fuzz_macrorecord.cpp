// A button's 592-byte macro record taken over into the macro folder, as the macro page does when
// the button page shows a macro from the device. Beyond the sanitizers it checks: a name the
// folder cannot hold writes nothing at all; an accepted one gives at most 70 key events, written
// after the repeat line the button page left and read back the same.
#include "core/record/flashdatamap.h"
#include "fuzz/fuzzcheck.h"
#include "fuzz/fuzzsupport.h"
#include "macro/model/macroevents.h"
#include "macro/model/macrofile.h"
#include "macro/model/macroname.h"
#include "tests/support/macroprinting.h"

#include <QDir>
#include <QFile>

#include <cstring>

namespace {

QString eventsText(const MacroEvents &events)
{
    return QString::fromLatin1(describeMacroEvents(events));
}

QStringList folderContents()
{
    return QDir(MacroFolder())
        .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Fuzz::initialise(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QDir(MacroFolder()).removeRecursively();
    QDir().mkpath(MacroFolder());
    MacroRecord record{};
    std::memcpy(&record, data, qMin(size, sizeof record));

    const std::optional<TakenOverMacro> expected = MacroFromRecord(record);
    bool written = false;
    const std::optional<TakenOverMacro> taken = TakeOverMacroRecord(record, 3, &written);
    if (!taken) {
        FUZZ_EXPECT(!expected,
                    QStringLiteral("nothing taken over from a record naming ") +
                        Fuzz::describe(expected ? expected->name : QString()),
                    QStringLiteral("the macro taken over"));
        FUZZ_EXPECT_EQ(written, false);
        FUZZ_EXPECT_EQ(folderContents(), QStringList());
        return 0;
    }
    FUZZ_EXPECT_EQ(written, true);
    FUZZ_EXPECT(IsMacroNameAllowed(taken->name), Fuzz::describe(taken->name),
                QStringLiteral("a name the macro folder can hold"));
    FUZZ_EXPECT(KeyEventCount(taken->events) <= int(MacroRecord::MaxEvents),
                eventsText(taken->events),
                QStringLiteral("at most %1 key events").arg(MacroRecord::MaxEvents));
    FUZZ_EXPECT_EQ(folderContents(), QStringList{taken->name + QStringLiteral(".ini")});
    MacroFileContent content;
    FUZZ_EXPECT(ReadMacroFile(*MacroFilePath(taken->name), &content),
                QStringLiteral("the file written not read"), QStringLiteral("read"));
    FUZZ_EXPECT_EQ(content.repeat, QStringLiteral("3"));
    FUZZ_EXPECT_EQ(content.unreadableLines, 0);
    FUZZ_EXPECT(content.events == taken->events, eventsText(content.events),
                eventsText(taken->events));
    return 0;
}
