// The reader of the macros waiting for the mice (MacroWaiting.txt, MacroWaitingFile::Parse) on
// arbitrary file contents. Beyond the sanitizers it checks its promises: every entry names what a
// macro can be called, and a renaming mark two different such names; a settled entry waits for
// some mouse and for none that took it, an older file's entry for none yet; every mouse is named
// as a device cache is; the file written from what was read reads back the same and is written
// the same again; and the same lines ended by CR LF read as those ended by line feeds.
#include "core/devicecache.h"
#include "fuzz/fuzzcheck.h"
#include "fuzz/fuzzsupport.h"
#include "macro/model/macroname.h"
#include "macro/model/macrowaitingfile.h"

#include <QByteArray>

namespace {

QString miceText(const MacroWaitingFile::Mice &mice)
{
    QStringList names = mice.values();
    names.sort();
    return Fuzz::describe(names);
}

QString entryText(const QString &name, const MacroWaitingFile::Entry &entry)
{
    return QStringLiteral("%1: waiting %2, taken %3%4")
        .arg(Fuzz::describe(name), miceText(entry.waiting), miceText(entry.taken),
             entry.unsettled ? QStringLiteral(", unsettled") : QString());
}

void checkEntry(const QString &name, const MacroWaitingFile::Entry &entry)
{
    FUZZ_EXPECT(IsMacroNameAllowed(name), Fuzz::describe(name),
                QStringLiteral("a name a macro can have"));
    FUZZ_EXPECT(entry.unsettled ? entry.waiting.isEmpty() : !entry.waiting.isEmpty(),
                entryText(name, entry),
                QStringLiteral("an older file's entry waiting for no mouse yet, or a settled one "
                               "waiting for some"));
    FUZZ_EXPECT(!entry.waiting.intersects(entry.taken), entryText(name, entry),
                QStringLiteral("no mouse both waiting and taken"));
    // Only a mouse the program can know: one named as a device cache is.
    for (const MacroWaitingFile::Mice *mice : {&entry.waiting, &entry.taken}) {
        for (const QString &device : *mice)
            FUZZ_EXPECT(IsDeviceCacheFileName(device), entryText(name, entry),
                        QStringLiteral("mice named as device caches are"));
    }
}

// The file's text, for a failure: the whole input is kept by libFuzzer.
QString fileText(const MacroWaitingFile::Pending &pending)
{
    return Fuzz::describe(MacroWaitingFile::Format(pending));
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
        FUZZ_EXPECT(IsMacroNameAllowed(it.value().to), Fuzz::describe(it.value().to),
                    QStringLiteral("a name a macro can have"));
    }
    // A mark renames one macro's file to another name, never to its own.
    if (pending.renaming) {
        const MacroWaitingFile::FileRename &mark = *pending.renaming;
        FUZZ_EXPECT(IsMacroNameAllowed(mark.from) && IsMacroNameAllowed(mark.to) &&
                        mark.from != mark.to,
                    Fuzz::describe(mark.from) + QStringLiteral(" to ") + Fuzz::describe(mark.to),
                    QStringLiteral("two different names a macro can have"));
    }

    const QByteArray written = MacroWaitingFile::Format(pending);
    const MacroWaitingFile::Pending back = MacroWaitingFile::Parse(written);
    FUZZ_EXPECT(back == pending, fileText(back), fileText(pending));
    FUZZ_EXPECT_EQ(MacroWaitingFile::Format(back), written);

    if (!bytes.contains('\r')) {
        QByteArray crLf = bytes;
        const MacroWaitingFile::Pending fromCrLf =
            MacroWaitingFile::Parse(crLf.replace("\n", "\r\n"));
        FUZZ_EXPECT(fromCrLf == pending, fileText(fromCrLf), fileText(pending));
    }
    return 0;
}
