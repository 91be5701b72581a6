#include "tests/shell/repairtest.h"

#include "core/devicestate.h"
#include "core/firmwareimages.h"
#include "core/languagetables.h"
#include "core/postmsg.h"
#include "core/registryvalues.h"
#include "platform/devicelib/simulationcontrol.h"
#include "settings/repairrun.h"
#include "settings/updaterepair.h"
#include "settings/upgradetransfer.h"
#include "shell/dialogchange.h"
#include "shell/dialogmain.h"
#include "tests/shell/homebench.h"
#include "tests/support/child.h"
#include "tests/support/librarycallbacks.h"
#include "tests/support/modaldriver.h"
#include "tests/support/readonlyfolder.h"
#include "tests/support/screens.h"
#include "tests/support/standarderror.h"
#include "tests/support/testmain.h"
#include "tests/support/unreadablefile.h"
#include "tests/support/waitlimit.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMap>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QThread>
#include <QToolButton>

#include <atomic>
#include <functional>
#include <memory>

using namespace Repair;

namespace {

// Before any thread of the program starts: a file without read permission is unreadable to this
// program as to a user's, also under root.
const bool PermissionsBind = PermissionsBindThisProcess();

constexpr auto &state = State;

} // namespace

// The firmware repair from the home page (repairtest.h): the check, the stages, the record, and
// what may end the program meanwhile.
class TestRepair : public RepairTest
{
    Q_OBJECT
private slots:
    // The record of a failed update, the failed device waiting in boot mode and the other one
    // listed: the home page offers Repair, the check finds the devices ready, and the repair writes
    // the receiver and then the mouse (the bar runs to 50 for the receiver, on to 100 for the
    // mouse, and nothing closes the dialog meanwhile). Then the record is gone, Repair is no
    // longer offered, and at the next start the failed device is out of boot mode.
    void repairBothStages_data()
    {
        QTest::addColumn<QByteArray>("devices");
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("failed");
        QTest::newRow("the mouse failed") << MouseFailed << MouseRecord << "M";
        QTest::newRow("the receiver failed") << ReceiverFailed << ReceiverRecord << "R";
    }
    void repairBothStages()
    {
        QFETCH(QByteArray, devices);
        QFETCH(QString, record);
        QFETCH(QString, failed);
        RepairBench bench(record, devices, 100);
        QVERIFY(bench.ok());
        {
            UpDateRepair *dialog = bench.open();
            QVERIFY(dialog);
            QCOMPARE(message(dialog), dialog->ReadyText);

            QList<int> percents;
            bool writingHeld = false;
            QMap<int, QString> records;
            QMetaObject::Connection probe =
                connect(hub(), &PostMsg::SigAutoRepairProgress, this, [&](int value) {
                    percents << value;
                    // The first report of the mouse stage: the repair has not ended in between.
                    if (value == 55)
                        writingHeld = state().UpdateIdle.load() == 0 &&
                                      state().AutoRepairRunning.load() == 1 && RepairRun::Busy();
                });
            // Read as the library reports, half way through each stage's transfer.
            const QMetaObject::Connection recorder = connect(
                hub(), &PostMsg::SigAutoRepairProgress, this,
                [&records](int value) {
                    if (value == 25 || value == 75)
                        records[value] = RegistryValues::UpdateFailInfo();
                },
                Qt::DirectConnection);
            Ends ends;
            button(dialog, "NewHong_2")->click();
            QCOMPARE(message(dialog), dialog->RunningText);
            QVERIFY(!button(dialog, "CloseButton")->isEnabled());
            QTest::keyClick(dialog, Qt::Key_Escape);
            QVERIFY(dialog->isVisible());

            QTRY_COMPARE_EXPECTED(message(dialog), dialog->RepairDoneText);
            disconnect(probe);
            disconnect(recorder);
            QCOMPARE(percents, steps(5, 100, 5));
            QVERIFY(writingHeld);
            // Each stage's device waits in boot mode while its transfer runs: the record names it,
            // whichever record the repair began with.
            QCOMPARE(records.value(25), ReceiverRecord);
            QCOMPARE(records.value(75), MouseRecord);
            // The dialog shows the end as soon as its first signal comes; the library's thread may
            // still be sending the rest.
            QVERIFY2(waitForUpgradeEnds(), "the library's thread never finished the mouse's end");
            QCOMPARE(ends.repaired().count(), 1);
            QCOMPARE(ends.repaired().first(), 0);
            QVERIFY2(ends.done(), "the dialog was not told that the repair went through");
            QVERIFY(RegistryValues::UpdateFailInfo().isEmpty());
            QTRY_VERIFY_EXPECTED(!repairButton(bench.window())->isVisible());
            QVERIFY(flagsRestored());
            QCOMPARE(child<QProgressBar>(dialog, QStringLiteral("progressBar_2"))->value(), 100);
            // The mouse written keeps its version, as after an update: the home page and the
            // device page ask it before they offer the mouse's update.
            QCOMPARE(RegistryValues::MouseVer(RegistryValues::MouseVerNameOfModel(0)),
                     QStringLiteral("v1.05"));
            QCOMPARE(button(dialog, "NewHong_2")->text(), dialog->OkText);
            QSignalSpy current(hub(), SIGNAL(SigSetNewVer()));
            button(dialog, "NewHong_2")->click();
            QVERIFY(!dialog->isVisible());
            QCOMPARE(current.count(), 1);
        }
        // The program ends and starts again on the same devices.
        bench.destroyWindow();
        SimulationControl::restartBus();
        QCOMPARE(SimulationControl::bootMode(failed), 0);
        QCOMPARE(SimulationControl::firmwareVersion(QStringLiteral("R")), 0x0102);
        QCOMPARE(SimulationControl::firmwareVersion(QStringLiteral("M")), 0x0105);
    }

