// The reader of an import's mark (MacroImport/<device>, MacroImportMarkFile::Parse) on arbitrary
// bytes. Beyond the sanitizers it checks its promises: a mark it accepts holds a whole record, and
// the mark written from it reads back the same record and the same files; bytes it refuses give
// nothing.
#include "fuzz/fuzzcheck.h"
#include "fuzz/fuzzsupport.h"
#include "macro/model/macroimportmarkfile.h"

#include <QByteArray>

namespace {

QString filesText(const QHash<QString, std::optional<QByteArray>> &files)
{
    QStringList names = files.keys();
    names.sort();
    QStringList shown;
    for (const QString &name : qAsConst(names)) {
        const std::optional<QByteArray> &bytes = files.value(name);
        shown << Fuzz::describe(name) + QStringLiteral(": ") +
                     (bytes ? Fuzz::describe(*bytes) : QStringLiteral("no file"));
    }
    return QLatin1Char('{') + shown.join(QStringLiteral(", ")) + QLatin1Char('}');
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Fuzz::initialise(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    const std::optional<MacroImportMarkFile::Mark> mark = MacroImportMarkFile::Parse(bytes);
    if (!mark)
        return 0;
    const std::optional<MacroImportMarkFile::Mark> again =
        MacroImportMarkFile::Parse(MacroImportMarkFile::Format(*mark));
    FUZZ_EXPECT(again.has_value(), QStringLiteral("the mark written not read back"),
                QStringLiteral("read back"));
    FUZZ_EXPECT_SAME_BYTES(again->record.bytes(), mark->record.bytes(), FlashDataMap::Size);
    FUZZ_EXPECT(again->filesBefore == mark->filesBefore, filesText(again->filesBefore),
                filesText(mark->filesBefore));
    return 0;
}
