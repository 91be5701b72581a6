#include "core/hotplug.h"
#include "core/registryvalues.h"
#include "core/updatefailinfo.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/readonlyfolder.h"
#include "tests/support/testmain.h"

#include <QFileInfo>
#include <QLoggingCategory>

#include <functional>
#include <memory>

namespace {

// What the diagnostics say of a text that is no record: never the text, which is stored content.
const char Refusal[] = "UpdateFailInfo is not a failure record, ignored";

const QString Receiver = QStringLiteral("211,4,12,10");
const QString Mouse = QStringLiteral("210,4,12,10");

// Where the record is kept when a test takes the place of the user.
enum class Folder
{
    Writable,
    ReadOnly,
    Full,
};

// The registry's folder made read-only, or every file write of the process held below a few
// bytes (a full disk), while the object lives.
class Unwritable
{
public:
    explicit Unwritable(Folder folder)
    {
        if (folder == Folder::ReadOnly)
            m_readOnly = std::make_unique<ReadOnlyFolder>(
                QFileInfo(RegistryValues::UpdateFailInfoFile()).absolutePath());
        else if (folder == Folder::Full)
            m_full = std::make_unique<FileSizeLimit>(4);
    }
    QString failure() const
    {
        if (m_readOnly)
            return m_readOnly->failure();
        return m_full && !m_full->ok() ? QStringLiteral("no file-size limit") : QString();
    }

private:
    std::unique_ptr<ReadOnlyFolder> m_readOnly;
    std::unique_ptr<FileSizeLimit> m_full;
};

} // namespace

