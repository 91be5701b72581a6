#include "macro/macrosync.h"
#include "platform/appdir.h"
#include "tests/support/testmain.h"

#include <QDir>
#include <QFile>

namespace {

// Two mice of different models, as the device cache names them.
const QString M1 = QStringLiteral("Device_CID0C_MID0A.bin");
const QString M2 = QStringLiteral("Device_CID0C_MID0B.bin");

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

} // namespace

// What the user did to macros while a mouse could not take it, as each mouse is to get it: under
// the names the mouse knows them by, until that mouse took it.
class TestMacroSync : public QObject
{
    Q_OBJECT
private slots:
    void init() { MacroSync::Clear(); }

    void pending_data()
    {
        // "save A", "rename A B", "delete A", "took A" (the first mouse), "M2 took A"
        QTest::addColumn<QStringList>("actions");
        // name=pending on the first mouse, or "M2 name=pending", for the names asked
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("saved") << QStringList{"save A"} << QStringList{"A=changed", "B="};
        QTest::newRow("renamed twice")
            << QStringList{"rename A B", "rename B C"} << QStringList{"A=renamed to C", "B="};
        QTest::newRow("saved, then renamed")
            << QStringList{"save A", "rename A B"} << QStringList{"A=renamed to B", "B=changed"};
        QTest::newRow("renamed, then deleted")
            << QStringList{"rename A B", "delete B"} << QStringList{"A=removed", "B=removed"};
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
    }
    void pending()
    {
        QFETCH(QStringList, actions);
        QFETCH(QStringList, expected);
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
            if (QTest::currentDataTag() == QLatin1String("taken"))
                QVERIFY(MacroSync::Names(M1).isEmpty());
        }
    }

    // A waiting file of another shape, or with names no macro can have, loses only those lines.
    // Without taken lines, as written before mice were told apart, it waits for every mouse.
    void damagedFileKeepsWhatReads()
    {
        QVERIFY(QDir().mkpath(UserDir::path()));
        QFile file(waitingFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("changed\tA\nremoved\tB\textra\nrenamed\tC\tD\nrenamed\tE\nchanged\t..\n"
                   "moved\tF\n\nchanged\ta/b\nremoved\tG");
        file.close();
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
        QVERIFY(QDir().mkpath(UserDir::path()));
        QFile file(waitingFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QByteArray m1 = M1.toUtf8();
        const QByteArray m2 = M2.toUtf8();
        file.write("changed\tA\ntaken\tchanged\t" + m1 + "\tA\nrenamed\tB\tC\ntaken\trenamed\t" +
                   m2 + "\tB\ntaken\tremoved\t" + m1 + "\tB\nremoved\tD\ntaken\tremoved\t" + m1 +
                   "\tD\textra\ntaken\tchanged\t\tA\ntaken\tmoved\t" + m2 + "\tA\n");
        file.close();
        MacroSync::Reload();
        QCOMPARE(pendingFor(QStringLiteral("A"), M1), QString());
        QCOMPARE(pendingFor(QStringLiteral("A"), M2), QStringLiteral("changed"));
        QCOMPARE(pendingFor(QStringLiteral("B"), M1), QStringLiteral("renamed to C"));
        QCOMPARE(pendingFor(QStringLiteral("B"), M2), QString());
        QCOMPARE(pendingFor(QStringLiteral("D"), M1), QStringLiteral("removed"));
        QCOMPARE(pendingFor(QStringLiteral("D"), M2), QStringLiteral("removed"));
    }

    // A waiting file that cannot be written says so; the run keeps what waits all the same, and
    // the next change that can be written writes it whole.
    void unwritableFileIsReported()
    {
        QVERIFY(QDir().mkpath(waitingFile()));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot keep the macros waiting"));
        QVERIFY(!MacroSync::Changed(QStringLiteral("A")));
        QCOMPARE(pendingFor(QStringLiteral("A")), QStringLiteral("changed"));
        QVERIFY(QDir(waitingFile()).removeRecursively());
        QVERIFY(MacroSync::Changed(QStringLiteral("A")));
        MacroSync::Reload();
        QCOMPARE(pendingFor(QStringLiteral("A")), QStringLiteral("changed"));
    }
};

ZR35_TEST_MAIN(TestMacroSync)
#include "tst_macrosync.moc"