    // The Space key on the home page with a receiver whose image differs from its firmware and a
    // confirmed question: the main window's own dialog repairs that receiver, which no check has
    // looked at, with the image the main window found for it. A mouse that waits in boot mode
    // (not on the list, so the repair does not reach it) keeps its record, and Repair stays
    // offered for it. An image the receiver refuses leaves it untouched: the record the repair
    // wrote for it goes again, and the one found before (or none) is back.
    void forcedRepair_data()
    {
        QTest::addColumn<QByteArray>("devices");
        QTest::addColumn<QString>("record");
        QTest::addColumn<int>("mouseBootMode");
        QTest::addColumn<bool>("refused");
        QTest::newRow("nothing waits") << Receiver + Mouse << QString() << 0 << false;
        QTest::newRow("the mouse waits in boot mode") << MouseFailed << MouseRecord << 1 << false;
        QTest::newRow("image refused, nothing waits") << Receiver + Mouse << QString() << 0 << true;
        QTest::newRow("image refused, the mouse waits in boot mode")
            << MouseFailed << MouseRecord << 1 << true;
    }
    void forcedRepair()
    {
        QFETCH(QByteArray, devices);
        QFETCH(QString, record);
        QFETCH(int, mouseBootMode);
        QFETCH(bool, refused);
        RepairBench bench(record, devices, 20,
                          refused ? RepairBench::OwnImages : RepairBench::ShippedImages);
        QVERIFY(bench.ok());
        if (refused) {
            // Found by its header, refused by the device: it carries no integrity fields.
            bench.writeImage(QStringLiteral("rx4k.bin"), FirmwareImages::ReceiverTarget, 0x0102,
                             "ZR35_RX4K");
        }
        HomeBench::storeMouseVersion(QStringLiteral("v1.05"));
        bench.show();
        QVERIFY(waitForTiles(bench.window().homePage(), 1));
        ModalDriver question(ModalDriver::named(QStringLiteral("ContainReset")),
                             QStringLiteral("OK"));
        ModalDriver ended(
            [refused](QWidget *modal) {
                auto *dialog = qobject_cast<UpDateRepair *>(modal);
                return dialog && message(dialog) ==
                                     (refused ? dialog->RepairFailText : dialog->RepairDoneText);
            },
            QLatin1String(refused ? "CloseButton" : "NewHong_2"), 15000);
        Ends ends;
        QTest::keyClick(&bench.window(), Qt::Key_Space);
        QVERIFY2(question.fired(), qPrintable(question.failure()));
        QVERIFY2(ended.fired(), qPrintable(ended.failure()));
        QCOMPARE(SimulationControl::calls(QStringLiteral("UsbUpgrade_Start")).size(), 1);
        QCOMPARE(SimulationControl::firmwareVersion(QStringLiteral("R")),
                 refused ? 0x0101 : 0x0102);
        QCOMPARE(SimulationControl::bootMode(QStringLiteral("R")), 0);
        QCOMPARE(SimulationControl::firmwareVersion(QStringLiteral("M")), 0x0104);
        QCOMPARE(SimulationControl::bootMode(QStringLiteral("M")), mouseBootMode);
        QVERIFY2(waitForUpgradeEnds(), "the library's thread never finished the repair's end");
        QCOMPARE(ends.done(), !refused);
        QCOMPARE(ends.repaired(), QList<int>{refused ? 1 : 0});
        QCOMPARE(RegistryValues::UpdateFailInfo(), record);
        QVERIFY(flagsRestored());
        QTRY_COMPARE_EXPECTED(repairButton(bench.window())->isVisible(), !record.isEmpty());
    }

