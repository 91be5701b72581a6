// The reader of an import's mark (MacroImport/<device>, MacroImportMarkFile::Parse) on arbitrary
// bytes. Beyond the sanitizers it checks its promises: a mark it accepts holds a whole record, and
// the mark written from it reads back the same record and the same files; bytes it refuses give
// nothing.
#include "fuzz/fuzzsupport.h"
#include "macro/model/macroimportmarkfile.h"

#include <QByteArray>

#include <cstdlib>
#include <cstring>

namespace {

void check(bool promise)
{
    if (!promise)
        std::abort();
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
    check(again.has_value());
    check(std::memcmp(again->record.bytes(), mark->record.bytes(), FlashDataMap::Size) == 0);
    check(again->filesBefore == mark->filesBefore);
    return 0;
}
