#include "core/devicediscovery.h"
#include "core/devicestate.h"
#include "core/firmwareimages.h"
#include "core/postmsg.h"
#include "core/registryvalues.h"
#include "core/startup.h"
#include "core/updatefailinfo.h"
#include "platform/devicelib/simulationcontrol.h"
#include "settings/formsetting.h"
#include "settings/updaterepair.h"
#include "settings/updaterun.h"
#include "settings/upgradewatchdog.h"
#include "tests/settings/updatebench.h"
#include "tests/support/child.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/helperchecks.h"
#include "tests/support/librarycallbacks.h"
#include "tests/support/oversizedfile.h"
#include "tests/support/readonlyfolder.h"
#include "tests/support/screens.h"
#include "tests/support/testmain.h"
#include "tests/support/unreadablefile.h"
#include "tests/support/waitlimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QToolButton>

#include <functional>
#include <memory>

namespace {

// Before any thread of the program starts: a file without read permission is unreadable to this
// program as to a user's, also under root.
const bool PermissionsBind = PermissionsBindThisProcess();

constexpr auto &state = State;
constexpr int MouseTarget = FirmwareImages::MouseTarget;
constexpr int ReceiverTarget = FirmwareImages::ReceiverTarget;

// The mouse of the example sets on its cable, as the device page switches to it.
constexpr int CableKind = 2;

QByteArray builtInSet()
{
    QFile file(
        QStringLiteral(ZR35_TEST_SOURCE_DIR "/../../platform/devicelib/builtin-devices.ini"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray mouseCable()
{
    return SimulationControl::cablePath(QStringLiteral("Mouse1"));
}

UpDateRepair *dialog()
{
    return state().UpdateDialog;
}

QString message()
{
    return child<QLabel>(dialog(), QStringLiteral("ToolText_2"))->text();
}

QToolButton *button(const char *name)
{
    return child<QToolButton>(dialog(), QLatin1String(name));
}

int bar()
{
    return child<QProgressBar>(dialog(), QStringLiteral("progressBar_2"))->value();
}

QString updateCaption(const FormSetting &page)
{
    return child<QToolButton>(page, QStringLiteral("Receive_2"))->text();
}

// Opens the mouse of an example set on its cable, with the shipped images: the device page's
// new-firmware report brings the update dialog up on the check's result.
bool openOlderDevices(UpdateBench &b)
{
    return b.bench.ok() && b.open(mouseCable(), CableKind) &&
           QTest::qWaitFor([] { return dialog()->isVisible(); }, WaitLimit::ExpectedMs);
}

// After the end of a run: OK closes the dialog, the page's update button opens it again ready,
// and its start runs the update to its end.
[[nodiscard]] bool updateAgain(const FormSetting &page)
{
    ZR35_COMPARE(button("NewHong_2")->text(), dialog()->OkText);
    button("NewHong_2")->click();
    ZR35_VERIFY(!dialog()->isVisible());
    child<QToolButton>(page, QStringLiteral("Receive_2"))->click();
    ZR35_VERIFY(dialog()->isVisible());
    ZR35_COMPARE(message(), dialog()->ReadyText);
    button("NewHong_2")->click();
    static_cast<void>(QTest::qWaitFor([] { return message() == dialog()->RepairDoneText; },
                                      WaitLimit::ExpectedMs));
    ZR35_COMPARE(message(), dialog()->RepairDoneText);
    return true;
}

} // namespace

class TestUpdateDialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { PrepareUserFolder(); }
    void init() { RegistryValues::RemoveUpdateFailInfo(); }
    void cleanup() { RegistryValues::RemoveUpdateFailInfo(); }

    // Devices older than the shipped images: opening the mouse brings the dialog up ready, with
    // the receiver and the mouse to update. Devices at the shipped versions: it stays closed.
    void opensOnNewFirmware_data()
    {
        QTest::addColumn<bool>("older");
        QTest::newRow("older firmware") << true;
        QTest::newRow("built-in devices") << false;
    }
    void opensOnNewFirmware()
    {
        QFETCH(bool, older);
        UpdateBench b(older ? exampleSet("older-firmware.ini") : builtInSet(), true);
        QVERIFY(b.bench.ok());
        QVERIFY(older ? b.open(mouseCable(), CableKind)
                      : b.open(SimulationControl::receiverPath(QStringLiteral("Receiver1")), 1));
        // The new-firmware report is the last thing the version reply brings.
        QTRY_COMPARE_EXPECTED(b.hub->frames, QList<bool>{older});
        QCOMPARE(dialog()->isVisible(), older);
        if (!older)
            return;
        QVERIFY(dialog()->isModal());
        QCOMPARE(message(), dialog()->ReadyText);
        QCOMPARE(button("NewHong_2")->text(), dialog()->RepairButtonText);
        QCOMPARE(state().UpdateStageCount.load(), 2);
        const QPoint centre =
            b.page->mapToGlobal(QPoint(0, 0)) + QPoint((b.page->width() - dialog()->width()) / 2,
                                                       (b.page->height() - dialog()->height()) / 2);
        QCOMPARE(dialog()->pos(), centre - QPoint(75, 65));
        dialog()->hide();
    }

    // The dialog's start runs the update to its end: the receiver, then the mouse, the bar to
    // 100 %, the new versions on the page. Meanwhile the new-firmware report and the hot-plug
    // re-check leave the running dialog alone. Closing it tells the page the firmware is current.
    void startRunsTheUpdate()
    {
        UpdateBench b(exampleSet("older-firmware.ini"), true);
        QVERIFY(openOlderDevices(b));
        button("NewHong_2")->click();
        QCOMPARE(message(), dialog()->RunningText);
        emit PostMsg::GetInstance()->SigUpdateFrame(false);
        emit PostMsg::GetInstance()->SigUpdateFrame(true);
        emit PostMsg::GetInstance()->SigCheckUpdate();
        QVERIFY(dialog()->isVisible());
        QCOMPARE(message(), dialog()->RunningText);
        QVERIFY(!button("CloseButton")->isEnabled());

        QTRY_COMPARE_EXPECTED(message(), dialog()->RepairDoneText);
        QCOMPARE(bar(), 100);
        QCOMPARE(b.hub->labels, (QStringList{"0 v1.02", "1 v1.05"}));
        QCOMPARE(child<QLabel>(b.page.get(), "label_5")->text(), QStringLiteral("v1.02"));
        QCOMPARE(child<QLabel>(b.page.get(), "label_7")->text(), QStringLiteral("v1.05"));
        QCOMPARE(b.hub->count(1), 0);
        QCOMPARE(SimulationControl::firmwareVersion(QStringLiteral("Receiver1")), 0x0102);
        QCOMPARE(SimulationControl::firmwareVersion(QStringLiteral("Mouse1")), 0x0105);
        button("NewHong_2")->click();
        QVERIFY(!dialog()->isVisible());
        QCOMPARE(updateCaption(*b.page), b.page->UpToDateCaption);
    }

    // From the start to the end layout nothing closes the dialog: not before the first image is
    // handed over, nor between the receiver's end and the mouse's start, when no image is being
    // written (Escape, the dialog's own close, the buttons); nothing sends the window home
    // meanwhile. The end closes it at once.
    void nothingClosesARunningUpdate()
    {
        UpdateBench b(exampleSet("older-firmware.ini"), true);
        QVERIFY(openOlderDevices(b));
        QSignalSpy home(PostMsg::GetInstance(), SIGNAL(SigChangeMainDialog(int)));
        const auto tryToClose = [] {
            QTest::keyClick(dialog(), Qt::Key_Escape);
            dialog()->close();
            button("CloseButton")->click();
            button("NewHong")->click();
            button("NewHong_2")->click();
        };

        button("NewHong_2")->click();
        QCOMPARE(state().ReceiverUpdateState.load(), 0); // the engine's first tick is to come
        tryToClose();
        QVERIFY(dialog()->isVisible());
        // What keeps the main window and the notification area's Exit from ending the program.
        QVERIFY(FirmwareRunUnderWay());

        QTRY_COMPARE_EXPECTED(state().ReceiverUpdateState.load(), 2);
        QVERIFY(state().MouseUpdateState.load() != 1); // only the engine's ticks start it
        tryToClose();
        QVERIFY(dialog()->isVisible());
        QCOMPARE(message(), dialog()->RunningText);
        QCOMPARE(home.count(), 0);
        QVERIFY(FirmwareRunUnderWay());

        QTRY_COMPARE_EXPECTED(message(), dialog()->RepairDoneText);
        QTest::keyClick(dialog(), Qt::Key_Escape);
        QTRY_VERIFY_EXPECTED(!dialog()->isVisible());
        QCOMPARE(home.count(), 0);
        QVERIFY(b.waitForEnd());
        QVERIFY(!FirmwareRunUnderWay());
    }

    // The update's failure record cannot be written, its folder read-only or the disk full: the
    // update does not start, as nothing could repair a device cut off in the middle of it.
    // Nothing is handed to the library, the devices keep their firmware, and the dialog says the
    // update cannot start, naming the file, and can be closed. Once the file can be written
    // again, the same update runs to its end.
    void startNeedsItsRecord_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("read-only folder") << true;
        QTest::newRow("full disk") << false;
    }
    void startNeedsItsRecord()
    {
        QFETCH(bool, readOnly);
        UpdateBench b(exampleSet("older-firmware.ini"), true);
        QVERIFY(openOlderDevices(b));
        {
            std::unique_ptr<ReadOnlyFolder> folder;
            std::unique_ptr<FileSizeLimit> full;
            if (readOnly) {
                folder = std::make_unique<ReadOnlyFolder>(
                    QFileInfo(RegistryValues::UpdateFailInfoFile()).absolutePath());
                QVERIFY2(folder->failure().isEmpty(), qPrintable(folder->failure()));
            } else {
                full = std::make_unique<FileSizeLimit>(4);
                QVERIFY(full->ok());
            }
            button("NewHong_2")->click();
            QVERIFY(b.waitForEnd());
        }
        QCOMPARE(message(), dialog()->NotStartedText.arg(
                                QStringLiteral("~/.config/ZR35 Mouse Software/registry.ini")));
        QVERIFY(SimulationControl::calls(QStringLiteral("UsbUpgrade_Start")).isEmpty());
        QCOMPARE(SimulationControl::firmwareVersion(QStringLiteral("Receiver1")), 0x0101);
        QCOMPARE(SimulationControl::bootMode(QStringLiteral("Receiver1")), 0);
        QCOMPARE(SimulationControl::firmwareVersion(QStringLiteral("Mouse1")), 0x0104);
        QVERIFY(RegistryValues::UpdateFailInfo().isEmpty());
        QCOMPARE(b.hub->count(1), 0);
        QCOMPARE(b.hub->count(2), 0);
        QVERIFY(button("CloseButton")->isEnabled());
        QVERIFY(updateAgain(*b.page));
        QCOMPARE(SimulationControl::firmwareVersion(QStringLiteral("Receiver1")), 0x0102);
        QCOMPARE(SimulationControl::firmwareVersion(QStringLiteral("Mouse1")), 0x0105);
        QVERIFY(RegistryValues::UpdateFailInfo().isEmpty());
    }

    // The registry turns read-only while the receiver is written: the receiver ends current, but
    // its record cannot be removed, and the mouse's stage does not start without its own. Once
    // the registry can be written again, the next update of the mouse ends with no record left:
    // its stage does not bring back the record of a receiver that is already current.
    void recordOfACurrentReceiverGoesWithTheNextUpdate()
    {
        UpdateBench b(exampleSet("older-firmware.ini"), true, 100);
        QVERIFY(openOlderDevices(b));
        const QString receiverRecord = QStringLiteral("211,4,12,10");
        {
            button("NewHong_2")->click();
            QTRY_COMPARE_EXPECTED(state().ReceiverUpdateState.load(), 1);
            const ReadOnlyFolder folder(
                QFileInfo(RegistryValues::UpdateFailInfoFile()).absolutePath());
            QVERIFY2(folder.failure().isEmpty(), qPrintable(folder.failure()));
            QTRY_VERIFY_EXPECTED(message() != dialog()->RunningText);
            QVERIFY(b.waitForEnd());
        }
        QCOMPARE(message(), dialog()->NotStartedText.arg(
                                QStringLiteral("~/.config/ZR35 Mouse Software/registry.ini")));
        QCOMPARE(SimulationControl::firmwareVersion(QStringLiteral("Receiver1")), 0x0102);
        QCOMPARE(SimulationControl::bootMode(QStringLiteral("Receiver1")), 0);
        QCOMPARE(SimulationControl::firmwareVersion(QStringLiteral("Mouse1")), 0x0104);
        QCOMPARE(RegistryValues::UpdateFailInfo(), receiverRecord);
        QVERIFY(RepairOffered());
        QVERIFY(updateAgain(*b.page));
        QVERIFY(b.waitForEnd());
        QCOMPARE(SimulationControl::firmwareVersion(QStringLiteral("Mouse1")), 0x0105);
        QVERIFY(RegistryValues::UpdateFailInfo().isEmpty());
        QVERIFY(!RepairOffered());
    }

    // The receiver's upgrade stops at 40 %: the dialog says the update failed and can be closed,
    // the record names the receiver for the repair, and no mouse stage follows.
    void receiverFails()
    {
        UpdateBench b(exampleSet("failing-upgrade.ini"), true);
        QVERIFY(openOlderDevices(b));
        button("NewHong_2")->click();
        QTRY_COMPARE_EXPECTED(message(), dialog()->RepairFailText);
        QVERIFY(b.waitForEnd());
        QCOMPARE(RegistryValues::UpdateFailInfo(), QStringLiteral("211,4,12,10"));
        QCOMPARE(b.hub->count(1), 1);
        QCOMPARE(state().MouseUpdateState.load(), 0);
        QVERIFY(button("CloseButton")->isEnabled());
        QCOMPARE(SimulationControl::bootMode(QStringLiteral("Receiver1")), 1);
        button("CloseButton")->click();
        QVERIFY(!dialog()->isVisible());
    }

    // The library takes the whole image and then reports a failure (its check of the written
    // image failed): the bar has reached 100 % on the way, but the update did not go through.
    // Closing the dialog on that failure must not tell the page that the firmware is current.
    void failureAfterTheWholeImageWentOver_data()
    {
        QTest::addColumn<QByteArray>("mouseVersion");
        QTest::addColumn<QString>("failing");
        QTest::newRow("the receiver alone") << QByteArray("0x0105") << "Receiver1";
        QTest::newRow("the mouse after the receiver") << QByteArray("0x0104") << "Mouse1";
    }
    void failureAfterTheWholeImageWentOver()
    {
        QFETCH(QByteArray, mouseVersion);
        QFETCH(QString, failing);
        UpdateBench b(
            exampleSet("older-firmware.ini").replace("Version=0x0104", "Version=" + mouseVersion),
            true);
        QVERIFY(openOlderDevices(b));
        const bool mouseFails = failing == QLatin1String("Mouse1");
        if (!mouseFails)
            SimulationControl::failNextUpgradeAt(100);
        // Else the receiver's start has taken its own control once it reports progress, and the
        // next start, the mouse's, fails.
        const QMetaObject::Connection arm = connect(
            PostMsg::GetInstance(), &PostMsg::SigProgress, this,
            [mouseFails](int value, int type) {
                if (mouseFails && type == 0 && value > 0 && state().MouseUpdateState.load() == 0)
                    SimulationControl::failNextUpgradeAt(100);
            },
            Qt::DirectConnection);
        // Let go once no callback runs: the library's thread may be in the slot until then.
        const auto unhook = qScopeGuard([&arm] {
            waitForLibraryCallbacks();
            QObject::disconnect(arm);
        });
        int highest = 0;
        const QMetaObject::Connection watch = connect(PostMsg::GetInstance(), &PostMsg::SigProgress,
                                                      this, [&highest](int value, int type) {
                                                          if (type == 0)
                                                              highest = qMax(highest, value);
                                                      });
        button("NewHong_2")->click();
        QTRY_COMPARE_EXPECTED(message(), dialog()->RepairFailText);
        QVERIFY(b.waitForEnd());
        QObject::disconnect(watch);
        QVERIFY2(highest == 100,
                 qPrintable(QStringLiteral("the bar was taken to %1 %, not to 100 %, before the "
                                           "failure")
                                .arg(highest)));
        QCOMPARE(SimulationControl::bootMode(failing), 1);
        QSignalSpy current(PostMsg::GetInstance(), SIGNAL(SigSetNewVer()));
        const int shown = bar();
        button("CloseButton")->click();
        QVERIFY(!dialog()->isVisible());
        QVERIFY2(current.isEmpty() && updateCaption(*b.page) != b.page->UpToDateCaption,
                 qPrintable(QStringLiteral("after a failed update whose bar stood at %1 %, "
                                           "closing the dialog told the page the firmware is "
                                           "current (the page shows \"%2\")")
                                .arg(shown)
                                .arg(updateCaption(*b.page))));
    }

    // The mouse's cable is pulled once the receiver is done: the mouse stage finds no mouse to
    // update and writes nothing. The dialog does not wait in its running layout for good: it says
    // the update failed, with the bar where the receiver left it, and can be closed.
    void mouseGoneAfterTheReceiver()
    {
        UpdateBench b(exampleSet("older-firmware.ini"), true);
        QVERIFY(openOlderDevices(b));
        button("NewHong_2")->click();
        QTRY_COMPARE_EXPECTED(state().ReceiverUpdateState.load(), 2);
        QVERIFY(SimulationControl::plugCable(QStringLiteral("Mouse1"), false));

        QTRY_COMPARE_EXPECTED(message(), dialog()->RepairFailText);
        QVERIFY(b.waitForEnd());
        QCOMPARE(bar(), 50);
        QVERIFY(button("CloseButton")->isEnabled());
        QCOMPARE(b.hub->count(2), 0);
        QCOMPARE(SimulationControl::firmwareVersion(QStringLiteral("Mouse1")), 0x0104);
        QTest::keyClick(dialog(), Qt::Key_Escape);
        QTRY_VERIFY_EXPECTED(!dialog()->isVisible());
    }

    // A busy machine holds the library's transfer up for longer than the update waits for it:
    // the update fails with the stage's record, and then the transfer goes on and writes the
    // device. Its end still counts, whether the user closed the dialog on the failure or not: the
    // record goes, the device counts as updated and its version shows, and when its success would
    // have ended the update the dialog says that the update went through after all (or, as the
    // check follows the device that came back, that the firmware is current). A receiver whose
    // mouse was still to follow ends the update there: the mouse is not written, nothing says the
    // update went through, and the dialog turns to the mouse's update, saying that the receiver
    // was written and the mouse was not.
    void transferThatEndsAfterTheUpdateGaveUp_data()
    {
        QTest::addColumn<QByteArray>("mouseVersion");
        // The device whose transfer is held up, and the progress at which it is.
        QTest::addColumn<QString>("held");
        QTest::addColumn<int>("heldAt");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("wentThrough");
        QTest::newRow("the receiver alone, its transfer held")
            << QByteArray("0x0105") << "Receiver1" << 50 << false << true;
        QTest::newRow("the receiver alone, its transfer held, the dialog closed")
            << QByteArray("0x0105") << "Receiver1" << 50 << true << true;
        QTest::newRow("both, the mouse's transfer held")
            << QByteArray("0x0104") << "Mouse1" << 75 << false << true;
        QTest::newRow("both, the mouse's transfer held, the dialog closed")
            << QByteArray("0x0104") << "Mouse1" << 75 << true << true;
        QTest::newRow("both, the receiver's transfer held")
            << QByteArray("0x0104") << "Receiver1" << 25 << false << false;
    }
    void transferThatEndsAfterTheUpdateGaveUp()
    {
        QFETCH(QByteArray, mouseVersion);
        QFETCH(QString, held);
        QFETCH(int, heldAt);
        QFETCH(bool, closed);
        QFETCH(bool, wentThrough);
        const bool mouseHeld = held == QLatin1String("Mouse1");
        UpdateBench b(
            exampleSet("older-firmware.ini").replace("Version=0x0104", "Version=" + mouseVersion),
            true, 20);
        QVERIFY(openOlderDevices(b));
        QCOMPARE(message(), dialog()->ReadyText);
        // The engine looks ten times a second here: it gives up on the held transfer long before
        // the library's next step, which is posted with the long delay once the held stage has
        // reported the progress given.
        UpdateRun::SetSilenceLimitMsForTest(500);
        const auto limitAgain =
            qScopeGuard([] { UpdateRun::SetSilenceLimitMsForTest(int(UpgradeWatchdog::LimitMs)); });
        constexpr int HeldStepMs = 4000;
        const QMetaObject::Connection hold = connect(
            PostMsg::GetInstance(), &PostMsg::SigProgress, this,
            [heldAt](int value, int type) {
                if (type == 0 && value == heldAt)
                    SimulationControl::setUpgradeStepDelay(HeldStepMs);
            },
            Qt::DirectConnection);
        // Let go once no callback runs (the library's thread may be in the slot until then),
        // which is after the held transfer has ended.
        const auto unhook = qScopeGuard([&hold] {
            waitForLibraryCallbacks();
            QObject::disconnect(hold);
        });
        // Each wait fails at its own limit, so that every row has room to fail within the
        // program's time.
        const auto waited = [](const std::function<bool()> &reached) {
            return QTest::qWaitFor(reached, WaitLimit::ExpectedMs);
        };

        button("NewHong_2")->click();
        QVERIFY2(waited([] { return message() == dialog()->RepairFailText; }),
                 qPrintable(QStringLiteral("the dialog shows \"%1\", not the failure of an update "
                                           "that heard nothing")
                                .arg(message())));
        QVERIFY(b.waitForEnd());
        const QString armed =
            mouseHeld ? QStringLiteral("210,4,12,10") : QStringLiteral("211,4,12,10");
        QCOMPARE(RegistryValues::UpdateFailInfo(), armed);
        QCOMPARE(SimulationControl::bootMode(held), 1);
        QVERIFY(button("CloseButton")->isEnabled());
        if (closed) {
            button("CloseButton")->click();
            QVERIFY(!dialog()->isVisible());
        }
        SimulationControl::setUpgradeStepDelay(20);

        QVERIFY2(waited([&held] { return SimulationControl::bootMode(held) == 0; }),
                 "the held transfer did not go on to its end");
        QVERIFY2(waited([] { return RegistryValues::UpdateFailInfo().isEmpty(); }),
                 qPrintable(QStringLiteral("the record \"%1\" is left after its device was "
                                           "written")
                                .arg(RegistryValues::UpdateFailInfo())));
        if (wentThrough) {
            QVERIFY2(waited([&b] { return b.hub->count(2) == 1; }),
                     "the update's late success was not told");
            QCOMPARE(b.hub->count(1), 1);
            QCOMPARE(b.hub->progress.last(), qMakePair(0, 2));
        }
        const QString version = mouseHeld ? QStringLiteral("v1.05") : QStringLiteral("v1.02");
        QLabel *label = child<QLabel>(b.page.get(), mouseHeld ? "label_7" : "label_5");
        QVERIFY2(waited([label, &version] { return label->text() == version; }),
                 qPrintable(QStringLiteral("the page shows version %1 of the device written with "
                                           "%2")
                                .arg(label->text(), version)));
        const int updated =
            mouseHeld ? state().MouseUpdateState.load() : state().ReceiverUpdateState.load();
        QVERIFY2(
            updated == 2,
            qPrintable(QStringLiteral("the written device's update state is %1").arg(updated)));
        if (mouseHeld)
            QCOMPARE(RegistryValues::MouseVer(RegistryValues::MouseVerNameOfModel(0)), version);
        if (!wentThrough) {
            QVERIFY(waitForLibraryCallbacks());
            QCOMPARE(b.hub->count(2), 0);
            QVERIFY2(waited([] {
                         return message() == dialog()->ReceiverWrittenText &&
                                button("NewHong_2")->text() == dialog()->RepairButtonText;
                     }),
                     qPrintable(QStringLiteral("the dialog shows \"%1\" with \"%2\", not the "
                                               "mouse's update after the receiver written")
                                    .arg(message(), button("NewHong_2")->text())));
            QCOMPARE(state().MouseUpdateState.load(), 0);
            QCOMPARE(SimulationControl::firmwareVersion(QStringLiteral("Mouse1")), 0x0104);
            return;
        }
        if (closed) {
            QVERIFY(!dialog()->isVisible());
            return;
        }
        const FormSetting &page = *b.page;
        QVERIFY2(waited([&page] {
                     return message() == dialog()->RepairDoneText ||
                            message() == page.UpToDateCaption;
                 }),
                 qPrintable(QStringLiteral("the dialog shows \"%1\" after the device was written")
                                .arg(message())));
        if (message() == dialog()->RepairDoneText)
            QCOMPARE(bar(), 100);
        QCOMPARE(button("NewHong_2")->text(), dialog()->OkText);
        button("NewHong_2")->click();
        QVERIFY(!dialog()->isVisible());
    }

    // A device's image is there but cannot be read (no read permission, far larger than any
    // image, something other than a file): the installation is damaged. The other device, whose
    // image waits, is written; the device keeps its firmware, and the update's end says so,
    // naming the file, instead of a success: the bar does not stand at 100 %, and closing the
    // dialog does not tell the page the firmware is current. With no image at all for the
    // device, there is nothing to install for it, and the other's success ends the update.
    void imageThatCannotBeRead_data()
    {
        QTest::addColumn<bool>("mouse");    // whose image it is
        QTest::addColumn<QString>("image"); // what stands where the image is
        for (const bool mouse : {false, true}) {
            for (const char *image : {"missing", "unreadable", "oversized", "folder"})
                QTest::addRow("%s image %s", mouse ? "mouse" : "receiver", image)
                    << mouse << QString::fromLatin1(image);
        }
    }
    void imageThatCannotBeRead()
    {
        QFETCH(bool, mouse);
        QFETCH(QString, image);
        QVERIFY2(PermissionsBind, "this program could not be bound to file permissions");
        UpdateBench b(exampleSet("older-firmware.ini"), false);
        const QString app = b.bench.appFolder();
        const QString name = mouse ? QStringLiteral("m10.bin") : QStringLiteral("rx4k.bin");
        const auto writeImage = [&app](bool ofTheMouse) {
            if (ofTheMouse)
                writeFirmwareImage(app, QStringLiteral("m10.bin"), MouseTarget, 0x0105, "ZR35_M10");
            else
                writeFirmwareImage(app, QStringLiteral("rx4k.bin"), ReceiverTarget, 0x0102,
                                   "ZR35_RX4K");
        };
        writeImage(!mouse);
        const QString path = app + QStringLiteral("/bin/") + name;
        if (image == QLatin1String("unreadable")) {
            writeImage(mouse);
            QVERIFY(makeUnreadable(path));
        } else if (image == QLatin1String("oversized")) {
            writeImage(mouse);
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray whole = file.readAll();
            file.close();
            QVERIFY(makeOversizedFile(path, FirmwareHeader::MaxImageSize + 1, whole));
        } else if (image == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(path));
        }
        QVERIFY(openOlderDevices(b));
        button("NewHong_2")->click();
        QVERIFY(b.waitForEnd());
        ZR35_WAIT_VERIFY2(message() != dialog()->RunningText, "the dialog shows the run for good",
                          WaitLimit::ExpectedMs);

        QCOMPARE(SimulationControl::firmwareVersion(QStringLiteral("Mouse1")),
                 mouse ? 0x0104 : 0x0105);
        QCOMPARE(SimulationControl::firmwareVersion(QStringLiteral("Receiver1")),
                 mouse ? 0x0102 : 0x0101);
        QVERIFY(button("CloseButton")->isEnabled());
        QCOMPARE(button("NewHong_2")->text(), dialog()->OkText);
        if (image == QLatin1String("missing")) {
            QCOMPARE(message(), dialog()->RepairDoneText);
            return;
        }
        QVERIFY2(b.hub->count(2) == 0,
                 qPrintable(QStringLiteral("success was said %1 times, and the dialog shows "
                                           "\"%2\" at %3 %")
                                .arg(b.hub->count(2))
                                .arg(message())
                                .arg(bar())));
        ZR35_SAVE_SCREEN(dialog(), mouse ? QStringLiteral("update-mouse-image-unread")
                                         : QStringLiteral("update-receiver-image-unread"));
        const QString &text =
            mouse ? dialog()->MouseImageUnreadText : dialog()->ReceiverImageUnreadText;
        QCOMPARE(message(), text.arg(QStringLiteral("bin/") + name));
        QVERIFY2(message().contains(QStringLiteral("bin/") + name), qPrintable(message()));
        QVERIFY2(bar() < 100, "the bar says the whole update went through");
        // Not up to date: a later start looks at the device's image again.
        QVERIFY(!(mouse ? b.page->MouseUpToDate : b.page->ReceiverUpToDate));
        QSignalSpy current(PostMsg::GetInstance(), SIGNAL(SigSetNewVer()));
        button("NewHong_2")->click();
        QVERIFY(!dialog()->isVisible());
        QCOMPARE(current.count(), 0);
        QVERIFY(updateCaption(*b.page) != b.page->UpToDateCaption);
    }

