#include "platform/appinfo.h"
#include "tests/support/appprocess.h"
#include "tests/support/programwindows.h"
#include "tests/support/readonlyfolder.h"
#include "tests/support/testmain.h"
#include "tests/support/traydesktop.h"
#include "tests/support/windowpoints.h"

#include <QDir>
#include <QFile>

#include <csignal>
#include <memory>
#include <sys/types.h>

namespace {

using Window = TrayDesktop::Window;
using namespace WindowPoints;

constexpr int StateTimeoutMs = TrayDesktop::StateTimeoutMs;

QString userFolder(const AppProcess &program)
{
    return QDir(program.home()).filePath(QStringLiteral("AppData/Local/") + ApplicationName);
}

QString macroFolder(const AppProcess &program)
{
    return userFolder(program) + QStringLiteral("/usersetting/MacroPage");
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

// The real program, asked to end by a signal as a service manager, a logout that ends the
// session by signal or Ctrl+C in its terminal asks it, while the macro page shows an edit not saved
// yet. On an X server of its own, driven with the pointer and the keyboard.
class TestEndingOnSignal : public QObject
{
    Q_OBJECT

    TrayDesktop desktop;

private slots:
    void initTestCase() { QVERIFY2(desktop.isUp(), qPrintable(desktop.failure())); }

    // The program ends, with exit code 0, and the edit is in the macro's file and waits for the
    // mouse. When the file cannot be written the program ends all the same, and standard error
    // names the file.
    void endsKeepingAnUnsavedEdit_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<bool>("writable");
        QTest::newRow("SIGTERM") << int(SIGTERM) << true;
        QTest::newRow("SIGHUP") << int(SIGHUP) << true;
        // Ctrl+C in the terminal the program was started from.
        QTest::newRow("SIGINT") << int(SIGINT) << true;
        QTest::newRow("SIGTERM, the macro folder read-only") << int(SIGTERM) << false;
        QTest::newRow("SIGHUP, the macro folder read-only") << int(SIGHUP) << false;
        QTest::newRow("SIGINT, the macro folder read-only") << int(SIGINT) << false;
    }
    void endsKeepingAnUnsavedEdit()
    {
        QFETCH(int, signal);
        QFETCH(bool, writable);
        AppProcess program;
        QVERIFY(desktop.start(program));
        Window main;
        QVERIFY(desktop.waitForWindow(isMainWindow, &main));
        QVERIFY(desktop.openDevicePage(main));
        QVERIFY(desktop.clickIn(main, MacroTab));

        // New macro "qw", then Q and W recorded and the recording stopped, not saved.
        QVERIFY(desktop.clickIn(main, NewMacro));
        Window dialog;
        QVERIFY(desktop.waitForWindow(isNotice, &dialog));
        QVERIFY(desktop.clickIn(dialog, NameField));
        QVERIFY(desktop.typeKeys({"q", "w"}));
        QVERIFY(desktop.clickIn(dialog, NameOk));
        QVERIFY(desktop.waitUntilNoWindow(isNotice));
        const QString file = macroFolder(program) + QStringLiteral("/qw.ini");
        QTRY_COMPARE_WITH_TIMEOUT(fileBytes(file), QByteArray(), StateTimeoutMs);
        QVERIFY(desktop.clickIn(main, RecordButton));
        QVERIFY(desktop.typeKeys({"q", "w"}));
        // Stop takes Start's place: a pixel off, as the pointer's move waits for it to move.
        QVERIFY(desktop.clickIn(main, RecordButton + QPoint(1, 1)));

        std::unique_ptr<ReadOnlyFolder> readOnly;
        if (!writable) {
            readOnly = std::make_unique<ReadOnlyFolder>(macroFolder(program));
            QVERIFY2(readOnly->failure().isEmpty(), qPrintable(readOnly->failure()));
        }
        QCOMPARE(::kill(pid_t(program.processId()), signal), 0);
        QVERIFY(program.waitForExit());
        QVERIFY(!program.crashed());
        QCOMPARE(program.exitCode(), 0);
        const QByteArray errors = program.standardError();
        if (writable) {
            const QByteArray saved = fileBytes(file);
            QVERIFY2(saved.contains("0x14 1 0\n") && saved.contains("0x1A 1 1\n"),
                     saved.constData());
            // A new macro no mouse binds: nothing waits for it.
            QVERIFY(!fileBytes(userFolder(program) + QStringLiteral("/MacroWaiting.txt"))
                         .contains("\tqw\n"));
            QVERIFY2(!errors.contains(file.toLocal8Bit()), errors.constData());
        } else {
            QCOMPARE(fileBytes(file), QByteArray());
            QVERIFY2(errors.contains(QDir::toNativeSeparators(file).toLocal8Bit() +
                                     " could not be written"),
                     errors.constData());
        }
    }
};

ZR35_TEST_MAIN(TestEndingOnSignal)
#include "tst_endingonsignal.moc"