    // While a repair runs, nothing ends the program: not the home page's close button, not the
    // notification area's Exit, not a close request to the window. Once it has ended, the close
    // button ends the program.
    void nothingEndsTheProgramWhileTheRepairRuns_data()
    {
        QTest::addColumn<int>("way");
        QTest::newRow("close button") << 0;
        QTest::newRow("Exit of the notification area") << 1;
        QTest::newRow("the window closed") << 2;
    }
    void nothingEndsTheProgramWhileTheRepairRuns()
    {
        QFETCH(int, way);
        RepairBench bench(ReceiverRecord, ReceiverFailed, 100);
        QVERIFY(bench.ok());
        UpDateRepair *dialog = bench.open();
        QVERIFY(dialog);
        QCOMPARE(message(dialog), dialog->ReadyText);
        DialogMain &window = bench.window();
        auto *close = child<QToolButton>(window.homePage(), QStringLiteral("CloseButton"));
        const std::function<void()> ways[] = {[close] { close->click(); },
                                              [&window] { window.slotActionExitApp(); },
                                              [&window] { window.close(); }};

        button(dialog, "NewHong_2")->click();
        QVERIFY(RepairRun::Busy());
        // The program's own event loop, which an end would leave at once.
        QCOMPARE(runEventLoop(ways[way], 300), -7);
        QVERIFY(RepairRun::Busy());
        QVERIFY(window.isVisible());
        QVERIFY(dialog->isVisible());
        // The user is told why the program stays, in a notice of its own.
        QWidget *notice = closingNotice();
        QVERIFY(notice);
        QCOMPARE(child<QLabel>(notice, "label")->text(), ProgressTexts.text(0, 5, "?"));
        ZR35_SAVE_SCREEN(notice, QStringLiteral("closing_waits_for_the_firmware"));
        child<QToolButton>(notice, "NewHong")->click();
        QVERIFY(!closingNotice());

        QTRY_COMPARE_EXPECTED(message(dialog), dialog->RepairDoneText);
        QVERIFY(flagsRestored());
        QCOMPARE(runEventLoop([close] { close->click(); }), 0);
        QVERIFY(!window.isVisible());
    }

    // A start the library refuses, or a start that finds the image gone: nothing is written and
    // nothing looks repaired. The dialog says why and can be closed, the flags are as before the
    // start, and the record stays for the next attempt.
    void startThatWritesNothing_data()
    {
        QTest::addColumn<bool>("imageGone");
        QTest::newRow("refused image") << false;
        QTest::newRow("image gone before the start") << true;
    }
    void startThatWritesNothing()
    {
        QFETCH(bool, imageGone);
        RepairBench bench(ReceiverRecord, ReceiverFailed, RepairBench::LibraryPace,
                          RepairBench::OwnImages);
        QVERIFY(bench.ok());
        // Found by its header, refused by the device: it carries no integrity fields.
        bench.writeImage(QStringLiteral("rx4k.bin"), FirmwareImages::ReceiverTarget, 0x0102,
                         "ZR35_RX4K");
        UpDateRepair *dialog = bench.open();
        QVERIFY(dialog);
        QCOMPARE(message(dialog), dialog->ReadyText);
        if (imageGone)
            QVERIFY(QFile::remove(bench.appFolder() + QStringLiteral("/bin/rx4k.bin")));

        Ends ends;
        button(dialog, "NewHong_2")->click();
        QCOMPARE(message(dialog), imageGone ? dialog->NoImageText : dialog->RepairFailText);
        QCOMPARE(SimulationControl::calls(QStringLiteral("UsbUpgrade_Start")).size(),
                 imageGone ? 0 : 1);
        QVERIFY2(!ends.done(), "a start that wrote nothing was told as a repair that went through");
        QCOMPARE(ends.repaired().count(), imageGone ? 0 : 1);
        if (!imageGone)
            QCOMPARE(ends.repaired().first(), 1);
        QVERIFY(flagsRestored());
        QCOMPARE(RegistryValues::UpdateFailInfo(), ReceiverRecord);
        QVERIFY(button(dialog, "CloseButton")->isEnabled());
        QCOMPARE(SimulationControl::bootMode(QStringLiteral("R")), 1);
        QCOMPARE(SimulationControl::firmwareVersion(QStringLiteral("R")), 0x0101);
        QTRY_VERIFY_EXPECTED(repairButton(bench.window())->isVisible());
        button(dialog, "CloseButton")->click();
        QVERIFY(!dialog->isVisible());
    }

    // A stage whose failure record cannot be written (its folder read-only) does not start: were
    // its device cut off in the middle, nothing could repair it. Nothing is handed to the
    // library for it, its device keeps its firmware, and the dialog says why, naming the file.
    // The receiver's stage when the record names the mouse; the mouse's stage after the
    // receiver's, whose record then cannot be removed either: Repair stays offered.
    void stageWithoutItsRecord_data()
    {
        QTest::addColumn<QByteArray>("devices");
        QTest::addColumn<QString>("record");
        QTest::addColumn<int>("receiverVersion");
        QTest::addColumn<int>("transfers");
        QTest::newRow("the receiver's stage") << MouseFailed << MouseRecord << 0x0101 << 0;
        QTest::newRow("the mouse's stage") << ReceiverFailed << ReceiverRecord << 0x0102 << 1;
    }
    void stageWithoutItsRecord()
    {
        QFETCH(QByteArray, devices);
        QFETCH(QString, record);
        QFETCH(int, receiverVersion);
        QFETCH(int, transfers);
        RepairBench bench(record, devices, 20);
        QVERIFY(bench.ok());
        UpDateRepair *dialog = bench.open();
        QVERIFY(dialog);
        QCOMPARE(message(dialog), dialog->ReadyText);

        Ends ends;
        {
            const ReadOnlyFolder readOnly(recordFolder());
            QVERIFY2(readOnly.failure().isEmpty(), qPrintable(readOnly.failure()));
            button(dialog, "NewHong_2")->click();
            QTRY_VERIFY_EXPECTED(message(dialog) != dialog->RunningText);
        }
        QVERIFY(flagsRestored());
        QCOMPARE(message(dialog), dialog->NotStartedText.arg(QStringLiteral(
                                      "~/.config/ZR35 Mouse Software/registry.ini")));
        QCOMPARE(ends.repaired(), QList<int>{RepairRun::NotStarted});
        QVERIFY2(!ends.done(), "a stage that did not start was told as a repair that went through");
        QCOMPARE(SimulationControl::calls(QStringLiteral("UsbUpgrade_Start")).size(), transfers);
        QCOMPARE(SimulationControl::firmwareVersion(QStringLiteral("R")), receiverVersion);
        QCOMPARE(SimulationControl::firmwareVersion(QStringLiteral("M")), 0x0104);
        QCOMPARE(RegistryValues::UpdateFailInfo(), record);
        QTRY_VERIFY_EXPECTED(repairButton(bench.window())->isVisible());
        QVERIFY(button(dialog, "CloseButton")->isEnabled());
        QCOMPARE(button(dialog, "NewHong_2")->text(), dialog->OkText);
        button(dialog, "NewHong_2")->click();
        QVERIFY(!dialog->isVisible());
    }