    // The receiver is gone from the list between the check and the start: its stage finds no
    // receiver to write to and nothing is written. The dialog does not wait in its running layout
    // for good: it says the update failed, once, and its buttons close it again.
    void startFindsNoDevice()
    {
        UpdateBench b(exampleSet("older-firmware.ini"), true);
        QVERIFY(openOlderDevices(b));
        QList<DeviceAllInfo> onCable;
        for (const DeviceAllInfo &entry : DeviceLists::instance()->DevicePageList.get()) {
            if (entry.Wired != 0)
                onCable << entry;
        }
        QCOMPARE(onCable.size(), 1);
        DeviceLists::instance()->DevicePageList.set(onCable);

        button("NewHong_2")->click();
        QTRY_COMPARE_EXPECTED(message(), dialog()->RepairFailText);
        QVERIFY(b.waitForEnd());
        QCOMPARE(b.hub->count(1), 1);
        QCOMPARE(b.hub->count(2), 0);
        QVERIFY(SimulationControl::calls(QStringLiteral("UsbUpgrade_Start")).isEmpty());
        QCOMPARE(SimulationControl::firmwareVersion(QStringLiteral("Receiver1")), 0x0101);
        QVERIFY(button("CloseButton")->isEnabled());
        QVERIFY(button("NewHong")->isVisible());
        button("NewHong")->click();
        QVERIFY(!dialog()->isVisible());
    }
};

ZR35_TEST_MAIN(TestUpdateDialog)
#include "tst_updatedialog.moc"
