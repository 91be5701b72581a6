/*
 * Qt Test cases that drive the real main window over a simulated device set built by HomeBench,
 * through its keys and the home page's own controls. Space on the home page leads to pairing, a
 * repair question or a firmware notice, chosen by the stored mouse version and by which images lie
 * in the firmware folder. Enter opens the repair dialog while an update-fail record is stored. The
 * language box relabels the pages and stores the choice, and the "NoApear" box writes a setting.
 * Each test builds the bench first, then the window, waits for the home page's tiles, and only
 * then sets up ModalDriver objects to answer the modal dialogs its key press is to open.
 */
#include "core/devicestate.h"
#include "core/firmwareimages.h"
#include "core/languagetables.h"
#include "core/postmsg.h"
#include "core/registryvalues.h"
#include "core/settingsstore.h"
#include "core/startup.h"
#include "platform/appdir.h"
#include "platform/devicelib/simulationcontrol.h"
#include "settings/updaterepair.h"
#include "shell/dialogchange.h"
#include "shell/dialogmain.h"
#include "shell/widgets/myconmbobox.h"
#include "tests/linksupport/linkfixture.h"
#include "tests/shell/homebench.h"
#include "tests/support/child.h"
#include "tests/support/modaldriver.h"
#include "tests/support/refusedwrites.h"
#include "tests/support/screens.h"
#include "tests/support/testmain.h"
#include "tests/support/waitlimit.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>

using namespace FirmwareImages;

namespace {

// A reference to State, so the tests read the shared device state as state().
constexpr auto &state = State;

} // namespace