class TestUpdateFailInfo : public QObject
{
    Q_OBJECT
private slots:
    // The diagnostics are off unless asked for; here they are, to see what they would say.
    void initTestCase()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("zr35.diagnostics.debug=true"));
    }

    void cleanup()
    {
        RegistryValues::RemoveUpdateFailInfo();
        HotPlugHooksInstance().ShowRepairState = nullptr;
    }

    // A record is exactly four decimal numbers of 32 bits; anything else is no record, and a text
    // that is not empty is refused on the diagnostics without being shown.
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("record");
        QTest::addColumn<QList<int>>("items");
        QTest::newRow("receiver failed") << "211,4,12,10" << true << QList<int>{211, 4, 12, 10};
        QTest::newRow("mouse failed") << "210,1,5,3" << true << QList<int>{210, 1, 5, 3};
        // What the checks then refuse with a message of their own.
        QTest::newRow("another target") << "7,4,12,10" << true << QList<int>{7, 4, 12, 10};
        QTest::newRow("no receiver class") << "211,0,12,10" << true << QList<int>{211, 0, 12, 10};
        QTest::newRow("empty") << "" << false << QList<int>();
        QTest::newRow("three items") << "211,4,12" << false << QList<int>();
        QTest::newRow("five items") << "211,4,12,10,1" << false << QList<int>();
        QTest::newRow("an empty item") << "211,,12,10" << false << QList<int>();
        QTest::newRow("only commas") << ",,," << false << QList<int>();
        QTest::newRow("not a number") << "211,D4M,12,10" << false << QList<int>();
        QTest::newRow("hexadecimal") << "211,4,12,0x0A" << false << QList<int>();
        QTest::newRow("beyond 32 bits") << "4294967507,4,12,10" << false << QList<int>();
        QTest::newRow("below 32 bits") << "211,4,-2147483649,10" << false << QList<int>();
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(bool, record);
        QFETCH(QList<int>, items);
        if (!record && !text.isEmpty())
            QTest::ignoreMessage(QtDebugMsg, Refusal);
        UpdateFailRecord parsed;
        parsed.Target = -99;
        QCOMPARE(ParseUpdateFailInfo(text, &parsed), record);
        if (!record) {
            QCOMPARE(parsed.Target, -99); // untouched
            return;
        }
        QCOMPARE((QList<int>{parsed.Target, parsed.ReceiverCode, parsed.Cid, parsed.Mid}), items);
        UpdateFailRecord again;
        QVERIFY(ParseUpdateFailInfo(
            UpdateFailInfoText(parsed.Target, parsed.ReceiverCode, parsed.Cid, parsed.Mid),
            &again));
        QCOMPARE(again.Mid, parsed.Mid);
    }

    // Every change of the record says whether it was written. One that could not be written (a
    // read-only folder, a full disk) leaves the record as it was, so that a device waiting in boot
    // mode never loses the record that lets it be repaired; a record that cannot be removed leaves
    // Repair offered. A change that needs no write succeeds whatever the folder.
    void changesReportTheirWrite_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("change");
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("written");
        QTest::addColumn<bool>("needsWrite");
        QTest::addColumn<int>("folder");
        enum
        {
            Arm,
            Restore,
            Succeeded,
            RemoveReceiver
        };
        const struct
        {
            const char *name;
            QString before;
            int change;
            QString argument;
            QString written;
        } rows[] = {
            {"armed over none", "", Arm, Receiver, Receiver},
            {"armed over the mouse's", Mouse, Arm, Receiver, Receiver},
            {"restored to none", Receiver, Restore, "", ""},
            {"restored to the mouse's", Receiver, Restore, Mouse, Mouse},
            {"succeeded alone", Receiver, Succeeded, "", ""},
            {"succeeded, the mouse's back", Receiver, Succeeded, Mouse, Mouse},
            {"succeeded, the mouse's in place", Mouse, Succeeded, "", Mouse},
            {"removed", Receiver, RemoveReceiver, "", ""},
            {"the other target's kept", Mouse, RemoveReceiver, "", Mouse},
        };
        const struct
        {
            const char *name;
            Folder folder;
        } folders[] = {{"writable", Folder::Writable},
                       {"read-only folder", Folder::ReadOnly},
                       {"full disk", Folder::Full}};
        for (const auto &folder : folders) {
            for (const auto &row : rows) {
                QTest::addRow("%s, %s", row.name, folder.name)
                    << row.before << row.change << row.argument << row.written
                    << (row.written != row.before) << int(folder.folder);
            }
        }
    }
    void changesReportTheirWrite()
    {
        QFETCH(QString, before);
        QFETCH(int, change);
        QFETCH(QString, argument);
        QFETCH(QString, written);
        QFETCH(bool, needsWrite);
        QFETCH(int, folder);
        // Another value in the file, so that no change leaves it empty.
        RegistryValues::SetMouseVer(QStringLiteral("MouseVer1210"), QStringLiteral("v1.04"));
        if (!before.isEmpty())
            QVERIFY(RegistryValues::SetUpdateFailInfo(before));
        const std::function<bool()> changes[] = {
            [&] {
                QString replaced = QStringLiteral("untouched");
                const bool ok = ArmUpdateFailInfo(argument, &replaced);
                return ok && replaced == before;
            },
            [&] { return RestoreUpdateFailInfo(argument); },
            [&] { return UpgradeSucceeded(Receiver, argument); },
            [&] { return RemoveUpdateFailInfoOf(211); },
        };
        bool ok = false;
        {
            const Unwritable unwritable{Folder(folder)};
            QVERIFY2(unwritable.failure().isEmpty(), qPrintable(unwritable.failure()));
            ok = changes[change]();
        }
        const bool writable = Folder(folder) == Folder::Writable;
        QCOMPARE(ok, writable || !needsWrite);
        QCOMPARE(RegistryValues::UpdateFailInfo(), writable ? written : before);
        QCOMPARE(HasUpdateFailRecord(), !(writable ? written : before).isEmpty());
    }

    // The home page's hot-plug handling offers Repair only for a record; a refused text is left
    // in the registry as it is.
    void repairOfferedOnlyForARecord_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("offered");
        QTest::newRow("record") << "210,4,12,10" << true;
        QTest::newRow("three items") << "210,4,12" << false;
        QTest::newRow("none") << "" << false;
    }
    void repairOfferedOnlyForARecord()
    {
        QFETCH(QString, text);
        QFETCH(bool, offered);
        if (!text.isEmpty())
            RegistryValues::SetUpdateFailInfo(text);
        // Refused at each reading: here the hot-plug handling's and the test's own.
        for (int reading = 0; reading < 2 && !offered && !text.isEmpty(); ++reading)
            QTest::ignoreMessage(QtDebugMsg, Refusal);
        QList<bool> shown;
        HotPlugHooksInstance().ShowRepairState = [&shown](bool failed) { shown << failed; };
        HandleHomeUsbChanged();
        QCOMPARE(shown, QList<bool>{offered});
        QCOMPARE(RegistryValues::UpdateFailInfo(), text);
        QCOMPARE(HasUpdateFailRecord(), offered);
    }
};

ZR35_TEST_MAIN(TestUpdateFailInfo)
#include "tst_updatefailinfo.moc"
