// The registry value UpdateFailInfo on arbitrary text: the input is stored as the value and read
// back through the one parser every reader uses (the home page's Repair button, the update check,
// the repair check). Beyond the sanitizers it checks the parser's promises: reading writes nothing
// (the text stays as it was), the registry route and the text give the same answer, a record has
// exactly four items, and a record written back as the program writes it reads as the same record.
#include "core/registryvalues.h"
#include "core/updatefailinfo.h"
#include "fuzz/fuzzcheck.h"
#include "fuzz/fuzzsupport.h"

namespace {

bool same(const UpdateFailRecord &a, const UpdateFailRecord &b)
{
    return a.Target == b.Target && a.ReceiverCode == b.ReceiverCode && a.Cid == b.Cid &&
           a.Mid == b.Mid;
}

QString describe(const UpdateFailRecord &record)
{
    return QStringLiteral("target %1, receiver %2, CID %3, MID %4")
        .arg(record.Target)
        .arg(record.ReceiverCode)
        .arg(record.Cid)
        .arg(record.Mid);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Fuzz::initialise(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    RegistryValues::SetUpdateFailInfo(
        QString::fromUtf8(reinterpret_cast<const char *>(data), int(size)));
    const QString stored = RegistryValues::UpdateFailInfo();

    UpdateFailRecord record;
    const bool parsed = ReadUpdateFailRecord(&record);
    FUZZ_EXPECT_EQ(RegistryValues::UpdateFailInfo(), stored);
    FUZZ_EXPECT_EQ(HasUpdateFailRecord(), parsed);
    UpdateFailRecord fromText;
    FUZZ_EXPECT_EQ(ParseUpdateFailInfo(stored, &fromText), parsed);
    if (!parsed) {
        RegistryValues::RemoveUpdateFailInfo();
        return 0;
    }
    FUZZ_EXPECT(same(record, fromText), describe(fromText), describe(record));
    FUZZ_EXPECT_EQ(stored.count(QLatin1Char(',')), 3);
    const QString written =
        UpdateFailInfoText(record.Target, record.ReceiverCode, record.Cid, record.Mid);
    UpdateFailRecord again;
    FUZZ_EXPECT(ParseUpdateFailInfo(written, &again),
                Fuzz::describe(written) + QStringLiteral(" not read"),
                QStringLiteral("read as ") + describe(record));
    FUZZ_EXPECT(same(record, again), describe(again), describe(record));
    RegistryValues::RemoveUpdateFailInfo();
    return 0;
}
