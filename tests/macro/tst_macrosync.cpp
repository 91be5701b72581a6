#include "core/devicecache.h"
#include "macro/macrosync.h"
#include "macro/model/macroname.h"
#include "macro/model/macrowaitingfile.h"
#include "platform/appdir.h"
#include "tests/macro/macrobench.h"
#include "tests/support/helperchecks.h"
#include "tests/support/readonlyfolder.h"
#include "tests/support/standarderror.h"
#include "tests/support/testmain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>

#include <memory>

namespace {

// Mice of different models, as the device cache names them.
const QString M1 = QStringLiteral("Device_CID0C_MID0A.bin");
const QString M2 = QStringLiteral("Device_CID0C_MID0B.bin");
const QString M3 = QStringLiteral("Device_CID0C_MID0C.bin");

// What is pending for `name` on the mouse `device`: "changed", "removed", "renamed to X" or "".
QString pendingFor(const QString &name, const QString &device = M1)
{
    if (MacroSync::IsRemoved(name, device))
        return QStringLiteral("removed");
    if (const std::optional<QString> to = MacroSync::RenamedTo(name, device))
        return QStringLiteral("renamed to ") + *to;
    if (MacroSync::IsChanged(name, device))
        return QStringLiteral("changed");
    return QString();
}

QString waitingFile()
{
    return UserDir::filePath(QStringLiteral("MacroWaiting.txt"));
}

QByteArray waitingBytes()
{
    QFile file(waitingFile());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

[[nodiscard]] bool writeWaiting(const QByteArray &bytes)
{
    ZR35_VERIFY(QDir().mkpath(UserDir::path()));
    return writeFile(waitingFile(), bytes);
}

// The mouse `device` open on its device page, its record binding the macros `names`.
MacroSync::OpenMouse openMouse(const QString &device, const QStringList &names)
{
    return {device, bindingRecord(names)};
}

} // namespace

// What the user did to macros while a mouse could not take it, as each mouse is to get it: under
// the names the mouse knows them by, until that mouse took it; and only the mice that bound the
// name when the user acted.
class TestMacroSync : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        MacroSync::Clear();
        QVERIFY(QDir(QFileInfo(DeviceCachePath(M1)).absolutePath()).removeRecursively());
    }

    void pending_data()
    {
        // "save A", "rename A B", "delete A", "took A" (the first mouse), "M2 took A"; both mice's
        // caches bind A
        QTest::addColumn<QStringList>("actions");
        // name=pending on the first mouse, or "M2 name=pending", for the names asked
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("saved") << QStringList{"save A"} << QStringList{"A=changed", "B="};
        QTest::newRow("renamed twice")
            << QStringList{"rename A B", "rename B C"} << QStringList{"A=renamed to C", "B="};
        QTest::newRow("saved, then renamed")
            << QStringList{"save A", "rename A B"} << QStringList{"A=renamed to B", "B=changed"};
        // No mouse bound B when it was deleted: nothing waits under that name.
        QTest::newRow("renamed, then deleted")
            << QStringList{"rename A B", "delete B"} << QStringList{"A=removed", "B="};
        QTest::newRow("renamed, a new one of the old name deleted")
            << QStringList{"rename A B", "save A", "delete A"}
            << QStringList{"A=renamed to B", "B="};
        QTest::newRow("deleted, then saved anew")
            << QStringList{"delete A", "save A"} << QStringList{"A=changed"};
        QTest::newRow("taken") << QStringList{"save A", "rename B C", "took A", "took B"}
                               << QStringList{"A=", "B=", "C="};
        // One mouse taking it ends the wait for that mouse only.
        QTest::newRow("saved, one mouse took it")
            << QStringList{"save A", "took A"} << QStringList{"A=", "M2 A=changed"};
        QTest::newRow("renamed, one mouse took it")
            << QStringList{"rename A B", "M2 took A"} << QStringList{"A=renamed to B", "M2 A="};
        QTest::newRow("deleted, one mouse took it")
            << QStringList{"delete A", "took A"} << QStringList{"A=", "M2 A=removed"};
        QTest::newRow("both mice took it")
            << QStringList{"save A", "took A", "M2 took A"} << QStringList{"A=", "M2 A="};
        QTest::newRow("saved again after one mouse took it")
            << QStringList{"save A", "took A", "save A"}
            << QStringList{"A=changed", "M2 A=changed"};
        QTest::newRow("renamed again after one mouse took it")
            << QStringList{"rename A B", "took A", "rename B C"}
            << QStringList{"A=", "B=renamed to C", "M2 A=renamed to C"};
        QTest::newRow("deleted after one mouse took the rename")
            << QStringList{"rename A B", "took A", "delete B"}
            << QStringList{"A=", "B=removed", "M2 A=removed"};
        QTest::newRow("saved, renamed, one mouse took the save")
            << QStringList{"save A", "took A", "rename A B"}
            << QStringList{"A=renamed to B", "B=", "M2 B=changed"};
        // A macro no mouse binds waits for none.
        QTest::newRow("saved, bound by no mouse")
            << QStringList{"save Z"} << QStringList{"Z=", "M2 Z="};
        QTest::newRow("deleted, bound by no mouse")
            << QStringList{"delete Z"} << QStringList{"Z=", "M2 Z="};
        QTest::newRow("renamed, bound by no mouse")
            << QStringList{"rename Z Y"} << QStringList{"Z=", "M2 Z="};
    }
    void pending()
    {
        QFETCH(QStringList, actions);
        QFETCH(QStringList, expected);
        QVERIFY(cacheBinding(M1, {"A"}));
        QVERIFY(cacheBinding(M2, {"A"}));
        for (const QString &action : actions) {
            const QStringList p = action.split(QLatin1Char(' '));
            if (p.at(0) == QLatin1String("save"))
                MacroSync::Changed(p.at(1));
            else if (p.at(0) == QLatin1String("rename"))
                MacroSync::Renamed(p.at(1), p.at(2));
            else if (p.at(0) == QLatin1String("delete"))
                MacroSync::Removed(p.at(1));
            else if (p.at(0) == QLatin1String("took"))
                MacroSync::Taken(p.at(1), M1);
            else
                MacroSync::Taken(p.at(2), M2);
        }
        // The same in this run and in the next, which reads what waits from the user folder.
        for (const char *run : {"this run", "after a restart"}) {
            if (run != QLatin1String("this run"))
                MacroSync::Reload();
            for (const QString &line : expected) {
                const bool second = line.startsWith(QLatin1String("M2 "));
                const QString device = second ? M2 : M1;
                const QString name = line.section(QLatin1Char('='), 0, 0).mid(second ? 3 : 0);
                const QString found = pendingFor(name, device);
                QVERIFY2(found == line.section(QLatin1Char('='), 1),
                         qPrintable(QStringLiteral("%1, %2: %3").arg(run, line, found)));
            }
            // Nothing waits for a mouse that bound nothing.
            QCOMPARE(MacroSync::Names(M3), QStringList());
            if (QTest::currentDataTag() == QLatin1String("taken"))
                QCOMPARE(MacroSync::Names(M1), QStringList());
        }
    }

    // An entry ends, and leaves the file, once every mouse it waits for took it.
    void anEntryEndsWhenItsMiceTookIt()
    {
        QVERIFY(cacheBinding(M1, {"A", "B"}));
        QVERIFY(cacheBinding(M2, {"A"}));
        QVERIFY(MacroSync::Changed(QStringLiteral("A")));
        QVERIFY(MacroSync::Removed(QStringLiteral("B")));
        QVERIFY(MacroSync::Taken(QStringLiteral("A"), M1));
        QVERIFY(MacroSync::Taken(QStringLiteral("B"), M1));
        QCOMPARE(waitingBytes(), QByteArray("changed\tA\ntaken\tchanged\t" + M1.toUtf8() +
                                            "\tA\nwaits\tchanged\t" + M2.toUtf8() + "\tA\n"));
        QVERIFY(!MacroSync::IsWithdrawn(QStringLiteral("B")));
        QVERIFY(MacroSync::Taken(QStringLiteral("A"), M2));
        QCOMPARE(waitingBytes(), QByteArray());
    }

    // The open mouse counts by the record its page has from it, which takes the place of its own
    // cache; the other mice by their caches.
    void openMouseCountsByItsRecord_data()
    {
        QTest::addColumn<QString>("open");          // the open mouse
        QTest::addColumn<QStringList>("openBinds"); // what its record binds
        QTest::addColumn<QStringList>("waiting");   // the mice A waits for, of M1, M2, M3
        QTest::newRow("open mouse binds it, no cache")
            << M3 << QStringList{"A"} << QStringList{M1, M3};
        QTest::newRow("open mouse unbound it since its cache")
            << M1 << QStringList{"B"} << QStringList();
        QTest::newRow("open mouse bound it since its cache")
            << M2 << QStringList{"B", "A"} << QStringList{M1, M2};
    }
    void openMouseCountsByItsRecord()
    {
        QFETCH(QString, open);
        QFETCH(QStringList, openBinds);
        QFETCH(QStringList, waiting);
        QVERIFY(cacheBinding(M1, {"A"}));
        QVERIFY(cacheBinding(M2, {"B"}));
        for (const char *action : {"save", "delete", "rename"}) {
            MacroSync::Clear();
            const MacroSync::OpenMouse mouse = openMouse(open, openBinds);
            bool kept = false;
            if (action == QLatin1String("save"))
                kept = MacroSync::Changed(QStringLiteral("A"), mouse);
            else if (action == QLatin1String("delete"))
                kept = MacroSync::Removed(QStringLiteral("A"), mouse);
            else
                kept = MacroSync::Renamed(QStringLiteral("A"), QStringLiteral("C"), mouse);
            QVERIFY2(kept, qPrintable(
                               QStringLiteral("%1 of A: what waits could not be kept for "
                                              "the next run; the waiting file holds \"%2\"")
                                   .arg(QLatin1String(action), QString::fromUtf8(waitingBytes()))));
            QStringList found;
            for (const QString &device : {M1, M2, M3}) {
                if (MacroSync::Names(device).contains(QStringLiteral("A")))
                    found << device;
            }
            QVERIFY2(found == waiting,
                     qPrintable(QStringLiteral("%1: A waits for {%2}, expected {%3}")
                                    .arg(QLatin1String(action), found.join(QStringLiteral(", ")),
                                         waiting.join(QStringLiteral(", ")))));
        }
    }

    // A waiting file of another shape, or with names no macro can have, loses only those lines.
    // Without waits lines, as written before mice were told apart, it waits for the mice whose
    // cache binds the name.
    void damagedFileKeepsWhatReads()
    {
        QVERIFY(cacheBinding(M1, {"A", "C", "G"}));
        QVERIFY(cacheBinding(M2, {"A", "C", "G"}));
        QVERIFY(
            writeWaiting("changed\tA\nremoved\tB\textra\nrenamed\tC\tD\nrenamed\tE\nchanged\t..\n"
                         "moved\tF\n\nchanged\ta/b\nremoved\tG"));
        MacroSync::Reload();
        for (const QString &device : {M1, M2}) {
            QStringList names = MacroSync::Names(device);
            names.sort();
            QCOMPARE(names, (QStringList{"A", "C", "G"}));
            QCOMPARE(pendingFor(QStringLiteral("C"), device), QStringLiteral("renamed to D"));
            QCOMPARE(pendingFor(QStringLiteral("G"), device), QStringLiteral("removed"));
        }
    }

    // A taken line ends the wait of its entry for its mouse; one of another shape, or of an entry
    // the file does not hold, is left out.
    void takenLinesOfTheFile()
    {
        QVERIFY(cacheBinding(M1, {"A", "B", "D"}));
        QVERIFY(cacheBinding(M2, {"A", "B", "D"}));
        const QByteArray m1 = M1.toUtf8();
        const QByteArray m2 = M2.toUtf8();
        QVERIFY(writeWaiting("changed\tA\ntaken\tchanged\t" + m1 +
                             "\tA\nrenamed\tB\tC\ntaken\trenamed\t" + m2 + "\tB\ntaken\tremoved\t" +
                             m1 + "\tB\nremoved\tD\ntaken\tremoved\t" + m1 +
                             "\tD\textra\ntaken\tchanged\t\tA\ntaken\tmoved\t" + m2 + "\tA\n"));
        MacroSync::Reload();
        QCOMPARE(pendingFor(QStringLiteral("A"), M1), QString());
        QCOMPARE(pendingFor(QStringLiteral("A"), M2), QStringLiteral("changed"));
        QCOMPARE(pendingFor(QStringLiteral("B"), M1), QStringLiteral("renamed to C"));
        QCOMPARE(pendingFor(QStringLiteral("B"), M2), QString());
        QCOMPARE(pendingFor(QStringLiteral("D"), M1), QStringLiteral("removed"));
        QCOMPARE(pendingFor(QStringLiteral("D"), M2), QStringLiteral("removed"));
    }

    // An older file's entries wait for the mice whose cache binds the name when it is read, but
    // those with taken lines; the file is written so at once, so that a mouse first seen later
    // (a cache written after) is never waited for.
    void olderFileWaitsForTheMiceThatBindTheName()
    {
        QVERIFY(cacheBinding(M1, {"A", "C"}));
        QVERIFY(cacheBinding(M2, {"A"}));
        const QByteArray m1 = M1.toUtf8();
        const QByteArray m2 = M2.toUtf8();
        QVERIFY(writeWaiting("changed\tA\ntaken\tchanged\t" + m1 +
                             "\tA\nremoved\tB\nrenamed\tC\tD\nremoved\tE\ntaken\tremoved\t" + m1 +
                             "\tE\n"));
        MacroSync::Reload();
        QCOMPARE(pendingFor(QStringLiteral("A"), M1), QString());
        QCOMPARE(pendingFor(QStringLiteral("A"), M2), QStringLiteral("changed"));
        QCOMPARE(pendingFor(QStringLiteral("C"), M1), QStringLiteral("renamed to D"));
        QCOMPARE(pendingFor(QStringLiteral("C"), M2), QString());
        QVERIFY(!MacroSync::IsWithdrawn(QStringLiteral("B")));
        QVERIFY(!MacroSync::IsWithdrawn(QStringLiteral("E")));
        QCOMPARE(waitingBytes(), "changed\tA\nrenamed\tC\tD\ntaken\tchanged\t" + m1 +
                                     "\tA\nwaits\tchanged\t" + m2 + "\tA\nwaits\trenamed\t" + m1 +
                                     "\tC\n");
        // A mouse that binds B is seen later: nothing waits for it.
        QVERIFY(cacheBinding(M3, {"A", "B", "C"}));
        MacroSync::Reload();
        QCOMPARE(MacroSync::Names(M3), QStringList());
        QCOMPARE(pendingFor(QStringLiteral("A"), M2), QStringLiteral("changed"));
    }

    // Line ends of CR LF, as a file edited or copied on another system has them, read as line
    // feeds do, as in the macro files.
    void carriageReturnsBeforeLineFeeds()
    {
        const QByteArray m1 = M1.toUtf8();
        const QByteArray lines = "changed\tA\nwaits\tchanged\t" + m1 +
                                 "\tA\nrenamed\tB\tC\nwaits\trenamed\t" + m1 +
                                 "\tB\nremoved\tD\nwaits\tremoved\t" + m1 + "\tD\n";
        QVERIFY(writeWaiting(QByteArray(lines).replace("\n", "\r\n")));
        MacroSync::Reload();
        QCOMPARE(pendingFor(QStringLiteral("A")), QStringLiteral("changed"));
        QCOMPARE(pendingFor(QStringLiteral("B")), QStringLiteral("renamed to C"));
        QCOMPARE(pendingFor(QStringLiteral("D")), QStringLiteral("removed"));
        QVERIFY(MacroSync::Taken(QStringLiteral("D"), M1));
        QCOMPARE(waitingBytes(), "changed\tA\nrenamed\tB\tC\nwaits\tchanged\t" + m1 +
                                     "\tA\nwaits\trenamed\t" + m1 + "\tB\n");
    }

    // A waiting file far larger than any list of waits is no file this program wrote: it is
    // neither read nor replaced (replacing it would drop every change still owed to a mouse), each
    // change reports that it may not be kept after a restart, though the run keeps it, and
    // standard error names the file once. One at the limit is read and written as any other.
    void fileOverTheLimitIsLeftAsItIs_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("read");
        QTest::newRow("at the limit") << MacroWaitingFile::LargestFile << true;
        QTest::newRow("a byte over it") << MacroWaitingFile::LargestFile + 1 << false;
    }
    void fileOverTheLimitIsLeftAsItIs()
    {
        QFETCH(qint64, size);
        QFETCH(bool, read);
        QVERIFY(cacheBinding(M1, {"A", "B"}));
        const QByteArray entry = "changed\tA\nwaits\tchanged\t" + M1.toUtf8() + "\tA\n";
        // Filled up with a line of another shape, which a reading leaves out.
        const QByteArray bytes = entry + QByteArray(int(size) - entry.size() - 1, 'x') + '\n';
        QCOMPARE(qint64(bytes.size()), size);
        QVERIFY(writeWaiting(bytes));
        MacroSync::Reload();

        QString pendingA;
        bool savedB = false;
        bool deletedA = false;
        const QByteArray errors = standardError([&] {
            pendingA = pendingFor(QStringLiteral("A"));
            savedB = MacroSync::Changed(QStringLiteral("B"));
            deletedA = MacroSync::Removed(QStringLiteral("A"));
        });
        // The run holds what was done either way.
        QCOMPARE(pendingFor(QStringLiteral("B")), QStringLiteral("changed"));
        QCOMPARE(pendingFor(QStringLiteral("A")), QStringLiteral("removed"));
        if (read) {
            QCOMPARE(pendingA, QStringLiteral("changed"));
            QVERIFY(savedB && deletedA);
            QCOMPARE(QString::fromLocal8Bit(errors), QString());
            MacroSync::Reload();
            QCOMPARE(pendingFor(QStringLiteral("A")), QStringLiteral("removed"));
            return;
        }
        QCOMPARE(pendingA, QString());
        QVERIFY(!savedB);
        QVERIFY(!deletedA);
        QVERIFY2(waitingBytes() == bytes, "the file was replaced");
        const QStringList lines =
            QString::fromLocal8Bit(errors).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY2(lines.size() == 1 &&
                     lines.first().startsWith(waitingFile() + QStringLiteral(": ")),
                 errors.constData());
    }

    // The list is never written longer than its reader takes at the next start: a change that
    // would make it so is not kept for a restart, and says so as a failed write does, while the
    // run holds it and the file keeps what it held.
    void listOverTheLimitIsNotWritten()
    {
        // One macro waiting for many mice: renamed to a long name, every waits line grows.
        QByteArray bytes = "changed\tA\n";
        for (int mouse = 0; mouse < 16000; ++mouse)
            bytes += "waits\tchanged\t" + DeviceCacheFileName(0x1000 + mouse, 1).toUtf8() + "\tA\n";
        QVERIFY(bytes.size() < MacroWaitingFile::LargestFile);
        QVERIFY(writeWaiting(bytes));
        MacroSync::Reload();
        const QString longName = QString(30, QLatin1Char('L'));
        QVERIFY(MacroWaitingFile::Format(MacroWaitingFile::Parse(bytes)).size() +
                    16000 * (longName.size() - 1) >
                MacroWaitingFile::LargestFile);

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot keep the macros waiting"));
        const bool kept = MacroSync::Renamed(QStringLiteral("A"), longName);
        QVERIFY2(!kept, qPrintable(QStringLiteral("the rename to %1 counted as kept for the next "
                                                  "run, though its list is longer than is read "
                                                  "back; the waiting file holds %2 bytes")
                                       .arg(longName)
                                       .arg(waitingBytes().size())));
        QCOMPARE(pendingFor(longName, DeviceCacheFileName(0x1000, 1)), QStringLiteral("changed"));
        QVERIFY2(waitingBytes() == bytes, "the file was replaced");
        MacroSync::Reload();
        QCOMPARE(pendingFor(QStringLiteral("A"), DeviceCacheFileName(0x1000, 1)),
                 QStringLiteral("changed"));
    }

    // A waits line whose mouse no device cache can be named after is dropped, with a line on
    // standard error, and leaves the file: no mouse could ever take it. Its entry is this
    // version's all the same: one that waited only for such mice ends, even where a mouse's cache
    // binds the name.
    void waitsForNoCacheNameIsDropped()
    {
        QVERIFY(cacheBinding(M1, {"A", "B", "C"}));
        const QByteArray m1 = M1.toUtf8();
        QVERIFY(writeWaiting("changed\tA\nwaits\tchanged\tDevice CID0C MID0A.bin\tA\n"
                             "waits\tchanged\t" +
                             m1 +
                             "\tA\nremoved\tB\nwaits\tremoved\tDevice_CID0c_MID0a.bin\tB\n"
                             "renamed\tC\tD\nwaits\trenamed\tM1\tC\n"));
        MacroSync::Reload();
        QString pendingA;
        const QByteArray errors =
            standardError([&] { pendingA = pendingFor(QStringLiteral("A")); });
        QCOMPARE(pendingA, QStringLiteral("changed"));
        QVERIFY(!MacroSync::IsWithdrawn(QStringLiteral("B")));
        QVERIFY(!MacroSync::IsWithdrawn(QStringLiteral("C")));
        QCOMPARE(waitingBytes(), "changed\tA\nwaits\tchanged\t" + m1 + "\tA\n");
        const QStringList lines =
            QString::fromLocal8Bit(errors).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3);
        for (const QString &mouse :
             {QStringLiteral("Device CID0C MID0A.bin"), QStringLiteral("Device_CID0c_MID0a.bin"),
              QStringLiteral("M1")})
            QVERIFY2(lines.filter(waitingFile() + QStringLiteral(": "))
                             .filter(QLatin1Char('"') + mouse + QLatin1Char('"'))
                             .size() == 1,
                     errors.constData());
        // Gone from the file: the next run says nothing.
        MacroSync::Reload();
        QCOMPARE(standardError([] { MacroSync::IsWithdrawn(QStringLiteral("A")); }), QByteArray());
    }

    // A macro's file is renamed only once the rename waits for the mice, marked as under way; the
    // mark leaves the list once the file has its new name. Each point as the list and the folder
    // show it to a run that starts after the program ended there.
    void renameWaitsBeforeTheFileIsRenamed()
    {
        QVERIFY(cacheBinding(M1, {"A"}));
        clearMacroFolder();
        QVERIFY(writeMacro(QStringLiteral("A.ini"), "1\n"));
        QStringList seen;
        MacroSync::SetRenameStepHookForTests([&seen](MacroSync::RenameStep step) {
            seen << QStringLiteral("%1: %2 | %3")
                        .arg(int(step))
                        .arg(macroFiles().join(QLatin1Char(' ')),
                             QString::fromUtf8(waitingBytes()).replace(QLatin1Char('\t'), ' '));
        });
        const auto noHook = qScopeGuard([] { MacroSync::SetRenameStepHookForTests({}); });
        const MacroSync::RenameOutcome outcome =
            MacroSync::RenameFile(QStringLiteral("A"), QStringLiteral("B"));
        QVERIFY2(outcome.renamed && outcome.kept,
                 qPrintable(QStringLiteral("renamed %1, kept %2, the folder holds %3")
                                .arg(outcome.renamed)
                                .arg(outcome.kept)
                                .arg(macroFiles().join(QStringLiteral(", ")))));
        const QString waits = QStringLiteral("renamed A B\nwaits renamed %1 A\n").arg(M1);
        const QString marked =
            QStringLiteral("renamed A B\nrenaming A B\nwaits renamed %1 A\n").arg(M1);
        QCOMPARE(seen, (QStringList{QStringLiteral("0: A.ini | ") + marked,
                                    QStringLiteral("1: B.ini | ") + marked,
                                    QStringLiteral("2: B.ini | ") + waits}));
        QCOMPARE(macroFile(QStringLiteral("B.ini")), QByteArray("1\n"));
    }

    // A rename the folder refuses (a file has the new name already) leaves the macro's file, and
    // what waits, as they were.
    void refusedRenameLeavesWhatWaits()
    {
        QVERIFY(cacheBinding(M1, {"A"}));
        clearMacroFolder();
        QVERIFY(writeMacro(QStringLiteral("A.ini"), "1\n"));
        QVERIFY(writeMacro(QStringLiteral("B.ini"), "2\n"));
        const QByteArray before = "changed\tA\nwaits\tchanged\t" + M1.toUtf8() + "\tA\n";
        QVERIFY(writeWaiting(before));
        MacroSync::Reload();
        const MacroSync::RenameOutcome outcome =
            MacroSync::RenameFile(QStringLiteral("A"), QStringLiteral("B"));
        QVERIFY2(!outcome.renamed, "a rename over another macro's file counted as done");
        QCOMPARE(waitingBytes(), before);
        QCOMPARE(pendingFor(QStringLiteral("A")), QStringLiteral("changed"));
        QCOMPARE(macroFile(QStringLiteral("A.ini")), QByteArray("1\n"));
        QCOMPARE(macroFile(QStringLiteral("B.ini")), QByteArray("2\n"));
        MacroSync::Reload();
        QCOMPARE(pendingFor(QStringLiteral("A")), QStringLiteral("changed"));
        QVERIFY(!MacroSync::IsWithdrawn(QStringLiteral("A")));
    }

    // The program ended in the middle of a rename: the start finishes it as its wait expects, the
    // file under the new name whole, and the mark leaves the list; what waits stays. The rename is
    // one rename(2), so whatever has the new name while the old file is there is not of it: both
    // stay, and so does nothing the rename left for the mice, or a mouse would take the other file
    // for its macro. A file that cannot be renamed now keeps the mark for the next start.
    void renameUnderWayIsFinishedAtTheStart_data()
    {
        QTest::addColumn<QStringList>("before"); // macro folder entries: "A.ini=bytes", "B.ini/"
        QTest::addColumn<bool>("readOnly");      // the macro folder cannot be written
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<bool>("marked");  // the mark is still there
        QTest::addColumn<bool>("waiting"); // the rename still waits for the mouse
        QTest::addColumn<QString>("told"); // what standard error says, after the old file's path
        const QString whole = QStringLiteral("1\n0x04 1 0\n");
        const QString users = QStringLiteral("2\n0x05 1 0\n");
        QTest::newRow("not begun") << QStringList{"A.ini=" + whole} << false
                                   << QStringList{"B.ini=" + whole} << false << true << "";
        QTest::newRow("file renamed") << QStringList{"B.ini=" + whole} << false
                                      << QStringList{"B.ini=" + whole} << false << true << "";
        const QString taken = QStringLiteral(": not renamed to %1 as the last run began to, since "
                                             "that name is taken now: both are left as they are")
                                  .arg(MacroFolder() + QStringLiteral("/B.ini"));
        QTest::newRow("another file under the new name")
            << QStringList{"A.ini=" + whole, "B.ini=" + users} << false
            << QStringList{"A.ini=" + whole, "B.ini=" + users} << false << false << taken;
        QTest::newRow("a copy of it under the new name")
            << QStringList{"A.ini=" + whole, "B.ini=" + whole} << false
            << QStringList{"A.ini=" + whole, "B.ini=" + whole} << false << false << taken;
        QTest::newRow("a folder of the new name")
            << QStringList{"A.ini=" + whole, "B.ini/"} << false
            << QStringList{"A.ini=" + whole, "B.ini/"} << false << false << taken;
        QTest::newRow("removed since")
            << QStringList() << false << QStringList() << false << true << "";
        QTest::newRow("a folder that cannot be written")
            << QStringList{"A.ini=" + whole} << true << QStringList{"A.ini=" + whole} << true
            << true << "";
    }
    void renameUnderWayIsFinishedAtTheStart()
    {
        QFETCH(QStringList, before);
        QFETCH(bool, readOnly);
        QFETCH(QStringList, after);
        QFETCH(bool, marked);
        QFETCH(bool, waiting);
        QFETCH(QString, told);
        QVERIFY(cacheBinding(M1, {"A"}));
        clearMacroFolder();
        const auto entries = [] {
            QStringList found;
            for (const QString &name : macroFiles()) {
                if (QFileInfo(MacroFolder() + QLatin1Char('/') + name).isDir())
                    found << name + QLatin1Char('/');
                else
                    found << name + QLatin1Char('=') + QString::fromUtf8(macroFile(name));
            }
            return found;
        };
        for (const QString &entry : qAsConst(before)) {
            if (entry.endsWith(QLatin1Char('/')))
                QVERIFY(QDir(MacroFolder()).mkdir(entry.chopped(1)));
            else
                QVERIFY(writeMacro(entry.section(QLatin1Char('='), 0, 0),
                                   entry.section(QLatin1Char('='), 1).toUtf8()));
        }
        const QByteArray waits = "renamed\tA\tB\nwaits\trenamed\t" + M1.toUtf8() + "\tA\n";
        QVERIFY(writeWaiting(waits + "renaming\tA\tB\n"));
        MacroSync::Reload();
        std::unique_ptr<ReadOnlyFolder> locked;
        if (readOnly) {
            locked = std::make_unique<ReadOnlyFolder>(MacroFolder());
            QVERIFY2(locked->failure().isEmpty(), qPrintable(locked->failure()));
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot finish renaming"));
        }
        const QByteArray said = standardError([] { MacroSync::FinishStoppedRename(); });
        locked.reset();
        QCOMPARE(QString::fromLocal8Bit(said),
                 told.isEmpty() ? QString()
                                : MacroFolder() + QStringLiteral("/A.ini") + told + '\n');
        // As one text: a list compared whole says what it holds.
        QCOMPARE(entries().join(QStringLiteral(" | ")), after.join(QStringLiteral(" | ")));
        QCOMPARE(waitingBytes(),
                 QByteArray(waiting ? waits : "") + (marked ? "renaming\tA\tB\n" : ""));
        QCOMPARE(pendingFor(QStringLiteral("A")),
                 waiting ? QStringLiteral("renamed to B") : QString());
        // The next start finds nothing more to do.
        MacroSync::Reload();
        const QByteArray again = standardError([] { MacroSync::FinishStoppedRename(); });
        QVERIFY2(marked || again.isEmpty(), again.constData());
    }

    // The last run ended in the middle of renaming A to B, and this run's start could not write the
    // macro folder, so the mark stayed and the folder still holds A. The user renames a macro in
    // this run: the rename left over is settled first, as the file keeps one mark. It is finished
    // where A can become B now and the user's rename takes neither name; otherwise it is dropped
    // together with its wait, so that the mouse that binds A never takes a later macro B for its
    // own, and standard error names it once.
    void leftRenameIsSettledBeforeTheNext_data()
    {
        QTest::addColumn<QStringList>("before"); // macro files when the user renames
        QTest::addColumn<bool>("readOnly");      // the macro folder still cannot be written
        QTest::addColumn<QString>("from");       // the user's rename
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<bool>("finished");      // A became B, and its wait stays
        QTest::addColumn<QString>("pending");    // for A on the mouse that binds it, afterwards
        QTest::addColumn<QString>("droppedFor"); // how standard error says why it was dropped
        QTest::newRow("finished now")
            << QStringList{"A.ini", "C.ini"} << false << "C"
            << "D" << QStringList{"B.ini", "D.ini"} << true << "renamed to B"
            << "";
        QTest::newRow("another file took its new name")
            << QStringList{"A.ini", "B.ini", "C.ini"} << false << "C"
            << "D" << QStringList{"A.ini", "B.ini", "D.ini"} << false << ""
            << MacroFolder() + "/B.ini is taken, and both files are left as they are; the mice "
                               "keep \"A\"";
        QTest::newRow("the user renames A")
            << QStringList{"A.ini"} << false << "A"
            << "D" << QStringList{"D.ini"} << false << "renamed to D"
            << "the macro is renamed to \"D\" now";
        QTest::newRow("the user gives its new name to another macro")
            << QStringList{"A.ini", "C.ini"} << false << "C"
            << "B" << QStringList{"A.ini", "B.ini"} << false << ""
            << "\"B\" is the new name of \"C\" now, and the mice keep \"A\"";
        QTest::newRow("A removed since") << QStringList{"C.ini"} << false << "C"
                                         << "D" << QStringList{"D.ini"} << false << ""
                                         << "no macro file has either name now";
        QTest::newRow("the folder still read-only")
            << QStringList{"A.ini", "C.ini"} << true << "C"
            << "D" << QStringList{"A.ini", "C.ini"} << false << ""
            << MacroFolder() + "/A.ini still cannot be renamed, and the mice keep \"A\"";
    }
    void leftRenameIsSettledBeforeTheNext()
    {
        QFETCH(QStringList, before);
        QFETCH(bool, readOnly);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QStringList, after);
        QFETCH(bool, finished);
        QFETCH(QString, pending);
        QFETCH(QString, droppedFor);
        // The mouse binds C too: the user's rename waits for it, and marks itself.
        QVERIFY(cacheBinding(M1, {"A", "C"}));
        clearMacroFolder();
        QVERIFY(writeMacro(QStringLiteral("A.ini"), "1\n"));
        const QByteArray waits = "renamed\tA\tB\nwaits\trenamed\t" + M1.toUtf8() + "\tA\n";
        QVERIFY(writeWaiting(waits + "renaming\tA\tB\n"));
        // The start, with the folder read-only: the mark stays.
        MacroSync::Reload();
        {
            ReadOnlyFolder locked(MacroFolder());
            QVERIFY2(locked.failure().isEmpty(), qPrintable(locked.failure()));
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot finish renaming"));
            MacroSync::FinishStoppedRename();
        }
        QCOMPARE(waitingBytes(), waits + "renaming\tA\tB\n");
        // What came and went since.
        clearMacroFolder();
        for (const QString &file : qAsConst(before))
            QVERIFY(writeMacro(file, file.toUtf8() + '\n'));

        std::unique_ptr<ReadOnlyFolder> locked;
        if (readOnly) {
            locked = std::make_unique<ReadOnlyFolder>(MacroFolder());
            QVERIFY2(locked->failure().isEmpty(), qPrintable(locked->failure()));
        }
        MacroSync::RenameOutcome outcome;
        const QByteArray said =
            standardError([&] { outcome = MacroSync::RenameFile(from, to, std::nullopt); });
        locked.reset();

        QCOMPARE(macroFiles(), after);
        QCOMPARE(outcome.renamed, !readOnly);
        QCOMPARE(outcome.earlierFinished, finished);
        // A's file, under the name it has now.
        if (finished)
            QCOMPARE(macroFile(QStringLiteral("B.ini")), QByteArray("A.ini\n"));
        const QByteArray list = waitingBytes();
        QVERIFY2(!list.contains("renaming"),
                 qPrintable(QStringLiteral("a rename is still marked: ") + list));
        QVERIFY2(list.contains("renamed\tA\tB\n") == finished,
                 qPrintable(QStringLiteral("the list of what waits holds \"%1\"")
                                .arg(QString::fromUtf8(list))));
        QCOMPARE(pendingFor(QStringLiteral("A")), pending);
        QCOMPARE(QString::fromLocal8Bit(said),
                 droppedFor.isEmpty()
                     ? QString()
                     : waitingFile() +
                           QStringLiteral(": the rename of the macro \"A\" to \"B\" that an "
                                          "earlier run could not finish is dropped: ") +
                           droppedFor + QLatin1Char('\n'));
        // Settled for good: the next start finds nothing of it to do or to say.
        MacroSync::Reload();
        QCOMPARE(standardError([] { MacroSync::FinishStoppedRename(); }), QByteArray());
        QCOMPARE(pendingFor(QStringLiteral("A")), pending);
    }

    // A waiting file that cannot be written says so; the run keeps what waits all the same, and
    // the next change that can be written writes it whole.
    void unwritableFileIsReported()
    {
        const MacroSync::OpenMouse mouse = openMouse(M1, {"A"});
        QVERIFY(QDir().mkpath(waitingFile()));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot keep the macros waiting"));
        QVERIFY(!MacroSync::Changed(QStringLiteral("A"), mouse));
        QCOMPARE(pendingFor(QStringLiteral("A")), QStringLiteral("changed"));
        QVERIFY(QDir(waitingFile()).removeRecursively());
        QVERIFY(MacroSync::Changed(QStringLiteral("A"), mouse));
        MacroSync::Reload();
        QCOMPARE(pendingFor(QStringLiteral("A")), QStringLiteral("changed"));
    }
};

ZR35_TEST_MAIN(TestMacroSync)
#include "tst_macrosync.moc"
