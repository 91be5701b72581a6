// A macro export file imported into an empty macro folder, as the macro page's import does.
// Beyond the sanitizers it checks: a refused file leaves the folder empty; an accepted one gives
// one macro file, and that macro exported again imports to the same name, repeat and events.
#include "fuzz/fuzzcheck.h"
#include "fuzz/fuzzsupport.h"
#include "macro/model/keyvocabulary.h"
#include "macro/model/macroexportfile.h"
#include "macro/model/macrofile.h"
#include "macro/model/macroname.h"
#include "tests/support/macroprinting.h"

#include <QDir>
#include <QPixmap>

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

QIcon icon(Qt::GlobalColor colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

// Five button names in another language, in the same order as the English names set at start-up;
// the import gets these, while the re-read at the end gets an empty list.
const QVector<QStringList> OtherLanguage{
    {"Ліва кнопка", "Права кнопка", "Середня кнопка", "Кнопка вперед", "Кнопка назад"}};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // QPixmap needs a GUI application, so this harness asks for one, unlike the other readers.
    Fuzz::initialise(argc, argv, Fuzz::Application::Gui);
    SetMouseButtonNames(
        {"Left button", "Right button", "Middle button", "Forward button", "Back button"});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // Static, so the three icons are built once, on the first input, after the GUI application
    // exists.
    static const EventIcons icons{icon(Qt::cyan), icon(Qt::white), icon(Qt::gray)};
    // Each input starts from an empty macro folder, so the folder checks below see only what this
    // import wrote.
    QDir(MacroFolder()).removeRecursively();
    QDir().mkpath(MacroFolder());
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));

    MacroExport imported;
    // The callback answers false for every name it is asked about.
    const ImportResult result = ImportMacroExport(
        bytes, OtherLanguage, [](const QString &) { return false; }, &imported);
    // Any refusal must be NotAMacroFile, and must leave the folder empty.
    if (result != ImportResult::Imported) {
        FUZZ_EXPECT_EQ(result, ImportResult::NotAMacroFile);
        FUZZ_EXPECT_EQ(folderContents(), QStringList());
        return 0;
    }
    // Exactly one entry: the imported name plus ".ini".
    FUZZ_EXPECT_EQ(folderContents(), QStringList{imported.name + QStringLiteral(".ini")});
    MacroFileContent file;
    FUZZ_EXPECT(ReadMacroFile(*MacroFilePath(imported.name), &file),
                QStringLiteral("the imported file not read"), QStringLiteral("read"));
    FUZZ_EXPECT_EQ(file.unreadableLines, 0);
    FUZZ_EXPECT_EQ(file.repeat, imported.repeat);
    FUZZ_EXPECT(file.events == imported.events, eventsText(file.events),
                eventsText(imported.events));

    // Round trip: the macro as read from disk is exported with the icons, then read back with no
    // other language, and must keep its name, repeat and events.
    const std::optional<MacroExport> again =
        ReadMacroExport(WriteMacroExport({imported.name, file.repeat, file.events}, icons), {});
    FUZZ_EXPECT(again.has_value(), QStringLiteral("its export not read back"),
                QStringLiteral("read back"));
    FUZZ_EXPECT_EQ(again->name, imported.name);
    FUZZ_EXPECT_EQ(again->repeat, imported.repeat);
    FUZZ_EXPECT(again->events == imported.events, eventsText(again->events),
                eventsText(imported.events));
    return 0;
}
