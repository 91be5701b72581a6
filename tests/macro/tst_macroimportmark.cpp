#include "macro/macroimportmark.h"
#include "macro/model/macroevents.h"
#include "macro/model/macroname.h"
#include "platform/appdir.h"
#include "platform/wholefile.h"
#include "tests/macro/macrobench.h"
#include "tests/support/oversizedfile.h"
#include "tests/support/records.h"
#include "tests/support/refusedwrites.h"
#include "tests/support/standarderror.h"
#include "tests/support/testmain.h"
#include "tests/support/unreadablefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

namespace {

// Before any thread of the program starts: a file without read permission is unreadable to this
// program as to a user's, also under root.
const bool PermissionsBind = PermissionsBindThisProcess();

const QString Device = QStringLiteral("Device_CID0C_MID0A.bin");

// A record binding the macro "Kept" in slot 0 and "New" in slot 3.
FlashDataMap importedRecord()
{
    FlashDataMap record{};
    record.ButtonFunctions[0] = {FunctionCategory::Macro, 0, 2};
    record.Macros[0] = BuildMacroRecord(QStringLiteral("Kept"), {MacroEvent::Key(0x04, 1, true)});
    record.ButtonFunctions[3] = {FunctionCategory::Macro, 3, 254};
    record.Macros[3] = BuildMacroRecord(QStringLiteral("New"), {MacroEvent::Key(0x05, 1, true)});
    return record;
}

QString markPath()
{
    return UserDir::filePath(QStringLiteral("MacroImport/") + Device);
}

} // namespace

