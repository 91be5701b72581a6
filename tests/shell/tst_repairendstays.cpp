#include "tests/shell/repairtest.h"

#include "core/devicediscovery.h"
#include "core/devicestate.h"
#include "core/postmsg.h"
#include "core/registryvalues.h"
#include "platform/devicelib/simulationcontrol.h"
#include "settings/repairrun.h"
#include "settings/updaterepair.h"
#include "shell/dialogmain.h"
#include "tests/shell/homebench.h"
#include "tests/support/librarycallbacks.h"
#include "tests/support/readonlyfolder.h"
#include "tests/support/screens.h"
#include "tests/support/testmain.h"
#include "tests/support/waitlimit.h"

#include <QSignalSpy>
#include <QToolButton>

#include <memory>

using namespace Repair;

namespace {

// A second receiver with a mouse of the second model: nothing the record names.
const QByteArray SecondReceiverUnplugged = "[R2]\nType=Receiver\nKind=1\nVID=0x3D7A\nPID=0x1240\n"
                                           "ReceiverId=0x44, 0x55, 0x66\nPlugged=false\n"
                                           "[S]\nType=Mouse\nCid=12\nMid=11\nReceiver=R2\n";

// What the user plugs or unplugs once the repair has ended.
enum class Change
{
    CablePulled,
    CablePulledAndPluggedBack,
    SecondReceiverPlugged,
};

bool homeLists(const QByteArray &path)
{
    for (const DeviceAllInfo &entry : DeviceLists::instance()->HomeDeviceMirror.get()) {
        if (entry.Path.toLocal8Bit() == path)
            return true;
    }
    return false;
}

// Makes the change and waits until the home page has listed what it left, and has asked the
// dialogs to check again since: the check, if any, has run. False when that never came.
bool makeChange(Change what)
{
    const QByteArray cable = SimulationControl::cablePath(QStringLiteral("M"));
    const QByteArray second = SimulationControl::receiverPath(QStringLiteral("R2"));
    const auto handled = [](const std::function<bool()> &listed) {
        QSignalSpy checks(hub(), &PostMsg::SigRepairCheckUpdate);
        return QTest::qWaitFor([&] { return listed() && !checks.isEmpty(); },
                               WaitLimit::ExpectedMs);
    };
    switch (what) {
    case Change::CablePulled:
    case Change::CablePulledAndPluggedBack:
        if (!SimulationControl::plugCable(QStringLiteral("M"), false) ||
            !handled([&] { return !homeLists(cable); }))
            return false;
        return what == Change::CablePulled ||
               (SimulationControl::plugCable(QStringLiteral("M"), true) &&
                handled([&] { return homeLists(cable); }));
    case Change::SecondReceiverPlugged:
        return SimulationControl::plugReceiver(QStringLiteral("R2"), true) &&
               handled([&] { return homeLists(second); });
    }
    return false;
}

QString named(Change what)
{
    switch (what) {
    case Change::CablePulled:
        return QStringLiteral("the cable pulled");
    case Change::CablePulledAndPluggedBack:
        return QStringLiteral("the cable pulled and plugged back in");
    case Change::SecondReceiverPlugged:
        return QStringLiteral("a second receiver plugged in");
    }
    return QString();
}

} // namespace

Q_DECLARE_METATYPE(Change)