// The main window's keys Space and Enter, and the home page's own controls in it: its language
// box and its "do not show again" box.
class TestHomePageControls : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before every test function, so the delays shortened here hold for all of them.
    void initTestCase() { shortenFixedDelays(); }
    // Runs before every test row, so no row inherits another's language, tray or update record.
    void init()
    {
        // The window acts as if a system tray exists, which the tray-menu checks in the language
        // tests rely on.
        DialogMain::TrayAvailable = [] { return true; };
        // Rows that choose another language would otherwise leave it stored for the rows after
        // them.
        StoreLanguage(0);
        // Without a stored update-fail record the home page shows no Repair button, and Enter does
        // not open the repair dialog.
        RegistryValues::RemoveUpdateFailInfo();
    }

    // Each row sets the stored mouse version and which images are written, then names the dialog
    // Space must open and the button pressed in it. For example, "receiver image, confirmed:
    // repair" expects ContainReset and answers OK, so the UpDateRepair dialog must open too.
    void spaceOnTheHomePage_data()
    {
        QTest::addColumn<QString>("mouseVersion");
        QTest::addColumn<bool>("mouseImage");
        QTest::addColumn<bool>("receiverImage");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("repairRuns");

        // With no stored version, pairing opens even though a receiver image exists.
        QTest::newRow("no stored version: pairing") << QString() << false << true << "Match"
                                                    << "CloseButton" << false;
        QTest::newRow("both images: pairing") << "v1.05" << true << true << "Match"
                                              << "CloseButton" << false;
        QTest::newRow("neither image: pairing") << "v1.05" << false << false << "Match"
                                                << "CloseButton" << false;
        QTest::newRow("receiver image, declined") << "v1.05" << false << true << "ContainReset"
                                                  << "Cancel" << false;
        QTest::newRow("receiver image, confirmed: repair")
            << "v1.05" << false << true << "ContainReset"
            << "OK" << true;
        QTest::newRow("mouse image: firmware notice") << "v1.05" << true << false << "UpDateWarning"
                                                      << "NewHong" << false;
    }
    // Space on the home page opens one dialog, chosen by the row, answers it, and checks where the
    // window stays and, for notices, the dialog's place and size.
    void spaceOnTheHomePage()
    {
        QFETCH(QString, mouseVersion);
        QFETCH(bool, mouseImage);
        QFETCH(bool, receiverImage);
        QFETCH(QString, dialog);
        QFETCH(QString, answer);
        QFETCH(bool, repairRuns);

        HomeBench bench(OneReceiverSet);
        HomeBench::storeMouseVersion(mouseVersion);
        bench.makeFirmwareFolder();
        // Only the images the row asks for are written, so the folder may hold none, one or both.
        if (mouseImage)
            bench.writeImage(QStringLiteral("mouse.bin"), MouseTarget, 0x0106, "ZR35_M10");
        // The receiver is of kind 1: its image is the model's D4M.
        if (receiverImage)
            bench.writeImage(QStringLiteral("receiver.bin"), ReceiverTarget, 0x0301, "ZR35_RX4K");
        DialogMain window;
        // The window is moved to a known place because the notice's position is checked against it
        // below.
        window.move(100, 50);
        window.show();
        // Space is pressed only once the home page shows its one tile.
        QVERIFY(waitForTiles(window.homePage(), 1));

        QPoint shownAt;
        QSize shownSize;
        // Records the position and size of each modal before testing its class, so when it
        // matches, the recorded values are those of the dialog it answers.
        ModalDriver first(
            [&](QWidget *modal) {
                shownAt = modal->pos();
                shownSize = modal->size();
                return modal->inherits(dialog.toLatin1().constData());
            },
            answer);
        // Short where the repair is not to open.
        ModalDriver repair(ModalDriver::named(QStringLiteral("UpDateRepair")),
                           QStringLiteral("CloseButton"), repairRuns ? WaitLimit::ExpectedMs : 300);
        // Both drivers exist before the key press, because the dialogs it opens are modal.
        QTest::keyClick(&window, Qt::Key_Space);

        QVERIFY2(first.fired(), qPrintable(first.failure()));
        // The repair must open exactly in the confirmed row.
        QCOMPARE(repair.fired(), repairRuns);
        // Space from the home page leaves the window on the home page.
        QCOMPARE(currentPage(window), 0);
        // Pairing from the home page leaves PairDeviceSet at 0; from the device page it becomes 1.
        if (dialog == QLatin1String("Match"))
            QCOMPARE(state().PairDeviceSet.load(), quint8(0));
        // The 300 x 140 notice over the 1020 x 700 window at (100, 50): centred, 20 to the left.
        if (dialog != QLatin1String("Match")) {
            QCOMPARE(shownSize, QSize(300, 140));
            // The left edge is 100 + (1020 − 300) / 2 − 20 = 440, and the top is 50 + (700 − 140)
            // / 2 = 330.
            QCOMPARE(shownAt, QPoint(440, 330));
        }
    }

    // A receiver update started by Space on the home page speaks the chosen language to its end:
    // the cancel button the end shows says the language's cancel, never the form's own text.
    void receiverUpdateBySpaceSpeaksTheLanguage_data()
    {
        // Each row is a stored language index: 0 and 1.
        QTest::addColumn<int>("language");
        QTest::newRow("English") << 0;
        QTest::newRow("Ukrainian") << 1;
    }
    void receiverUpdateBySpaceSpeaksTheLanguage()
    {
        QFETCH(int, language);
        // Stored before the window is built, so the window starts in that language.
        QVERIFY(StoreLanguage(language));
        HomeBench bench(OneReceiverSet);
        HomeBench::storeMouseVersion(QStringLiteral("v1.05"));
        bench.makeFirmwareFolder();
        bench.writeImage(QStringLiteral("receiver.bin"), ReceiverTarget, 0x0301, "ZR35_RX4K");
        DialogMain window;
        window.move(100, 50);
        window.show();
        QVERIFY(waitForTiles(window.homePage(), 1));

        // The repair question is answered OK so the receiver update runs.
        ModalDriver question(ModalDriver::named(QStringLiteral("ContainReset")),
                             QStringLiteral("OK"));
        QString cancel;
        QString message;
        QString screen;
        // Matches only an UpDateRepair whose NewHong button is visible, so the texts and the
        // picture are taken from the run's end, not from its start.
        ModalDriver repair(
            [&](QWidget *modal) {
                if (!ModalDriver::named(QStringLiteral("UpDateRepair"))(modal))
                    return false;
                // The run goes on until its end shows the cancel button.
                const auto *cancelButton = child<QToolButton>(modal, QStringLiteral("NewHong"));
                if (!cancelButton->isVisible())
                    return false;
                cancel = cancelButton->text();
                message = child<QLabel>(modal, QStringLiteral("ToolText_2"))->text();
                // saveScreen returns an error text, which is empty when the picture was saved, as
                // the check below relies on.
                screen =
                    saveScreen(modal, QStringLiteral("receiver-update-by-space-%1").arg(language));
                return true;
            },
            QStringLiteral("NewHong"));
        QTest::keyClick(&window, Qt::Key_Space);

        QVERIFY2(question.fired(), qPrintable(question.failure()));
        QVERIFY2(repair.fired(), qPrintable(repair.failure()));
        QVERIFY2(screen.isEmpty(), qPrintable(screen));
        // The failure message shows the dialog's end text next to both cancel texts, so a mismatch
        // can be told apart from a missing text.
        QVERIFY2(cancel == AutoRepairTexts.text(language, 1, QStringLiteral("?")),
                 qPrintable(QStringLiteral("the update's end (\"%1\") shows its cancel button as "
                                           "\"%2\", not as \"%3\"")
                                .arg(message, cancel,
                                     AutoRepairTexts.text(language, 1, QStringLiteral("?")))));
    }

    // Space on the device page opens pairing, sets PairDeviceSet to 1, stays on page 1 and starts
    // the device's server once.
    void spaceOnTheDevicePagePairsAndRestartsTheServer()
    {
        HomeBench bench(OneReceiverSet);
        DialogMain window;
        window.show();
        QVERIFY(openDevicePage(window));
        // The log is cleared after the page opened, so only the server starts caused by Space are
        // counted below.
        SimulationControl::clearLog();
        ModalDriver pairing(ModalDriver::named(QStringLiteral("Match")),
                            QStringLiteral("CloseButton"));
        QTest::keyClick(&window, Qt::Key_Space);
        QVERIFY2(pairing.fired(), qPrintable(pairing.failure()));
        QCOMPARE(state().PairDeviceSet.load(), quint8(1));
        QCOMPARE(currentPage(window), 1);
        // The pairing ran the server with its own callback: the device's server runs again.
        const auto starts = SimulationControl::calls(QStringLiteral("UsbServerC_Start"));
        // Exactly one start, and its arguments include the simulated path of receiver R.
        QVERIFY2(starts.size() == 1 && starts.first().arguments.contains(QString::fromLatin1(
                                           SimulationControl::receiverPath(QStringLiteral("R")))),
                 qPrintable("the device's server, started once on the receiver; started: " +
                            LinkFixture::callsTold(QStringLiteral("UsbServerC_Start"))));
    }

    // Pairing from the home page hands hot-plug back to the home page: a receiver plugged in
    // afterwards gets its tile, and no device server runs while no device is open.
    void pairingFromTheHomePageKeepsTheTilesFollowingThePlugs()
    {
        // A second receiver "S", unplugged, with its mouse "SM", is added for the plug check later
        // in this test.
        HomeBench bench(OneReceiverSet + "[S]\nType=Receiver\nKind=0\nVID=0x3D7A\nPID=0x1210\n"
                                         "Plugged=false\n"
                                         "[SM]\nType=Mouse\nCid=12\nMid=10\nReceiver=S\n");
        QVERIFY(bench.ok());
        // With no stored version Space leads to pairing, as in the first row of
        // spaceOnTheHomePage.
        HomeBench::storeMouseVersion(QString());
        DialogMain window;
        window.show();
        QVERIFY(waitForTiles(window.homePage(), 1));
        // Cleared so the zero-start checks below count only calls made from here on.
        SimulationControl::clearLog();

        ModalDriver pairing(ModalDriver::named(QStringLiteral("Match")),
                            QStringLiteral("CloseButton"));
        QTest::keyClick(&window, Qt::Key_Space);
        QVERIFY2(pairing.fired(), qPrintable(pairing.failure()));
        QCOMPARE(currentPage(window), 0);
        ZR35_VERIFY_CALLS("UsbServerC_Start", 0, "no server on the home page");

        // Plugging in S must add a second tile, without leaving the home page or starting a
        // server.
        QVERIFY(SimulationControl::plugReceiver(QStringLiteral("S"), true));
        QVERIFY2(waitForTiles(window.homePage(), 2),
                 "the receiver plugged in after the pairing got no tile");
        QCOMPARE(currentPage(window), 0);
        ZR35_VERIFY_CALLS("UsbServerC_Start", 0, "no server on the home page");
    }

    // In both rows the home page does not hold exactly one receiver: a mouse on its cable alone
    // gives one tile, two receivers give two. Space must then open nothing.
    void spaceNeedsExactlyOneReceiverEntry_data()
    {
        QTest::addColumn<QByteArray>("devices");
        QTest::addColumn<int>("tiles");
        QTest::newRow("mouse on its cable only")
            << QByteArray("[M]\nType=Mouse\nCid=12\nMid=10\nCable=true\nCableVID=0x3D7A\n"
                          "CablePID=0x1201\n")
            << 1;
        QTest::newRow("two receivers")
            << QByteArray(OneReceiverSet + "[S]\nType=Receiver\nKind=0\nVID=0x3D7A\nPID=0x1210\n"
                                           "[SM]\nType=Mouse\nCid=12\nMid=10\nReceiver=S\n")
            << 2;
    }
    void spaceNeedsExactlyOneReceiverEntry()
    {
        QFETCH(QByteArray, devices);
        QFETCH(int, tiles);
        HomeBench bench(devices);
        QVERIFY(bench.ok());
        DialogMain window;
        window.show();
        // Space is pressed only after the row's tiles appear, so the key is judged against a
        // finished home page.
        QVERIFY(waitForTiles(window.homePage(), tiles));
        // Short: no dialog is to come.
        ModalDriver any([](QWidget *) { return true; }, QStringLiteral("CloseButton"), 300);
        QTest::keyClick(&window, Qt::Key_Space);
        QVERIFY(!any.fired());
    }

    // Choosing language 1 in the home page's box announces it to all pages, then to the same-page
    // listeners, stores it and relabels the home page and the tray menu.
    void languageChoiceRelabelsTheHomePage()
    {
        HomeBench bench(OneReceiverSet);
        DialogMain window;
        window.show();
        QVERIFY(waitForTiles(window.homePage(), 1));
        QStringList order;
        PostMsg *hub = PostMsg::GetInstance();
        // Both connections log into order, so the check below sees which signal came first.
        auto all = connect(hub, &PostMsg::SigAllLanguage,
                           [&](int language) { order << QStringLiteral("all %1").arg(language); });
        auto same = connect(hub, &PostMsg::SigLanguageSameB, [&](int language) {
            order << QStringLiteral("sameB %1").arg(language);
        });
        auto *combo = child<MyConmboBox>(window.homePage(), QStringLiteral("comboBox"));
        auto *label3 = child<QLabel>(window.homePage(), QStringLiteral("label_3"));
        const QString english = label3->text();

        // setCurrentIndex alone does not emit activated in Qt, so the test emits it to act as the
        // user's choice.
        combo->setCurrentIndex(1);
        emit combo->activated(1);
        // Disconnected before order leaves scope, since the lambdas capture it by reference.
        disconnect(all);
        disconnect(same);

        QCOMPARE(order, QStringList({"all 1", "sameB 1"}));
        // The choice is stored as the text "1" in the Language group.
        QCOMPARE(SettingsStore::instance()->value(QStringLiteral("Language"),
                                                  QStringLiteral("Language")),
                 QStringLiteral("1"));
        QCOMPARE(state().CurrentLanguage.load(), 1);
        QCOMPARE(label3->text(), DialogChangeTexts.text(1, 1, QString()));
        QVERIFY(label3->text() != english);
        // The offline icon's tooltip starts with the new language's text number 5.
        QVERIFY(offlineIcon(window.homePage(), 0)
                    ->toolTip()
                    .startsWith(DialogChangeTexts.text(1, 5, QString())));

        emit PostMsg::GetInstance()->SigChangeSize(2);
        // After SigChangeSize(2) the tray menu holds three actions, the first labelled in language
        // 1.
        QCOMPARE(window.trayMenu()->actions().size(), 3);
        QCOMPARE(window.trayMenu()->actions().at(0)->text(), DialogMainTexts.text(1, 0, QString()));

        // Another page's choice only moves the box.
        QSignalSpy stored(hub, SIGNAL(SigAllLanguage(int)));
        // A choice from another page moves the box to 0 but must not announce or store a language
        // again.
        emit hub->SigLanguageSameA(0);
        QCOMPARE(combo->currentIndex(), 0);
        QCOMPARE(stored.count(), 0);
    }

    // A language that cannot be stored is not shown: the box goes back to the stored one, the
    // pages keep their texts, and the notice says so.
    void refusedLanguageKeepsTheStoredOne_data()
    {
        // Two ways the write is refused: a full disk, or a read-only user folder.
        QTest::addColumn<bool>("fullDisk");
        QTest::newRow("full disk") << true;
        QTest::newRow("read-only user folder") << false;
    }
    void refusedLanguageKeepsTheStoredOne()
    {
        QFETCH(bool, fullDisk);
        // Language 1 is stored first, so the refused choice of 0 must leave 1 in place.
        QVERIFY(StoreLanguage(1));
        HomeBench bench(OneReceiverSet);
        DialogMain window;
        window.show();
        auto *combo = child<MyConmboBox>(window.homePage(), QStringLiteral("comboBox"));
        auto *label3 = child<QLabel>(window.homePage(), QStringLiteral("label_3"));
        QCOMPARE(combo->currentIndex(), 1);
        QSignalSpy announced(PostMsg::GetInstance(), &PostMsg::SigAllLanguage);
        QString told;
        QString pictureError;
        // Reads the UpDateWarning's label and answers NewHong; the picture is saved only in the
        // read-only row.
        ModalDriver notice(
            [&](QWidget *modal) {
                if (!modal->inherits("UpDateWarning"))
                    return false;
                told = child<QLabel>(modal, QStringLiteral("label"))->text();
                // Drawn while the disk is not "full": the picture is a file too.
                if (!fullDisk)
                    pictureError = saveScreen(modal, QStringLiteral("dialogchange-not-stored"));
                return true;
            },
            QStringLiteral("NewHong"));
        {
            // An empty path stands for the full disk, the user folder for the read-only row; the
            // inner block limits the refusal to the choice made in it.
            RefusedWrites refused(fullDisk ? QString() : UserDir::path());
            QVERIFY2(refused.failure().isEmpty(), qPrintable(refused.failure()));
            combo->setCurrentIndex(0);
            emit combo->activated(0);
        }
        QVERIFY2(notice.fired(), qPrintable(notice.failure()));
        // The notice speaks language 1, the one still in force.
        QCOMPARE(told, DialogChangeTexts.text(1, 9, "?"));
        QVERIFY2(pictureError.isEmpty(), qPrintable(pictureError));
        QCOMPARE(StoredLanguage(), 1);
        QCOMPARE(combo->currentIndex(), 1);
        QCOMPARE(state().CurrentLanguage.load(), 1);
        // No SigAllLanguage was sent, so no page relabels itself.
        QCOMPARE(announced.size(), 0);
        QCOMPARE(label3->text(), DialogChangeTexts.text(1, 1, "?"));
    }

    // Stored values outside the program's languages, negative, too large or not a number.
    void aLanguageTheProgramDoesNotHaveCountsAsEnglish_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("-1") << "-1";
        QTest::newRow("2") << "2";
        QTest::newRow("5") << "5";
        QTest::newRow("abc") << "abc";
    }
    void aLanguageTheProgramDoesNotHaveCountsAsEnglish()
    {
        QFETCH(QString, stored);
        // Written straight into the settings store, so no check on the value applies.
        QVERIFY(SettingsStore::instance()->setValue(QStringLiteral("Language"),
                                                    QStringLiteral("Language"), stored));
        HomeBench bench(OneReceiverSet);
        DialogMain window;
        window.show();
        QVERIFY(waitForTiles(window.homePage(), 1));

        // Every such value makes the window run in language 0, which the box, the label and the
        // tray menu all follow.
        QCOMPARE(state().CurrentLanguage.load(), 0);
        auto *combo = child<MyConmboBox>(window.homePage(), QStringLiteral("comboBox"));
        QCOMPARE(combo->currentIndex(), 0);
        QCOMPARE(combo->currentText(), QStringLiteral("English"));
        const QString english = DialogChangeTexts.text(0, 1, QString());
        QVERIFY(!english.isEmpty());
        QCOMPARE(child<QLabel>(window.homePage(), QStringLiteral("label_3"))->text(), english);
        emit PostMsg::GetInstance()->SigChangeSize(2);
        QCOMPARE(window.trayMenu()->actions().size(), 3);
        QCOMPARE(window.trayMenu()->actions().at(0)->text(), DialogMainTexts.text(0, 0, "?"));
        // The third tray action reads text 1 of language 0, the first text 0.
        QCOMPARE(window.trayMenu()->actions().at(2)->text(), DialogMainTexts.text(0, 1, "?"));
    }

    // The window need not be shown: each click of "NoApear" writes IsShow in the FindNew group,
    // "1" when ticked and "0" when cleared.
    void doNotShowAgainIsStored()
    {
        HomeBench bench(OneReceiverSet);
        DialogMain window;
        auto *box = child<QCheckBox>(window.homePage(), QStringLiteral("NoApear"));
        box->click();
        QCOMPARE(
            SettingsStore::instance()->value(QStringLiteral("FindNew"), QStringLiteral("IsShow")),
            QStringLiteral("1"));
        box->click();
        QCOMPARE(
            SettingsStore::instance()->value(QStringLiteral("FindNew"), QStringLiteral("IsShow")),
            QStringLiteral("0"));
    }

    void enterOpensTheRepairDialogWhileAnUpdateIsUnfinished()
    {
        // The record is set before the window is built, so the home page starts with its Repair
        // button and repair hint.
        RegistryValues::SetUpdateFailInfo(QStringLiteral("211,1,2,3"));
        HomeBench bench(OneReceiverSet);
        DialogMain window;
        window.move(100, 50);
        window.show();
        QVERIFY(waitForTiles(window.homePage(), 1));
        auto *repairButton = child<QPushButton>(window.homePage(), QStringLiteral("Repair"));
        QVERIFY(repairButton->isVisible());
        QCOMPARE(child<QLabel>(window.homePage(), QStringLiteral("label_2"))->text(),
                 window.homePage()->RepairHintText);

        // Return opens the shared UpDateRepair dialog, read back through state().UpdateDialog.
        QTest::keyClick(&window, Qt::Key_Return);
        UpDateRepair *dialog = state().UpdateDialog;
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QVERIFY(dialog->isModal());
        // The 460 x 289 dialog centred over the home page of the window at (100, 50).
        QCOMPARE(dialog->size(), QSize(460, 289));
        // Halving the spare space and rounding down: 100 + (1020 − 460) / 2 = 380 and 50 + (700 −
        // 289) / 2 = 255.
        QCOMPARE(dialog->pos(), QPoint(380, 255));
        // Hidden so the check after the next Return shows that the key did not open it again.
        dialog->hide();

        // A repair that succeeded hides the button: Enter does nothing any more.
        emit PostMsg::GetInstance()->SigUpDateButton(true);
        QVERIFY(!repairButton->isVisible());
        QTest::keyClick(&window, Qt::Key_Return);
        QVERIFY(!dialog->isVisible());
        // Removed here as well as in init, so the record does not outlive this test.
        RegistryValues::RemoveUpdateFailInfo();
    }
};

ZR35_TEST_MAIN(TestHomePageControls)
#include "tst_homepagecontrols.moc"
