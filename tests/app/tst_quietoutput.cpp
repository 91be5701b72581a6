#include "platform/appinfo.h"
#include "tests/support/appprocess.h"
#include "tests/support/programwindows.h"
#include "tests/support/testmain.h"
#include "tests/support/traydesktop.h"
#include "tests/support/waitlimit.h"
#include "tests/support/windowpoints.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace {

using Window = TrayDesktop::Window;
using namespace WindowPoints;

const QString MacroName = QStringLiteral("Greeting");

} // namespace

// What the program writes to its standard error in a normal run: nothing, not even while a macro
// is recorded. Every recorded key once went there with its name and delay, so a password typed
// into a macro ended up in a terminal or the system journal.
class TestQuietOutput : public QObject
{
    Q_OBJECT

    TrayDesktop desktop;

    static QByteArray macroFile(const AppProcess &program)
    {
        QFile file(QDir(program.home())
                       .filePath(QStringLiteral("AppData/Local/%1/usersetting/MacroPage/%2.ini")
                                     .arg(QLatin1String(ApplicationName), MacroName)));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    void initTestCase() { QVERIFY2(desktop.isUp(), qPrintable(desktop.failure())); }

    void recordingAMacroWritesNothing()
    {
        AppProcess program;
        // A new macro's file is empty: the page lists it, ready to record into.
        const QString folder =
            QDir(program.home())
                .filePath(QStringLiteral("AppData/Local/%1/usersetting/MacroPage")
                              .arg(QLatin1String(ApplicationName)));
        QVERIFY(QDir().mkpath(folder));
        QFile created(QDir(folder).filePath(MacroName + QStringLiteral(".ini")));
        QVERIFY(created.open(QIODevice::WriteOnly));
        created.close();

        QVERIFY2(desktop.start(program), program.standardError().right(4000).constData());

        Window main;
        QVERIFY(desktop.waitForWindow(isMainWindow, &main));
        QVERIFY(desktop.openDevicePage(main));
        QVERIFY(desktop.clickIn(main, MacroTab));
        QVERIFY(desktop.clickIn(main, FirstMacro));
        QVERIFY(desktop.clickIn(main, RecordButton));
        // A letter, a shifted letter and a digit: the keys a password is made of.
        QVERIFY(desktop.typeKeys(main.id, {"p", "shift+w", "4"}));
        // The stop button takes the start button's place. A little aside from the first click:
        // a pointer that does not move never reports the move xdotool waits for.
        QVERIFY(desktop.clickIn(main, RecordButton + QPoint(20, 0)));
        QVERIFY(desktop.clickIn(main, SaveMacro));

        // The keys were recorded: the saved macro holds the presses of P, Shift, W and 4.
        QTRY_VERIFY_EXPECTED(macroFile(program).contains("0x13 1 0"));
        const QByteArray saved = macroFile(program);
        for (const char *press : {"0x02 0 0", "0x1A 1 0", "0x21 1 0"})
            QVERIFY2(saved.contains(press), saved.constData());

        QVERIFY(desktop.clickIn(main, DeviceClose));
        QVERIFY(program.waitForExit());
        QVERIFY2(!program.crashed() && program.exitCode() == 0,
                 program.standardError().right(4000).constData());
        QVERIFY2(program.standardError().isEmpty(),
                 program.standardError().right(4000).constData());
    }

    // A modal dialog that closes makes the toolkit walk the windows under the pointer, and on a
    // desktop whose window manager frames its windows the walk can meet the closed dialog's frame
    // in the moment it is destroyed. The server's refusal of that query once went to standard
    // error. The probe makes the same refusal come every time, with what the program installs.
    void aWindowGoneUnderThePointerWritesNothing()
    {
        QProcess probe;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("DISPLAY"), desktop.display());
        probe.setProcessEnvironment(environment);
        probe.start(QStringLiteral(ZR35_VANISHED_WINDOW_PROBE), {QStringLiteral("quiet")});
        QVERIFY(probe.waitForFinished(2 * WaitLimit::ExpectedMs));
        const QByteArray errors = probe.readAllStandardError();
        // The refusal did come: the quiet output is not a query that never failed.
        QVERIFY2(probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0,
                 errors.right(4000).constData());
        QVERIFY(probe.readAllStandardOutput().contains("refusal-arrived"));
        QVERIFY2(errors.isEmpty(), errors.right(4000).constData());
    }
};

ZR35_TEST_MAIN(TestQuietOutput)
#include "tst_quietoutput.moc"
