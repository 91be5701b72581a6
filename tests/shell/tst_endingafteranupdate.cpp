#include "tests/shell/repairtest.h"

#include "core/devicestate.h"
#include "core/postmsg.h"
#include "core/registryvalues.h"
#include "platform/devicelib/simulationcontrol.h"
#include "settings/updaterepair.h"
#include "shell/dialogmain.h"
#include "tests/shell/homebench.h"
#include "tests/support/testmain.h"
#include "tests/support/waitlimit.h"
#include "tests/support/warningsseen.h"

#include <QToolButton>

using namespace Repair;

namespace {

// When the program is asked to end: as the update dialog shows how the run ended, or as the
// receiver's stage ends with the mouse's still to come.
enum class AskedAt
{
    RunEnded,
    ReceiverWritten,
};

constexpr auto &state = State;

int version(const char *device)
{
    return SimulationControl::firmwareVersion(QLatin1String(device));
}

} // namespace

Q_DECLARE_METATYPE(AskedAt)

// The program asked to end by a signal (closeOnSignal) once the device page's firmware update has
// ended: nothing is being written any more, so it ends at once, without a word about the firmware.
// Asked while the run still has a stage to write, it waits for it (repairtest.h has the devices).
class TestEndingAfterAnUpdate : public RepairTest
{
    Q_OBJECT
private slots:
    void endsAtOnceOnceNothingIsWritten_data()
    {
        QTest::addColumn<QByteArray>("devices");
        QTest::addColumn<AskedAt>("askedAt");
        QTest::addColumn<bool>("waits");
        QTest::addColumn<int>("mouseVersion");
        QTest::addColumn<QString>("record");
        QTest::newRow("as the update shows it went through")
            << Receiver + Mouse + "Cable=true\n"
            << AskedAt::RunEnded << false << 0x0105 << QString();
        QTest::newRow("as the update shows the mouse's transfer failed")
            << Receiver + Mouse + "Cable=true\nUpgradeFailsAt=60\n"
            << AskedAt::RunEnded << false << 0x0104 << MouseRecord;
        QTest::newRow("the receiver written, the mouse's stage to come")
            << Receiver + Mouse + "Cable=true\n"
            << AskedAt::ReceiverWritten << true << 0x0105 << QString();
    }
    void endsAtOnceOnceNothingIsWritten()
    {
        QFETCH(QByteArray, devices);
        QFETCH(AskedAt, askedAt);
        QFETCH(bool, waits);
        QFETCH(int, mouseVersion);
        QFETCH(QString, record);
        // Both one version older than the shipped images, the mouse also on its cable.
        HomeBench bench(devices);
        QVERIFY2(bench.ok(), "the simulated devices could not be set up");
        bench.useShippedFirmware();
        SimulationControl::setUpgradeStepDelay(20);
        DialogMain window;
        window.show();
        QVERIFY2(waitForTiles(window.homePage(), 1), "the home page shows no tile");
        clickTile(window);
        QCOMPARE(currentPage(window), 1);
        UpDateRepair *dialog = state().UpdateDialog;
        QVERIFY2(dialog, "the settings page keeps no update dialog");
        QTRY_VERIFY2_EXPECTED(dialog->isVisible() && message(dialog) == dialog->ReadyText,
                              qPrintable("the device page never offered the update ready to "
                                         "write: " +
                                         message(dialog)));

        // Queued, as a signal reaches the program: after whatever the same report of the library
        // brings the pages.
        bool asked = false;
        bool endedAtOnce = false;
        QString shownAsAsked;
        const QObject context;
        const auto ask = [&] {
            if (asked)
                return;
            asked = true;
            shownAsAsked = message(dialog);
            window.closeOnSignal();
            endedAtOnce = !window.isVisible();
        };
        if (askedAt == AskedAt::RunEnded) {
            connect(
                hub(), &PostMsg::SigProgress, &context,
                [&](int, int type) {
                    if (type == 1 || type == 2)
                        ask();
                },
                Qt::QueuedConnection);
        } else {
            connect(
                hub(), &PostMsg::SigLabelText, &context,
                [&](int which, const QString &) {
                    if (which == 0)
                        ask();
                },
                Qt::QueuedConnection);
        }
        int result = -1;
        QString warned;
        {
            const WarningsSeen warnings(QStringLiteral("asked to end"));
            result =
                runEventLoop([&] { button(dialog, "NewHong_2")->click(); }, WaitLimit::StretchedMs);
            warned = warnings.seen().join(QLatin1String(" | "));
        }
        QVERIFY2(asked,
                 qPrintable("the update never got there; the dialog says " + message(dialog)));
        QCOMPARE(result, 0);
        QVERIFY2(!window.isVisible(), "the window is still shown after the program ended");
        const bool toldWaiting = !warned.isEmpty();
        if (waits) {
            QVERIFY2(!endedAtOnce && toldWaiting,
                     qPrintable(QStringLiteral("asked to end between the stages (the dialog "
                                               "showing \"%1\"), the program %2; it warned: %3")
                                    .arg(shownAsAsked,
                                         endedAtOnce ? QStringLiteral("ended at once")
                                                     : QStringLiteral("did not say it waits"),
                                         warned.isEmpty() ? QStringLiteral("nothing") : warned)));
        } else {
            QVERIFY2(endedAtOnce && !toldWaiting,
                     qPrintable(QStringLiteral("asked to end as the dialog showed \"%1\", with "
                                               "nothing written any more, the program %2; it "
                                               "warned: %3")
                                    .arg(shownAsAsked,
                                         endedAtOnce ? QStringLiteral("ended at once")
                                                     : QStringLiteral("waited"),
                                         warned.isEmpty() ? QStringLiteral("nothing") : warned)));
        }
        QCOMPARE(version("R"), 0x0102);
        QCOMPARE(version("M"), mouseVersion);
        QCOMPARE(RegistryValues::UpdateFailInfo(), record);
    }
};

ZR35_TEST_MAIN(TestEndingAfterAnUpdate)
#include "tst_endingafteranupdate.moc"
