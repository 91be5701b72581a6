#include "tests/app/unsavedmacroedit.h"
#include "tests/support/appprocess.h"
#include "tests/support/readonlyfolder.h"
#include "tests/support/testmain.h"
#include "tests/support/traydesktop.h"

#include <QDir>

#include <csignal>
#include <sys/types.h>

using namespace UnsavedMacroEdit;

// The real program asked to end by a signal while the macro page shows an edit not saved yet
// (unsavedmacroedit.h), the edit's folder read-only meanwhile.
class TestEndingOnSignalUnwritable : public QObject
{
    Q_OBJECT

    TrayDesktop desktop;

private slots:
    void initTestCase() { QVERIFY2(desktop.isUp(), qPrintable(desktop.failure())); }

    // When the file cannot be written the program ends all the same, with exit code 0, and
    // standard error names the file.
    void endsKeepingAnUnsavedEdit_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM, the macro folder read-only") << int(SIGTERM);
        QTest::newRow("SIGHUP, the macro folder read-only") << int(SIGHUP);
        // Ctrl+C in the terminal the program was started from.
        QTest::newRow("SIGINT, the macro folder read-only") << int(SIGINT);
    }
    void endsKeepingAnUnsavedEdit()
    {
        QFETCH(int, signal);
        AppProcess program;
        QVERIFY(startWithAnUnsavedEdit(desktop, program));
        const ReadOnlyFolder readOnly(macroFolder(program));
        QVERIFY2(readOnly.failure().isEmpty(), qPrintable(readOnly.failure()));

        QCOMPARE(::kill(pid_t(program.processId()), signal), 0);
        QVERIFY(program.waitForExit());
        QVERIFY(!program.crashed());
        QCOMPARE(program.exitCode(), 0);
        const QByteArray errors = program.standardError();
        const QString file = macroFile(program);
        QCOMPARE(fileBytes(file), QByteArray());
        QVERIFY2(
            errors.contains(QDir::toNativeSeparators(file).toLocal8Bit() + " could not be written"),
            errors.constData());
    }
};

ZR35_TEST_MAIN(TestEndingOnSignalUnwritable)
#include "tst_endingonsignalunwritable.moc"
