// The reader of the macros waiting for the mice (MacroWaiting.txt, MacroWaitingFile::Parse) on
// arbitrary file contents. Beyond the sanitizers it checks its promises: every entry names what a
// macro can be called; a settled entry waits for some mouse and for none that took it, an older
// file's entry for none yet; the file written from what was read reads back the same and is
// written the same again; and the same lines ended by CR LF read as those ended by line feeds.
#include "fuzz/fuzzsupport.h"
#include "macro/model/macroname.h"
#include "macro/model/macrowaitingfile.h"

#include <QByteArray>

#include <cstdlib>

namespace {

void check(bool promise)
{
    if (!promise)
        std::abort();
}

void checkEntry(const QString &name, const MacroWaitingFile::Entry &entry)
{
    check(IsMacroNameAllowed(name));
    check(entry.unsettled ? entry.waiting.isEmpty() : !entry.waiting.isEmpty());
    check(!entry.waiting.intersects(entry.taken));
    for (const MacroWaitingFile::Mice *mice : {&entry.waiting, &entry.taken}) {
        for (const QString &device : *mice)
            check(!device.isEmpty());
    }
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
    const MacroWaitingFile::Pending pending = MacroWaitingFile::Parse(bytes);
    for (auto it = pending.changed.cbegin(); it != pending.changed.cend(); ++it)
        checkEntry(it.key(), it.value());
    for (auto it = pending.removed.cbegin(); it != pending.removed.cend(); ++it)
        checkEntry(it.key(), it.value());
    for (auto it = pending.renamed.cbegin(); it != pending.renamed.cend(); ++it) {
        checkEntry(it.key(), it.value().mice);
        check(IsMacroNameAllowed(it.value().to));
    }

    const QByteArray written = MacroWaitingFile::Format(pending);
    check(MacroWaitingFile::Parse(written) == pending);
    check(MacroWaitingFile::Format(MacroWaitingFile::Parse(written)) == written);

    if (!bytes.contains('\r')) {
        QByteArray crLf = bytes;
        check(MacroWaitingFile::Parse(crLf.replace("\n", "\r\n")) == pending);
    }
    return 0;
}