    // A record whose device answers in normal mode: written well, the record outlived it (the
    // registry refused its removal then), or never written at all, as when the program was cut off
    // between the record and the image: the device out of boot mode and at its image's version, or
    // at another. Repair writes nothing, removes the record and says the device already has its
    // firmware, or that it was not changed, never that anything was written; Repair is no longer
    // offered. A record that still cannot be removed keeps Repair offered, and the dialog and
    // standard error say so, naming the file.
    void recordOfADeviceThatAnswers_data()
    {
        QTest::addColumn<QByteArray>("devices");
        QTest::addColumn<QString>("record");
        QTest::addColumn<bool>("current");
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("the receiver current") << CurrentReceiver + Mouse + "Cable=true\n"
                                              << ReceiverRecord << true << false;
        QTest::newRow("the mouse current on its cable") << Receiver + CurrentMouse + "Cable=true\n"
                                                        << MouseRecord << true << false;
        QTest::newRow("the mouse current behind its receiver")
            << Receiver + CurrentMouse << MouseRecord << true << false;
        QTest::newRow("the receiver current, the registry still read-only")
            << CurrentReceiver + Mouse + "Cable=true\n"
            << ReceiverRecord << true << true;
        QTest::newRow("the receiver never written") << Receiver + Mouse + "Cable=true\n"
                                                    << ReceiverRecord << false << false;
        QTest::newRow("the mouse never written, on its cable") << Receiver + Mouse + "Cable=true\n"
                                                               << MouseRecord << false << false;
        QTest::newRow("the mouse never written, behind its receiver")
            << Receiver + Mouse << MouseRecord << false << false;
        QTest::newRow("the receiver never written, the registry read-only")
            << Receiver + Mouse + "Cable=true\n"
            << ReceiverRecord << false << true;
    }
    void recordOfADeviceThatAnswers()
    {
        QFETCH(QByteArray, devices);
        QFETCH(QString, record);
        QFETCH(bool, current);
        QFETCH(bool, readOnly);
        RepairBench bench(record, devices);
        QVERIFY(bench.ok());
        // Shown before the registry's folder turns read-only: only opening the repair meets it.
        bench.show();
        UpDateRepair *dialog = nullptr;
        QByteArray errors;
        {
            std::unique_ptr<ReadOnlyFolder> folder;
            if (readOnly) {
                folder = std::make_unique<ReadOnlyFolder>(recordFolder());
                QVERIFY2(folder->failure().isEmpty(), qPrintable(folder->failure()));
            }
            errors = standardError([&bench, &dialog] { dialog = bench.open(); });
            QVERIFY(dialog);
        }
        const QString file = QStringLiteral("~/.config/ZR35 Mouse Software/registry.ini");
        const QString expected =
            !readOnly ? (current ? dialog->DeviceCurrentText : dialog->DeviceUnchangedText)
            : current ? dialog->RecordKeptText.arg(file)
                      : dialog->NotStartedText.arg(file);
        QVERIFY2(message(dialog) == expected,
                 qPrintable(QStringLiteral("the repair says \"%1\", not \"%2\"")
                                .arg(message(dialog), expected)));
        QVERIFY(message(dialog) != dialog->RepairDoneText);
        const QByteArray named = QFile::encodeName(RegistryValues::UpdateFailInfoFile()) + ": ";
        QVERIFY2(errors.contains(named) == readOnly, errors.constData());
        QCOMPARE(RegistryValues::UpdateFailInfo(), readOnly ? record : QString());
        QTRY_COMPARE_EXPECTED(repairButton(bench.window())->isVisible(), readOnly);
        QVERIFY(SimulationControl::calls(QStringLiteral("UsbUpgrade_Start")).isEmpty());
        QCOMPARE(SimulationControl::firmwareVersion(QStringLiteral("R")),
                 current && record == ReceiverRecord ? 0x0102 : 0x0101);
        QVERIFY(closesWithOk(dialog));
    }

