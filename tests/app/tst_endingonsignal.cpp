#include "tests/app/unsavedmacroedit.h"
#include "tests/support/appprocess.h"
#include "tests/support/testmain.h"
#include "tests/support/traydesktop.h"

#include <csignal>
#include <sys/types.h>

using namespace UnsavedMacroEdit;

// The real program asked to end by a signal while the macro page shows an edit not saved yet
// (unsavedmacroedit.h); tst_endingonsignalunwritable has the edit's folder read-only.
class TestEndingOnSignal : public QObject
{
    Q_OBJECT

    TrayDesktop desktop;

private slots:
    void initTestCase() { QVERIFY2(desktop.isUp(), qPrintable(desktop.failure())); }

    // The program ends, with exit code 0, and the edit is in the macro's file and waits for the
    // mouse.
    void endsKeepingAnUnsavedEdit_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGHUP") << int(SIGHUP);
        // Ctrl+C in the terminal the program was started from.
        QTest::newRow("SIGINT") << int(SIGINT);
    }
    void endsKeepingAnUnsavedEdit()
    {
        QFETCH(int, signal);
        AppProcess program;
        QVERIFY(startWithAnUnsavedEdit(desktop, program));

        QCOMPARE(::kill(pid_t(program.processId()), signal), 0);
        QVERIFY(program.waitForExit());
        QVERIFY(!program.crashed());
        QCOMPARE(program.exitCode(), 0);
        const QByteArray errors = program.standardError();
        const QString file = macroFile(program);
        const QByteArray saved = fileBytes(file);
        QVERIFY2(saved.contains("0x14 1 0\n") && saved.contains("0x1A 1 1\n"), saved.constData());
        // A new macro no mouse binds: nothing waits for it.
        QVERIFY(!fileBytes(userFolder(program) + QStringLiteral("/MacroWaiting.txt"))
                     .contains("\tqw\n"));
        QVERIFY2(!errors.contains(file.toLocal8Bit()), errors.constData());
    }
};

ZR35_TEST_MAIN(TestEndingOnSignal)
#include "tst_endingonsignal.moc"