// The repair dialog follows the devices with its check only until a repair starts: from then on
// what it shows is the run's, and its end stays until the user closes the dialog (repairtest.h).
class TestRepairEndStays : public RepairTest
{
    Q_OBJECT
private slots:
    // A repair that ended, and then a device plugged in or unplugged: the home page follows the
    // devices, but the dialog keeps the end's text and its OK, and nothing more is written. The
    // mouse's stage that cannot write its record (its folder read-only, as it stays) ends "not
    // started"; a receiver whose transfer fails ends in the failure, its record written again.
    void endStaysThroughADeviceChange_data()
    {
        QTest::addColumn<QByteArray>("devices");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("failed"); // the end is the failure, else "not started"
        QTest::addColumn<int>("receiverVersion");
        QTest::addColumn<Change>("change");
        const QByteArray receiverFails =
            Receiver + "BootMode=true\nUpgradeFailsAt=60\n" + Mouse + "Cable=true\n";
        for (const Change what : {Change::CablePulled, Change::CablePulledAndPluggedBack,
                                  Change::SecondReceiverPlugged}) {
            QTest::addRow("not started, %s", qPrintable(named(what)))
                << ReceiverFailed + SecondReceiverUnplugged << true << false << 0x0102 << what;
            QTest::addRow("failed at 60 %%, %s", qPrintable(named(what)))
                << receiverFails + SecondReceiverUnplugged << false << true << 0x0101 << what;
        }
    }
    void endStaysThroughADeviceChange()
    {
        QFETCH(QByteArray, devices);
        QFETCH(bool, readOnly);
        QFETCH(bool, failed);
        QFETCH(int, receiverVersion);
        QFETCH(Change, change);
        RepairBench bench(ReceiverRecord, devices, 20);
        QVERIFY2(bench.ok(), "the simulated devices could not be set up");
        UpDateRepair *dialog = bench.open();
        QVERIFY2(dialog, "the home page offered no Repair, or its dialog did not open");
        QCOMPARE(message(dialog), dialog->ReadyText);

        std::unique_ptr<ReadOnlyFolder> folder;
        if (readOnly) {
            folder = std::make_unique<ReadOnlyFolder>(recordFolder());
            QVERIFY2(folder->failure().isEmpty(), qPrintable(folder->failure()));
        }
        Ends ends;
        button(dialog, "NewHong_2")->click();
        const QString end = failed ? dialog->RepairFailText
                                   : dialog->NotStartedText.arg(QStringLiteral(
                                         "~/.config/ZR35 Mouse Software/registry.ini"));
        QTRY_VERIFY2_EXPECTED(message(dialog) == end && flagsRestored(),
                              qPrintable(QStringLiteral("the repair never ended with \"%1\": the "
                                                        "dialog says \"%2\"; %3")
                                             .arg(end, message(dialog), runFlags())));
        const int transfers = SimulationControl::calls(QStringLiteral("UsbUpgrade_Start")).size();

        QVERIFY2(makeChange(change),
                 qPrintable(QStringLiteral("the home page never followed %1").arg(named(change))));
        QVERIFY2(message(dialog) == end,
                 qPrintable(QStringLiteral("after %1 the dialog says \"%2\" instead of the "
                                           "repair's end \"%3\"")
                                .arg(named(change), message(dialog), end)));
        const QToolButton *start = button(dialog, "NewHong_2");
        QVERIFY2(!start->isVisible() || start->text() == dialog->OkText,
                 qPrintable(QStringLiteral("after %1 the dialog offers \"%2\" again")
                                .arg(named(change), start->text())));
        ZR35_SAVE_SCREEN(dialog, QStringLiteral("repair-end-stays-%1-%2")
                                     .arg(failed ? "failed" : "not-started")
                                     .arg(int(change)));
        QCOMPARE(SimulationControl::calls(QStringLiteral("UsbUpgrade_Start")).size(), transfers);
        QCOMPARE(SimulationControl::firmwareVersion(QStringLiteral("R")), receiverVersion);
        QCOMPARE(SimulationControl::firmwareVersion(QStringLiteral("M")), 0x0104);
        QCOMPARE(RegistryValues::UpdateFailInfo(), ReceiverRecord);
        QVERIFY2(button(dialog, "CloseButton")->isEnabled(), "the ended repair cannot be closed");
        button(dialog, "CloseButton")->click();
        QVERIFY2(!dialog->isVisible(), "the close button left the ended repair open");
    }

    // Before a start the check follows the devices: ready, the receiver pulled out makes it say
    // which device is missing, and plugged back in, ready again; a start then writes.
    void checkBeforeTheStartFollowsTheDevices()
    {
        RepairBench bench(MouseRecord, MouseFailed, 20);
        QVERIFY2(bench.ok(), "the simulated devices could not be set up");
        UpDateRepair *dialog = bench.open();
        QVERIFY2(dialog, "the home page offered no Repair, or its dialog did not open");
        QCOMPARE(message(dialog), dialog->ReadyText);

        QVERIFY(SimulationControl::plugReceiver(QStringLiteral("R"), false));
        QTRY_VERIFY2_EXPECTED(message(dialog) == dialog->MouseRepairDeviceText,
                              qPrintable(QStringLiteral("the receiver pulled out, the dialog "
                                                        "says \"%1\"")
                                             .arg(message(dialog))));
        QCOMPARE(button(dialog, "NewHong_2")->text(), dialog->OkText);
        QVERIFY(SimulationControl::plugReceiver(QStringLiteral("R"), true));
        QTRY_VERIFY2_EXPECTED(message(dialog) == dialog->ReadyText,
                              qPrintable(QStringLiteral("the receiver plugged back in, the "
                                                        "dialog says \"%1\"")
                                             .arg(message(dialog))));
        QCOMPARE(button(dialog, "NewHong_2")->text(), dialog->RepairButtonText);

        Ends ends;
        button(dialog, "NewHong_2")->click();
        QTRY_VERIFY2_EXPECTED(message(dialog) == dialog->RepairDoneText && flagsRestored(),
                              qPrintable(QStringLiteral("the repair did not go through: the "
                                                        "dialog says \"%1\"; %2")
                                             .arg(message(dialog), runFlags())));
        // The dialog shows the end as soon as its first signal comes; the library's thread may
        // still be sending the rest.
        QVERIFY2(waitForUpgradeEnds(), "the library's thread never finished the repair's end");
        QVERIFY2(ends.done(), "the repair's end was not told as one that went through");
        QTRY_COMPARE_EXPECTED(SimulationControl::firmwareVersion(QStringLiteral("M")), 0x0105);
        QVERIFY(closesWithOk(dialog));
    }
};

ZR35_TEST_MAIN(TestRepairEndStays)
#include "tst_repairendstays.moc"