    // The failed device's image is there but cannot be read (no read permission, something other
    // than a file): the repair says, as the update does, that the device is not updated and names
    // the file, rather than that no image was found. Nothing is written, and the record stays.
    void imageThatCannotBeRead_data()
    {
        QTest::addColumn<QString>("image");
        QTest::newRow("without read permission") << "unreadable";
        QTest::newRow("a folder") << "folder";
    }
    void imageThatCannotBeRead()
    {
        QFETCH(QString, image);
        QVERIFY2(PermissionsBind, "this program could not be bound to file permissions");
        RepairBench bench(ReceiverRecord, ReceiverFailed, RepairBench::LibraryPace,
                          RepairBench::OwnImages);
        QVERIFY(bench.ok());
        bench.writeImage(QStringLiteral("m10.bin"), FirmwareImages::MouseTarget, 0x0105,
                         "ZR35_M10");
        const QString path = bench.appFolder() + QStringLiteral("/bin/rx4k.bin");
        if (image == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(path));
        } else {
            bench.writeImage(QStringLiteral("rx4k.bin"), FirmwareImages::ReceiverTarget, 0x0102,
                             "ZR35_RX4K");
            QVERIFY(makeUnreadable(path));
        }
        UpDateRepair *dialog = bench.open();
        QVERIFY(dialog);
        const QString expected =
            dialog->ReceiverImageUnreadText.arg(QStringLiteral("bin/rx4k.bin"));
        QVERIFY2(message(dialog) == expected,
                 qPrintable(QStringLiteral("the repair says \"%1\", not \"%2\"")
                                .arg(message(dialog), expected)));
        QVERIFY(SimulationControl::calls(QStringLiteral("UsbUpgrade_Start")).isEmpty());
        QCOMPARE(RegistryValues::UpdateFailInfo(), ReceiverRecord);
        QVERIFY(closesWithOk(dialog));
    }

    // Both images were found by the check, and the mouse's can no longer be read once the receiver
    // is written: the mouse is not written, and the end says so and names the file, rather than
    // that the repair went through.
    void mouseImageUnreadAfterTheReceiver()
    {
        QVERIFY2(PermissionsBind, "this program could not be bound to file permissions");
        RepairBench bench(ReceiverRecord, ReceiverFailed, 20, RepairBench::OwnImages);
        QVERIFY(bench.ok());
        bench.makeFirmwareFolder();
        const QString mouseImage = bench.appFolder() + QStringLiteral("/bin/m10.bin");
        QVERIFY(
            QFile::copy(QStringLiteral(ZR35_TEST_APP_DIR "/bin/model10-ZR35_M10.bin"), mouseImage));
        QVERIFY(QFile::copy(QStringLiteral(ZR35_TEST_APP_DIR "/bin/model10-ZR35_RX4K.bin"),
                            bench.appFolder() + QStringLiteral("/bin/rx4k.bin")));
        UpDateRepair *dialog = bench.open();
        QVERIFY(dialog);
        QCOMPARE(message(dialog), dialog->ReadyText);
        // As the receiver's transfer reports its last step.
        const QObject watching;
        bool unreadable = false;
        connect(
            hub(), &PostMsg::SigAutoRepairProgress, &watching,
            [&unreadable, &mouseImage](int value) {
                if (value == 50 && !unreadable)
                    unreadable = makeUnreadable(mouseImage);
            },
            Qt::DirectConnection);
        Ends ends;
        button(dialog, "NewHong_2")->click();
        const QString expected = dialog->MouseImageUnreadText.arg(QStringLiteral("bin/m10.bin"));
        QVERIFY2(QTest::qWaitFor([&] { return button(dialog, "CloseButton")->isEnabled(); },
                                 WaitLimit::ExpectedMs),
                 qPrintable(QStringLiteral("the repair never ended: \"%1\"").arg(message(dialog))));
        QVERIFY2(waitForUpgradeEnds(), "the receiver's end never came");
        QVERIFY(unreadable);
        QVERIFY2(message(dialog) == expected,
                 qPrintable(QStringLiteral("the repair ends with \"%1\", not \"%2\"")
                                .arg(message(dialog), expected)));
        QVERIFY2(!ends.done(), "the repair was told as one that went through");
        QCOMPARE(SimulationControl::firmwareVersion(QStringLiteral("R")), 0x0102);
        QCOMPARE(SimulationControl::firmwareVersion(QStringLiteral("M")), 0x0104);
        QCOMPARE(SimulationControl::calls(QStringLiteral("UsbUpgrade_Start")).size(), 1);
        QVERIFY(child<QProgressBar>(dialog, QStringLiteral("progressBar_2"))->value() <= 50);
        QVERIFY(closesWithOk(dialog));
    }

    // The dialog open on "no device" follows the devices being plugged in: the receiver that
    // waits in boot mode comes back and the dialog turns ready.
    void plugTheWaitingReceiverBackIn()
    {
        RepairBench bench(ReceiverRecord,
                          Receiver + "BootMode=true\nPlugged=false\n" + Mouse + "Cable=true\n");
        QVERIFY(bench.ok());
        UpDateRepair *dialog = bench.open();
        QVERIFY(dialog);
        QCOMPARE(message(dialog), dialog->NoDeviceText);
        QCOMPARE(button(dialog, "NewHong_2")->text(), dialog->OkText);

        QVERIFY(SimulationControl::plugReceiver(QStringLiteral("R"), true));
        QTRY_COMPARE_EXPECTED(message(dialog), dialog->ReadyText);
        QCOMPARE(button(dialog, "NewHong_2")->text(), dialog->RepairButtonText);
        dialog->close();
    }

    // The library takes the image and then never reports again: after the silence limit the
    // repair fails with the record, as the device may be half-written, and the dialog can be
    // closed; a failed end that comes late changes nothing.
    void silentLibraryFails()
    {
        RepairBench bench(ReceiverRecord, ReceiverFailed);
        QVERIFY(bench.ok());
        SimulationControl::setUpgradeSilent(true);
        RepairRun::SetSilenceLimitMsForTest(1500);
        UpDateRepair *dialog = bench.open();
        QVERIFY(dialog);
        RegistryValues::RemoveUpdateFailInfo();

        Ends ends;
        button(dialog, "NewHong_2")->click();
        QVERIFY(RepairRun::Busy());
        QTRY_COMPARE_EXPECTED(message(dialog), dialog->RepairFailText);
        QCOMPARE(RegistryValues::UpdateFailInfo(), ReceiverRecord);
        QVERIFY(flagsRestored());
        // This library never ends what it took: the failed end it owes is sent here, through the
        // transfer's own entry point, and closes the transfer.
        QCOMPARE(UpgradeTransfer::Now(0), UpgradeTransfer::State::GivenUp);
        unsigned char late[] = {7, 2, 0};
        UpgradeTransfer::EntryPoint(0)(late);
        QVERIFY2(UpgradeTransfer::OpenTransfers().isEmpty(),
                 qPrintable(UpgradeTransfer::OpenTransfers()));
        QVERIFY2(!ends.done(), "a failed end after the repair gave up was told as a repair that "
                               "went through");
        QVERIFY(flagsRestored());
        QCOMPARE(RegistryValues::UpdateFailInfo(), ReceiverRecord);
        button(dialog, "CloseButton")->click();
        QVERIFY(!dialog->isVisible());
    }

    // A busy machine holds the library's transfer up for longer than the repair waits for it: the
    // repair fails with the stage's record, and then the transfer goes on. Its end still counts,
    // whether the user closed the dialog on the failure or not, and settles that stage alone. One
    // that wrote its device removes the stage's record; when the repaired device was written, the
    // dialog tells that the repair went through after all, and Repair is no longer offered. A
    // receiver stage that ends so ends the repair, and the end says what the mouse, which was to
    // follow, says now, as the repair would have found it: current, or not written, with Repair
    // offered again when its record is back (a mouse waiting in boot mode), or its update to do.
    // A failed end leaves the record, the failure and Repair as they were.
    void stageThatEndsAfterTheRepairGaveUp_data()
    {
        QTest::addColumn<QByteArray>("devices");
        QTest::addColumn<QString>("record");
        // The device whose transfer is held up, and the progress at which it is.
        QTest::addColumn<QString>("held");
        QTest::addColumn<int>("heldAt");
        QTest::addColumn<bool>("closed");
        // Whether the held transfer writes its device, and what its end tells (RepairRun::Failed:
        // nothing more than the failure).
        QTest::addColumn<bool>("written");
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("left"); // the record then
        QTest::addColumn<int>("mouseVersion");
        const QByteArray receiverFails =
            Receiver + "BootMode=true\nUpgradeFailsAt=50\n" + Mouse + "Cable=true\n";
        const QByteArray mouseFails = ReceiverFailed + "UpgradeFailsAt=70\n";
        for (const bool closed : {false, true}) {
            const char *dialog = closed ? ", the dialog closed" : "";
            QTest::addRow("the receiver repaired, its transfer held%s", dialog)
                << ReceiverFailed << ReceiverRecord << "R" << 5 << closed << true
                << int(RepairRun::MouseNeedsUpdate) << QString() << 0x0104;
            QTest::addRow("the receiver repaired, the mouse's transfer held%s", dialog)
                << ReceiverFailed << ReceiverRecord << "M" << 55 << closed << true
                << int(RepairRun::Repaired) << QString() << 0x0105;
        }
        QTest::newRow("the receiver repaired late, the mouse current")
            << QByteArray(Receiver + "BootMode=true\n" + CurrentMouse + "Cable=true\n")
            << ReceiverRecord << "R" << 5 << false << true << int(RepairRun::MouseCurrent)
            << QString() << 0x0105;
        QTest::newRow("the mouse to repair, the receiver's transfer held")
            << MouseFailed << MouseRecord << "R" << 5 << false << true
            << int(RepairRun::MouseNotWritten) << MouseRecord << 0x0104;
        QTest::newRow("the receiver to repair, its transfer held, then failed")
            << receiverFails << ReceiverRecord << "R" << 5 << false << false
            << int(RepairRun::Failed) << ReceiverRecord << 0x0104;
        QTest::newRow("the receiver repaired, the mouse's transfer held, then failed")
            << mouseFails << ReceiverRecord << "M" << 55 << false << false << int(RepairRun::Failed)
            << MouseRecord << 0x0104;
    }
    void stageThatEndsAfterTheRepairGaveUp()
    {
        QFETCH(QByteArray, devices);
        QFETCH(QString, record);
        QFETCH(QString, held);
        QFETCH(int, heldAt);
        QFETCH(bool, closed);
        QFETCH(bool, written);
        QFETCH(int, end);
        QFETCH(QString, left);
        QFETCH(int, mouseVersion);
        RepairBench bench(record, devices, 20);
        QVERIFY(bench.ok());
        // The repair looks ten times a second here: it gives up on the held transfer long before
        // the library's next step, which is posted with the long delay once the held stage has
        // reported its first tenth.
        RepairRun::SetSilenceLimitMsForTest(500);
        constexpr int HeldStepMs = 4000;
        UpDateRepair *dialog = bench.open();
        QVERIFY(dialog);
        QCOMPARE(message(dialog), dialog->ReadyText);
        const QMetaObject::Connection hold = connect(
            hub(), &PostMsg::SigAutoRepairProgress, this,
            [heldAt](int value) {
                if (value == heldAt)
                    SimulationControl::setUpgradeStepDelay(HeldStepMs);
            },
            Qt::DirectConnection);
        // Let go once no callback runs: the library's thread may be in the slot until then.
        const auto unhook = qScopeGuard([&hold] {
            waitForUpgradeEnds();
            QObject::disconnect(hold);
        });

        // Each wait fails at its own limit (a QTRY wait would go on for twice as long to say how
        // long it would have taken), so that every row has room to fail within the program's time.
        const auto waited = [](const std::function<bool()> &reached) {
            return QTest::qWaitFor(reached, WaitLimit::ExpectedMs);
        };
        Ends ends;
        button(dialog, "NewHong_2")->click();
        QVERIFY2(waited([&] { return message(dialog) == dialog->RepairFailText; }),
                 qPrintable(QStringLiteral("the dialog shows \"%1\", not the failure of a repair "
                                           "that heard nothing")
                                .arg(message(dialog))));
        QVERIFY2(flagsRestored(), qPrintable(runFlags()));
        const QString armed = held == QLatin1String("R") ? ReceiverRecord : MouseRecord;
        QCOMPARE(RegistryValues::UpdateFailInfo(), armed);
        QCOMPARE(SimulationControl::bootMode(held), 1);
        if (closed) {
            button(dialog, "CloseButton")->click();
            QVERIFY(!dialog->isVisible());
        }
        SimulationControl::setUpgradeStepDelay(20);

        QVERIFY2(waitForUpgradeEnds(), "the held transfer did not go on to its end");
        QCOMPARE(SimulationControl::bootMode(held), written ? 0 : 1);
        QVERIFY2(RegistryValues::UpdateFailInfo() == left,
                 qPrintable(QStringLiteral("the record is \"%1\", not \"%2\", after the held "
                                           "stage's end")
                                .arg(RegistryValues::UpdateFailInfo(), left)));
        QVERIFY2(flagsRestored(), qPrintable(runFlags()));
        const QList<int> told = end == RepairRun::Failed ? QList<int>{RepairRun::Failed}
                                                         : QList<int>{RepairRun::Failed, end};
        const auto shown = [](const QList<int> &results) {
            static const QStringList names = {"repaired",           "failed",
                                              "mouse not written",  "not started",
                                              "mouse current",      "mouse silent",
                                              "previous not ended", "mouse image unread",
                                              "receiver written",   "mouse needs its update"};
            QStringList texts;
            for (int result : results)
                texts << names.value(result, QString::number(result));
            return texts.join(QStringLiteral(", "));
        };
        // What the mouse says is asked on the GUI thread once the end came.
        QVERIFY2(waited([&] { return ends.repaired() == told; }),
                 qPrintable(QStringLiteral("the dialogs were told the ends %1, not %2")
                                .arg(shown(ends.repaired()), shown(told))));
        QVERIFY2(ends.done() == (end == RepairRun::Repaired),
                 ends.done() ? "the repair was told as one that went through"
                             : "the repair's late success was not told");
        QVERIFY2(
            waited([&] { return repairButton(bench.window())->isVisible() == !left.isEmpty(); }),
            left.isEmpty() ? "Repair is still offered for the devices written"
                           : "Repair is no longer offered for the device that waits");
        if (closed) {
            QVERIFY(!dialog->isVisible());
        } else if (end == RepairRun::Failed) {
            // The failure stands, or the check follows a device that came back.
            QVERIFY2(message(dialog) != dialog->RepairDoneText,
                     "the dialog says the firmware was written");
            button(dialog, "CloseButton")->click();
            QVERIFY(!dialog->isVisible());
        } else {
            const QMap<int, QString> texts = {
                {RepairRun::Repaired, dialog->RepairDoneText},
                {RepairRun::MouseNotWritten, dialog->MouseNotWrittenText},
                {RepairRun::MouseCurrent, dialog->MouseCurrentText},
                {RepairRun::MouseNeedsUpdate, dialog->MouseNeedsUpdateText}};
            const QString expected = texts.value(end);
            QVERIFY2(waited([&] { return message(dialog) == expected; }),
                     qPrintable(QStringLiteral("the dialog shows \"%1\" after the held stage's "
                                               "end, not \"%2\"")
                                    .arg(message(dialog), expected)));
            // The bar says how much of the repair went through: all of it, or the receiver's
            // half; closing the dialog then tells the page whether its firmware is current.
            const int bar = child<QProgressBar>(dialog, QStringLiteral("progressBar_2"))->value();
            const int whole =
                end == RepairRun::Repaired || end == RepairRun::MouseCurrent ? 100 : 50;
            QVERIFY2(bar == whole, qPrintable(QStringLiteral("the bar stands at %1 %").arg(bar)));
            QVERIFY(closesWithOk(dialog));
        }
        const bool receiverWritten = written || held == QLatin1String("M");
        QCOMPARE(SimulationControl::firmwareVersion(QStringLiteral("R")),
                 receiverWritten ? 0x0102 : 0x0101);
        QCOMPARE(SimulationControl::firmwareVersion(QStringLiteral("M")), mouseVersion);
    }

    // While the library still writes a stage the repair gave up on, the user opens the repair
    // again and starts it: nothing is handed over, and the dialog says the previous transfer has
    // not ended yet. The stage's end then settles that stage, as the repair that began it would
    // have: the receiver written, its record goes, and the mouse, which was to follow, was not
    // written and needs its update; Repair is no longer offered.
    void startWhileAGivenUpStageGoesOn()
    {
        RepairBench bench(ReceiverRecord, ReceiverFailed, 20);
        QVERIFY(bench.ok());
        RepairRun::SetSilenceLimitMsForTest(500);
        UpDateRepair *dialog = bench.open();
        QVERIFY(dialog);
        Ends ends;
        // The library's upgrade thread waits in the first report of the receiver's transfer.
        QSemaphore letGo;
        std::atomic<bool> holding{false};
        const QMetaObject::Connection hold = connect(
            hub(), &PostMsg::SigAutoRepairProgress, this,
            [&](int value) {
                if (value == 5 && !holding.exchange(true))
                    letGo.tryAcquire(1, WaitLimit::ExpectedMs);
            },
            Qt::DirectConnection);
        const auto released = qScopeGuard([&] {
            letGo.release();
            waitForUpgradeEnds();
            QObject::disconnect(hold);
        });
        button(dialog, "NewHong_2")->click();
        QTRY_COMPARE_EXPECTED(message(dialog), dialog->RepairFailText);
        QVERIFY2(flagsRestored(), qPrintable(runFlags()));
        QCOMPARE(RegistryValues::UpdateFailInfo(), ReceiverRecord);

        // Repair is offered again for the receiver in boot mode, and the check finds it ready.
        button(dialog, "CloseButton")->click();
        QVERIFY(!dialog->isVisible());
        dialog = bench.open();
        QVERIFY2(dialog, "Repair is not offered after the failure");
        QTRY_COMPARE_EXPECTED(message(dialog), dialog->ReadyText);
        button(dialog, "NewHong_2")->click();
        QVERIFY2(message(dialog) == dialog->PreviousNotEndedText,
                 qPrintable(QStringLiteral("the dialog shows \"%1\" on a start while the "
                                           "receiver's transfer had not ended")
                                .arg(message(dialog))));
        const int handedOver = SimulationControl::calls(QStringLiteral("UsbUpgrade_Start")).size();
        QVERIFY2(
            handedOver == 1,
            qPrintable(QStringLiteral("%1 images were handed to the library").arg(handedOver)));
        QVERIFY2(flagsRestored(), qPrintable(runFlags()));
        QVERIFY(button(dialog, "CloseButton")->isEnabled());

        letGo.release();
        QVERIFY2(waitForUpgradeEnds(), "the held transfer did not go on to its end");
        QCOMPARE(SimulationControl::firmwareVersion(QStringLiteral("R")), 0x0102);
        QCOMPARE(SimulationControl::firmwareVersion(QStringLiteral("M")), 0x0104);
        QVERIFY2(RegistryValues::UpdateFailInfo().isEmpty(),
                 qPrintable(QStringLiteral("the record \"%1\" is left after the receiver was "
                                           "written")
                                .arg(RegistryValues::UpdateFailInfo())));
        QTRY_COMPARE_EXPECTED(ends.repaired(),
                              (QList<int>{RepairRun::Failed, RepairRun::MouseNeedsUpdate}));
        QVERIFY2(!ends.done(), "the repair was told as one that went through, the mouse unwritten");
        QTRY_COMPARE_EXPECTED(message(dialog), dialog->MouseNeedsUpdateText);
        QTRY_VERIFY_EXPECTED(!repairButton(bench.window())->isVisible());
        QVERIFY2(flagsRestored(), qPrintable(runFlags()));
        QVERIFY(closesWithOk(dialog));
    }
};

ZR35_TEST_MAIN(TestRepair)
#include "tst_repair.moc"
