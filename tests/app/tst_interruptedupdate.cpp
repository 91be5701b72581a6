#include "platform/appinfo.h"
#include "platform/inifile.h"
#include "platform/registry.h"
#include "tests/support/appprocess.h"
#include "tests/support/programwindows.h"
#include "tests/support/screenpicture.h"
#include "tests/support/testmain.h"
#include "tests/support/traydesktop.h"
#include "tests/support/waitlimit.h"
#include "tests/support/windowpoints.h"

#include <QDeadlineTimer>
#include <QDir>

#include <csignal>
#include <sys/types.h>

namespace {

using Window = TrayDesktop::Window;

constexpr int RetryStartAfterMs = 6000;

// The receiver and the mouse on its cable, both one version older than the shipped images.
const QString OlderFirmware =
    QStringLiteral(ZR35_TEST_SOURCE_DIR "/../../platform/devicelib/examples/older-firmware.ini");

// The record the program keeps in its registry of a firmware update that did not complete.
QString failureRecord()
{
    const QString key = QStringLiteral("HKEY_CURRENT_USER\\Software\\%1\\%1\\Mouse Drive Test")
                            .arg(QLatin1String(ApplicationName));
    return Registry::value(key, QStringLiteral("UpdateFailInfo")).toString();
}

// Where the simulated devices keep their state, shared by the test and the program.
QString simulationFolder()
{
    return qEnvironmentVariable("XDG_STATE_HOME") + QLatin1Char('/') +
           QLatin1String(ApplicationName) + QStringLiteral("/simulation");
}

// What a simulated device keeps over a restart (in the state folder, which the test shares with
// the program): "receiver" or "mouse", its name in the set, and the key (its boot mode, its
// firmware version).
QString kept(const QString &kind, const QString &name, const QString &key)
{
    const QString file = QStringLiteral("%1/%2-%3.ini").arg(simulationFolder(), kind, name);
    QString group = kind;
    group[0] = group.at(0).toUpper();
    return IniFile(file).value(group + QLatin1Char('/') + key).toString();
}

QString receiverKeeps(const QString &key)
{
    return kept(QStringLiteral("receiver"), QStringLiteral("Receiver1"), key);
}

QString mouseKeeps(const QString &key)
{
    return kept(QStringLiteral("mouse"), QStringLiteral("Mouse1"), key);
}

// What a failure tells of the program: the end of what it printed on standard error, or, when it
// printed nothing, that it did not.
QByteArray printed(AppProcess &program)
{
    const QByteArray said = program.standardError().right(4000);
    if (said.isEmpty())
        return "the program printed nothing on standard error";
    return "the program's standard error ends with:\n" + said;
}

} // namespace

// The program cut off in the middle of a firmware transfer, as a crash or a power cut would: the
// device waits in boot mode, and the next start must still be able to write it. The real program
// on an X server with the older-firmware set, driven with the pointer.
class TestInterruptedUpdate : public QObject
{
    Q_OBJECT

    TrayDesktop desktop;
    // The update dialog's message line as it reads when the dialog is ready to write.
    QImage ready;

    bool waitForWindow(const TrayDesktop::Which &which, Window *found)
    {
        return desktop.waitForWindow(which, found, WaitLimit::ExpectedMs);
    }

    // Both starts see the test's own HOME: the registry and the devices' stored state carry over.
    bool start(AppProcess &program)
    {
        program.shareTestHome();
        program.setEnv(QStringLiteral("ZR35_DEVICES"), OlderFirmware);
        return desktop.start(program);
    }

    // Waits until the message line of the update dialog `dialog` shows `expected`, as drawn and
    // settled; false, with the last picture saved as `name`, when it never did.
    bool waitForMessage(const Window &dialog, const QImage &expected, const QString &name)
    {
        const QDeadlineTimer limit(WaitLimit::ExpectedMs);
        QImage shown;
        while (!limit.hasExpired()) {
            shown =
                desktop.settled(dialog, WindowPoints::UpdateMessage, int(limit.remainingTime()));
            if (!shown.isNull() && shown == expected)
                return true;
        }
        if (!shown.isNull())
            saveScreenPicture(shown, name);
        return false;
    }

    // Clicks the dialog's start button until the receiver's transfer has begun (the receiver
    // counts the transfers it was given). The engine hands the image over a second or two after
    // the click: a click is made again only well after that.
    bool startTheRun(const Window &dialog)
    {
        const QString before = receiverKeeps(QStringLiteral("Upgrades"));
        return desktop.clickUntil(
            dialog.geometry.topLeft() + WindowPoints::StartUpdate, 1,
            [&] { return receiverKeeps(QStringLiteral("Upgrades")) != before; },
            WaitLimit::ExpectedMs, RetryStartAfterMs);
    }

private slots:
    void initTestCase() { QVERIFY2(desktop.isUp(), qPrintable(desktop.failure())); }