// The mark of an import a mouse may have taken before its macro files were written: it keeps the
// record and the files as they were, for the mouse's next answer, even in a later run.
class TestMacroImportMark : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        clearMacroFolder();
        MacroImportMark::Drop(Device);
    }

    // What the files were when the import was marked tells a file the user wrote since.
    void markKeepsTheRecordAndTheFiles()
    {
        QVERIFY(writeMacro(QStringLiteral("Kept.ini"), "1\n0x04 1 0\n"));
        const FlashDataMap record = importedRecord();
        QVERIFY(MacroImportMark::Keep(Device, record, {0, 3}));
        QVERIFY(MacroImportMark::Waits(Device));
        QVERIFY(!MacroImportMark::Waits(QStringLiteral("Device_CID0C_MID0B.bin")));

        const std::optional<MacroImportMark::Mark> mark = MacroImportMark::Read(Device);
        QVERIFY(mark);
        QCOMPARE(
            QByteArray(reinterpret_cast<const char *>(mark->record.bytes()),
                       int(FlashDataMap::Size)),
            QByteArray(reinterpret_cast<const char *>(record.bytes()), int(FlashDataMap::Size)));
        QVERIFY(MacroImportMark::FileAsMarked(*mark, QStringLiteral("Kept")));
        QVERIFY(MacroImportMark::FileAsMarked(*mark, QStringLiteral("New")));
        QVERIFY(writeMacro(QStringLiteral("Kept.ini"), "3\n0x04 1 0\n"));
        QVERIFY(writeMacro(QStringLiteral("New.ini"), "1\n"));
        QVERIFY(!MacroImportMark::FileAsMarked(*mark, QStringLiteral("Kept")));
        QVERIFY(!MacroImportMark::FileAsMarked(*mark, QStringLiteral("New")));

        MacroImportMark::Drop(Device);
        QVERIFY(!MacroImportMark::Waits(Device));
        QVERIFY(!MacroImportMark::Read(Device));
    }

    // An import that binds no macro leaves nothing to finish: an older mark goes too.
    void importWithoutMacrosDropsTheMark()
    {
        QVERIFY(MacroImportMark::Keep(Device, importedRecord(), {0}));
        QVERIFY(MacroImportMark::Keep(Device, FlashDataMap{}, {}));
        QVERIFY(!MacroImportMark::Waits(Device));
    }

    // A mark that cannot be written (a read-only or full user folder) is kept for the run, and
    // stands in for an older mark of the same mouse left in the folder, until it is dropped.
    void unwrittenMarkIsKeptForTheRun_data()
    {
        QTest::addColumn<bool>("full"); // a full disk, or the mark's folder read-only
        QTest::newRow("read-only folder") << false;
        QTest::newRow("full disk") << true;
    }
    void unwrittenMarkIsKeptForTheRun()
    {
        QFETCH(bool, full);
        QVERIFY(writeMacro(QStringLiteral("Kept.ini"), "1\n0x04 1 0\n"));
        QVERIFY(MacroImportMark::Keep(Device, FlashDataMap{}, {}));
        FlashDataMap older{};
        older.ButtonFunctions[0] = {FunctionCategory::Macro, 0, 9};
        older.Macros[0] = BuildMacroRecord(QStringLiteral("Kept"), {});
        QVERIFY(MacroImportMark::Keep(Device, older, {0}));
        const FlashDataMap record = importedRecord();
        {
            RefusedWrites refused(full ? QString() : QFileInfo(markPath()).absolutePath());
            QVERIFY2(refused.failure().isEmpty(), qPrintable(refused.failure()));
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot mark the import"));
            QVERIFY(!MacroImportMark::Keep(Device, record, {0, 3}));
        }
        QVERIFY(MacroImportMark::Waits(Device));
        const std::optional<MacroImportMark::Mark> mark = MacroImportMark::Read(Device);
        QVERIFY(mark);
        COMPARE_RECORDS(mark->record, record);
        QVERIFY(MacroImportMark::FileAsMarked(*mark, QStringLiteral("Kept")));
        QVERIFY(MacroImportMark::FileAsMarked(*mark, QStringLiteral("New")));
        MacroImportMark::Drop(Device);
        QVERIFY(!MacroImportMark::Waits(Device));
        QVERIFY(!MacroImportMark::Read(Device));
    }

    // A mark cut short or grown, or of another version, is not taken for an import: it is
    // dropped with a warning.
    void damagedMarkIsDropped_data()
    {
        QTest::addColumn<int>("keep"); // bytes of a good mark kept; -1: all, then one more byte
        QTest::addColumn<int>("version");
        QTest::newRow("cut in the record") << 100 << 1;
        QTest::newRow("cut in the files") << 10460 << 1;
        QTest::newRow("a byte more") << -1 << 1;
        QTest::newRow("another version") << -2 << 2;
    }
    void damagedMarkIsDropped()
    {
        QFETCH(int, keep);
        QFETCH(int, version);
        QVERIFY(writeMacro(QStringLiteral("Kept.ini"), "1\n0x04 1 0\n"));
        QVERIFY(MacroImportMark::Keep(Device, importedRecord(), {0, 3}));
        QFile file(markPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray bytes = file.readAll();
        file.close();
        if (keep >= 0)
            bytes.truncate(keep);
        else if (keep == -1)
            bytes += '\0';
        bytes[3] = char(version);
        QVERIFY(writeFile(markPath(), bytes));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("is damaged; it is dropped"));
        QVERIFY(!MacroImportMark::Read(Device));
        QVERIFY(!MacroImportMark::Waits(Device));
    }

    // A file far larger than any macro under a name the import binds, there when the import was
    // marked or come since, is never as marked: the mouse's answer does not write the imported
    // macro over it.
    void oversizedMacroFileIsNeverAsMarked_data()
    {
        QTest::addColumn<bool>("whenMarked"); // else come since
        QTest::newRow("there when marked") << true;
        QTest::newRow("come since") << false;
    }
    void oversizedMacroFileIsNeverAsMarked()
    {
        QFETCH(bool, whenMarked);
        const QString kept = QDir(MacroFolder()).filePath(QStringLiteral("Kept.ini"));
        const auto oversized = [&] {
            return makeOversizedFile(kept, WholeFile::LargestOwnFile + 1, "1\n0x04 1 0\n");
        };
        QVERIFY(!whenMarked || oversized());
        QVERIFY(MacroImportMark::Keep(Device, importedRecord(), {0, 3}));
        QVERIFY(whenMarked || oversized());
        const std::optional<MacroImportMark::Mark> mark = MacroImportMark::Read(Device);
        QVERIFY(mark);
        QVERIFY(!MacroImportMark::FileAsMarked(*mark, QStringLiteral("Kept")));
        QVERIFY(MacroImportMark::FileAsMarked(*mark, QStringLiteral("New")));
        QVERIFY(QFile::remove(kept));
    }

    // A mark far larger than any (a record and a dozen macro files), or one that cannot be read,
    // is not read, named once on standard error however often it is asked for, and left as it
    // is: a later settings import neither replaces nor drops it (it may still owe the mouse its
    // files), keeps its own mark for the run, and its warning says why.
    void unreadMarkIsNamedAndLeft_data()
    {
        QTest::addColumn<bool>("tooLarge"); // or without read permission
        QTest::addColumn<QString>("why");   // in the warning of the import that could not mark
        QTest::newRow("far larger than any mark") << true << QStringLiteral("larger than");
        QTest::newRow("without read permission") << false << QStringLiteral("cannot be read");
    }
    void unreadMarkIsNamedAndLeft()
    {
        QFETCH(bool, tooLarge);
        QFETCH(QString, why);
        QVERIFY2(PermissionsBind, "this program could not be bound to file permissions");
        const auto cleanup = qScopeGuard([] { QFile::remove(markPath()); });
        QVERIFY(MacroImportMark::Keep(Device, importedRecord(), {0, 3}));
        if (tooLarge) {
            QFile mark(markPath());
            QVERIFY(mark.open(QIODevice::ReadOnly));
            const QByteArray good = mark.readAll();
            mark.close();
            QVERIFY(makeOversizedFile(markPath(), MacroImportMark::LargestFile + 1, good));
        } else {
            QVERIFY(makeUnreadable(markPath()));
        }
        const QString before = fileIdentity(markPath());
        bool read = true;
        bool kept = true;
        const QByteArray told = standardError([&] {
            read = MacroImportMark::Read(Device) || MacroImportMark::Read(Device);
            MacroImportMark::Drop(Device);
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression(QStringLiteral("cannot mark the import .*: ") +
                                                    why + QStringLiteral(".*owe the mouse")));
            kept = MacroImportMark::Keep(Device, importedRecord(), {3});
        });
        QVERIFY2(!read, "the mark was read as an import");
        QVERIFY2(!kept, qPrintable(QStringLiteral("the import was marked over the mark it could "
                                                  "not read; the mark is now %1, was %2")
                                       .arg(fileIdentity(markPath()), before)));
        const QStringList naming = linesNaming(told, markPath());
        QVERIFY2(naming.size() == 1,
                 qPrintable(QStringLiteral("%1 lines name the mark, expected 1:\n%2")
                                .arg(naming.size())
                                .arg(QString::fromLocal8Bit(told))));
        QVERIFY2(naming.first().contains(why), qPrintable(naming.first()));
        QVERIFY(MacroImportMark::Waits(Device));
        QCOMPARE(fileIdentity(markPath()), before);
        const std::optional<MacroImportMark::Mark> forTheRun = MacroImportMark::Read(Device);
        QVERIFY(forTheRun);
        QCOMPARE(forTheRun->filesBefore.keys(), QStringList{QStringLiteral("New")});
    }
};

ZR35_TEST_MAIN(TestMacroImportMark)
#include "tst_macroimportmark.moc"