    void repairOfferedAfterTheProgramWasKilled()
    {
        {
            AppProcess program;
            QVERIFY(start(program));
            Window main;
            QVERIFY(waitForWindow(isMainWindow, &main));
            QVERIFY(failureRecord().isEmpty());
            // The mouse's device page offers the update of both devices at once. (The mouse on
            // its cable stands for its receiver too.)
            QVERIFY(desktop.openTile(main, isDialog, nullptr, WaitLimit::ExpectedMs));
            Window dialog;
            QVERIFY2(waitForWindow(isUpdateDialog, &dialog),
                     ("the update dialog never showed; " + printed(program)).constData());
            // What the dialog says when it is ready to write the firmware.
            ready = desktop.settled(dialog, WindowPoints::UpdateMessage);
            QVERIFY2(!ready.isNull(), "the update dialog's message line never settled");
            ZR35_SAVE_PICTURE(ready, "interruptedupdate-1-ready");
            QVERIFY(startTheRun(dialog));

            // The receiver goes first: once it waits in boot mode its transfer runs, and the
            // record that lets a repair find it is there already.
            QVERIFY(QTest::qWaitFor([] { return receiverKeeps("BootMode") == "1"; },
                                    WaitLimit::ExpectedMs));
            QCOMPARE(failureRecord(), QStringLiteral("211,4,12,10"));
            QVERIFY(program.kill());
        }
        QCOMPARE(receiverKeeps("BootMode"), QStringLiteral("1"));
        QCOMPARE(receiverKeeps("Version"), QStringLiteral("0x0101"));

        AppProcess again;
        QVERIFY(start(again));
        Window main;
        QVERIFY(waitForWindow(isMainWindow, &main));
        const QImage home = desktop.settled(main, WindowPoints::TitleLeftOfRepair);
        QVERIFY2(!home.isNull(), "the home page's title never settled");
        // Only the mouse on its cable is listed; the home page offers Repair, and the repair
        // dialog finds the receiver waiting. Clicked before the home page has listed the mouse,
        // the dialog says first that the mouse is missing, and follows the home page's list.
        // It is started only once it says it is ready: its start button closes a notice.
        QVERIFY(desktop.clickIn(main, WindowPoints::Repair));
        Window dialog;
        QVERIFY2(waitForWindow(isUpdateDialog, &dialog),
                 ("the repair dialog never showed; " + printed(again)).constData());
        QVERIFY2(waitForMessage(dialog, ready, QStringLiteral("interruptedupdate-2-repair")),
                 "the repair dialog never showed the text it shows when it is ready to write "
                 "(the update dialog's: interruptedupdate-1-ready.png), but what "
                 "interruptedupdate-2-repair.png shows");
        QVERIFY(startTheRun(dialog));
        // The receiver, which the cut-off transfer left in boot mode, is written whole and its
        // record goes; the mouse on its cable, one version older than its image, follows, however
        // soon the home page lists it again after the receiver comes back.
        QVERIFY2(QTest::qWaitFor(
                     [] {
                         return receiverKeeps("BootMode") == "0" &&
                                receiverKeeps("Version") == "0x0102" &&
                                mouseKeeps("Version") == "0x0105" && failureRecord().isEmpty();
                     },
                     WaitLimit::ExpectedMs),
                 qPrintable(QStringLiteral("receiver boot mode %1, receiver %2, mouse %3, record "
                                           "\"%4\"\n")
                                .arg(receiverKeeps("BootMode"), receiverKeeps("Version"),
                                     mouseKeeps("Version"), failureRecord()) +
                            QString::fromLocal8Bit(printed(again))));
        // The repair wrote them from the home page: the device page never opened.
        QVERIFY2(desktop.shown(main, WindowPoints::TitleLeftOfRepair) == home,
                 "the main window no longer shows the home page's title: the device page, not "
                 "the repair, may have written the devices");
        QVERIFY(again.stop());
    }

    // Asked to end by a signal in the middle of the transfer, the program first lets the update
    // run to its end, then ends by itself: neither device is left waiting in boot mode.
    void signalDuringTheUpdateEndsOnceItIsWritten_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        // Ctrl+C in the terminal the program was started from.
        QTest::newRow("SIGINT") << int(SIGINT);
    }
    void signalDuringTheUpdateEndsOnceItIsWritten()
    {
        QFETCH(int, signal);
        // The devices as the set describes them, one version older than the images again.
        QVERIFY(QDir(simulationFolder()).removeRecursively());
        AppProcess program;
        QVERIFY(start(program));
        Window main;
        QVERIFY(waitForWindow(isMainWindow, &main));
        QVERIFY(desktop.openTile(main, isDialog, nullptr, WaitLimit::ExpectedMs));
        Window dialog;
        QVERIFY2(waitForWindow(isUpdateDialog, &dialog),
                 ("the update dialog never showed; " + printed(program)).constData());
        QVERIFY(startTheRun(dialog));
        QVERIFY(QTest::qWaitFor([] { return receiverKeeps("BootMode") == "1"; },
                                WaitLimit::ExpectedMs));

        QCOMPARE(::kill(pid_t(program.processId()), signal), 0);
        QVERIFY(program.waitForExit(2 * WaitLimit::ExpectedMs));
        QVERIFY(!program.crashed());
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(receiverKeeps("BootMode"), QStringLiteral("0"));
        QCOMPARE(receiverKeeps("Version"), QStringLiteral("0x0102"));
        QCOMPARE(mouseKeeps("BootMode"), QStringLiteral("0"));
        QCOMPARE(mouseKeeps("Version"), QStringLiteral("0x0105"));
        QVERIFY(failureRecord().isEmpty());
    }
};

ZR35_TEST_MAIN(TestInterruptedUpdate)
#include "tst_interruptedupdate.moc"
