#include "tests/shell/leavingdevicepage.h"

#include "core/devicelink.h"
#include "core/devicestate.h"
#include "core/postmsg.h"
#include "core/settingsfile.h"
#include "core/startup.h"
#include "macro/keyboardhook.h"
#include "macro/macro.h"
#include "platform/appdir.h"
#include "platform/desktop/filedialogs.h"
#include "platform/devicelib/simulationcontrol.h"
#include "sensor/sensordpi.h"
#include "shell/dialog.h"
#include "shell/dialogmain.h"
#include "tests/shell/homebench.h"
#include "tests/shell/wayoff.h"
#include "tests/support/child.h"
#include "tests/support/modaldriver.h"
#include "tests/support/records.h"
#include "tests/support/testmain.h"
#include "tests/support/waitlimit.h"
#include "tests/support/workerthread.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>

using namespace LeavingDevicePage;

namespace {

constexpr auto &state = State;

// The colour dialog's button that starts a pick from the screen.
QAbstractButton *screenPickButton(const QColorDialog *dialog)
{
    const QString text = QCoreApplication::translate("QColorDialog", "&Pick Screen Color");
    for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// The rows of the button page shown selected, by the names of their selectors.
QStringList checkedRows(const QWidget *buttons)
{
    QStringList rows;
    for (const char *row : {"FireKey", "RightKey", "BackKey", "StartPause", "TopMusic", "BackMusic",
                            "Button7", "Button8", "Button9", "Button10", "Button11", "Button12"}) {
        if (child<QAbstractButton>(buttons, QLatin1String(row))->isChecked())
            rows << QLatin1String(row);
    }
    return rows;
}

QString widgetName(const QWidget *widget)
{
    if (!widget)
        return QStringLiteral("nothing");
    return QLatin1String(widget->metaObject()->className()) + QLatin1Char(' ') +
           widget->objectName();
}

} // namespace

// Whatever takes the program off the device page, what the page opened goes with it
// (leavingdevicepage.h).
class TestLeavingDevicePage : public LeavingTest
{
    Q_OBJECT

private slots:
    // A dialog the device page opened, open as the receiver is pulled out, goes with the page: its
    // caller sees it cancelled, nothing is written and nothing more is told.
    void whatThePageOpenedGoesWithIt_data()
    {
        QTest::addColumn<Opener>("opener");
        QTest::newRow("key combination")
            << Opener{QStringLiteral("GroupKey"), [](Dialog *page) {
                          button(buttonPage(page), "TopMusic")->click();
                          button(buttonPage(page), "DPI_8")->click();
                      }};
        // Opened from the page's dialog, over it: it goes with the page as the dialog does.
        QTest::newRow("key combination's notice of three keys at most")
            << Opener{QStringLiteral("GroupMaxThree"), [](Dialog *page) {
                          ModalDriver fourKeys(
                              [](QWidget *modal) {
                                  if (!ModalDriver::named(QStringLiteral("GroupKey"))(modal))
                                      return false;
                                  for (const char *box : {"Shift", "Ctrl", "Alt", "Win"})
                                      child<QCheckBox>(modal, QLatin1String(box))->setChecked(true);
                                  return true;
                              },
                              QStringLiteral("NewHong"));
                          button(buttonPage(page), "TopMusic")->click();
                          button(buttonPage(page), "DPI_8")->click();
                      }};
        QTest::newRow("rapid fire") << Opener{QStringLiteral("FireKey"), [](Dialog *page) {
                                                  button(buttonPage(page), "TopMusic")->click();
                                                  button(buttonPage(page), "DPI_6")->click();
                                              }};
        QTest::newRow("pairing") << Opener{QStringLiteral("Match"), [](Dialog *page) {
                                               button(page, "FormSetting")->click();
                                               button(page, "pushButton_2")->click();
                                           }};
        QTest::newRow("import file dialog")
            << Opener{QStringLiteral("QFileDialog"),
                      [](Dialog *page) { button(buttonPage(page), "ImportData")->click(); }};
        QTest::newRow("reset question") << Opener{QStringLiteral("ContainReset"), [](Dialog *page) {
                                                      button(buttonPage(page), "Reset")->click();
                                                  }};
        QTest::newRow("macro name")
            << Opener{QStringLiteral("QuestionDialog"), [](Dialog *page) {
                          button(page, "MacroButton")->click();
                          button(child<Macro>(page, QString()), "NewHong")->click();
                      }};
    }
    void whatThePageOpenedGoesWithIt()
    {
        QFETCH(Opener, opener);
        HomeBench bench(OneReceiverSet);
        DialogMain window;
        Dialog *page = openAndActivate(window);
        QVERIFY(page);
        QSignalSpy offline(PostMsg::GetInstance(), &PostMsg::SigMouseOffLineo);
        UnplugWatch watch(window, opener.dialog);
        opener.open(page);
        QVERIFY(watch.unplugged());
        QVERIFY(waitForHome(window));
        QVERIFY2(watch.failure().isEmpty(), qPrintable(watch.failure().join(QLatin1String("; "))));
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(offline.size(), 0);
        QVERIFY(SimulationControl::calls(QStringLiteral("ProtocolDataUpdate")).isEmpty());
        QVERIFY(!KeyboardHook(KeyboardHook::GroupKeyDialog).IsInstalled());
        QCOMPARE(state().ImportBusy.load(), quint8(0));
    }

    // The notice that the mouse does not answer is about the device the page shows, though the
    // main window opens it: open as the receiver is pulled out, it goes with the page.
    void offlineNoticeGoesWithThePage()
    {
        HomeBench bench(OneReceiverSet);
        DialogMain window;
        Dialog *page = openAndActivate(window);
        QVERIFY(page);
        QVERIFY(SimulationControl::setOnline(Mouse, false));
        UnplugWatch watch(window, QStringLiteral("MouseOffLine"));
        button(buttonPage(page), "ImportData")->click();
        QVERIFY(watch.unplugged());
        QVERIFY(waitForHome(window));
        QVERIFY2(watch.failure().isEmpty(), qPrintable(watch.failure().join(QLatin1String("; "))));
        QVERIFY(!QApplication::activeModalWidget());
    }

    // The colour dialog of a DPI level is shown without blocking: the page closes it all the same
    // as it goes, whether the receiver is pulled out or the back arrow pressed. A colour accepted
    // in it afterwards is nobody's: nothing is stored, shown, sent or told, on the home page or
    // with another device's page open by then.
    void colourDialogGoesWithThePage_data()
    {
        QTest::addColumn<bool>("unplug");
        QTest::addColumn<bool>("otherDeviceOpened");
        QTest::newRow("receiver pulled out, home page") << true << false;
        QTest::newRow("receiver pulled out, another device opened") << true << true;
        QTest::newRow("back arrow, home page") << false << false;
        QTest::newRow("back arrow, another device opened") << false << true;
    }
    void colourDialogGoesWithThePage()
    {
        QFETCH(bool, unplug);
        QFETCH(bool, otherDeviceOpened);
        HomeBench bench(OneReceiverSet + SecondReceiver);
        QVERIFY(bench.ok());
        DialogMain window;
        window.show();
        QVERIFY(waitForTiles(window.homePage(), 2));
        Dialog *page = openTileSettled(window, tileOf(Receiver));
        QVERIFY(page);
        button(page, "SensorButton")->click();
        button(dpiEditor(page), "BrightRedButtonA")->click();
        auto *colours = dpiEditor(page)->findChild<QColorDialog *>();
        QVERIFY(colours && colours->isVisible());

        QVERIFY(leave(window, unplug ? WayOff::ReceiverPulled : WayOff::BackArrow));
        QVERIFY(!colours->isVisible());
        const QString other = QStringLiteral("S");
        if (otherDeviceOpened) {
            QVERIFY(waitForTiles(window.homePage(), unplug ? 1 : 2));
            page = openTileSettled(window, tileOf(QStringLiteral("R2")));
            QVERIFY(page);
            QTest::mouseClick(button(page, "SensorButton"), Qt::LeftButton);
            QVERIFY(dpiEditor(page)->isVisible());
            QVERIFY(followUpReadsHandled());
        }
        const QStringList shown = shownColours(page);
        const QByteArray held = SimulationControl::storedRecord(other);
        SimulationControl::clearLog();
        QSignalSpy offline(PostMsg::GetInstance(), &PostMsg::SigMouseOffLineo);
        // Should the answer be taken, the notice it raises must not hold the test: short, as it is
        // not to come.
        ModalDriver notice(ModalDriver::named(QStringLiteral("MouseOffLine")),
                           QStringLiteral("CloseButton"), 1000);
        emit colours->colorSelected(QColor(1, 2, 3));

        QCOMPARE(shownColours(page), shown);
        QCOMPARE(offline.size(), 0);
        QVERIFY(SimulationControl::calls(QStringLiteral("ProtocolDataUpdate")).isEmpty());
        QCOMPARE(SimulationControl::storedRecord(other), held);
        QCOMPARE(currentPage(window), otherDeviceOpened ? 1 : 0);
    }

    // The page follows the mouse from its receiver to its cable while the colour dialog of a
    // level is open: it is the same mouse, and the colour accepted afterwards is its level's.
    void colourDialogFollowsTheMouseToItsCable()
    {
        HomeBench bench(OneReceiverSet);
        QVERIFY(bench.ok());
        DialogMain window;
        Dialog *page = openAndActivate(window);
        QVERIFY(page);
        button(page, "SensorButton")->click();
        button(dpiEditor(page), "BrightRedButtonA")->click();
        auto *colours = dpiEditor(page)->findChild<QColorDialog *>();
        QVERIFY(colours && colours->isVisible());
        const QString cable = QString::fromLatin1(SimulationControl::cablePath(Mouse));
        QVERIFY(SimulationControl::plugCable(Mouse, true));
        QTRY_VERIFY_EXPECTED(state().CurrentDeviceInfo.get().Path == cable &&
                             DeviceLink::RecordIsRead());
        QVERIFY(followUpReadsHandled());
        QCOMPARE(currentPage(window), 1);
        QVERIFY(colours->isVisible());

        colours->setCurrentColor(QColor(1, 2, 3));
        child<QDialogButtonBox>(colours, QString())->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(dpiEditor(page)->GetLevelColor(1), QStringLiteral("1,2,3"));
        const FlashDataMap held = mouseRecord(Mouse);
        const DpiStage &level = held.DpiStages[1];
        QCOMPARE(QColor(level.Red, level.Green, level.Blue), QColor(1, 2, 3));
    }

    // The user picks a colour from the screen in the colour dialog of a DPI level, the dialog
    // holding the mouse for it, when the receiver is pulled out: the pick ends with the page and
    // lets the mouse go, so that the user's next click reaches what it clicks. The dialog opened
    // again works as before.
    void screenPickEndsWithThePage()
    {
        HomeBench bench(OneReceiverSet);
        QVERIFY2(bench.ok(), "the simulated devices could not be set up");
        DialogMain window;
        Dialog *page = openAndActivate(window);
        QVERIFY2(page, "the device page did not open");
        button(page, "SensorButton")->click();
        button(dpiEditor(page), "BrightRedButtonA")->click();
        QPointer<QColorDialog> colours = dpiEditor(page)->findChild<QColorDialog *>();
        QVERIFY2(colours && colours->isVisible(), "the colour dialog did not open");
        QAbstractButton *pick = screenPickButton(colours);
        QVERIFY2(pick, "the colour dialog shows no screen pick");
        QTest::mouseClick(pick, Qt::LeftButton);
        QVERIFY2(QWidget::mouseGrabber() == colours,
                 qPrintable(QStringLiteral("the screen pick did not take the mouse; held by ") +
                            widgetName(QWidget::mouseGrabber())));

        QVERIFY2(runOnWorkerThread([] { SimulationControl::plugReceiver(Receiver, false); }),
                 "pulling the receiver out did not end");
        QVERIFY2(waitForHome(window), "the window did not go home as the receiver went");
        QVERIFY2(!colours || !colours->isVisible(),
                 "the colour dialog stayed open over the home page");
        QVERIFY2(!QWidget::mouseGrabber(),
                 qPrintable(widgetName(QWidget::mouseGrabber()) +
                            QStringLiteral(" still holds the mouse on the home page")));
        QVERIFY2(!QWidget::keyboardGrabber(),
                 qPrintable(widgetName(QWidget::keyboardGrabber()) +
                            QStringLiteral(" still holds the keyboard on the home page")));

        // The user's first click, on the tile of the receiver plugged in again, opens its page.
        QVERIFY2(SimulationControl::plugReceiver(Receiver, true),
                 "the receiver could not be plugged in again");
        QVERIFY2(waitForTiles(window.homePage(), 1), "the receiver plugged in again shows no tile");
        const QWidget *tile = tileButton(window.homePage(), 0);
        // The reads the page opened again asks, not those of its first opening.
        SimulationControl::clearLog();
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          tile->mapTo(&window, tile->rect().center()));
        QTRY_VERIFY2_EXPECTED(currentPage(window) == 1,
                              "the first click on the tile did not open the device page");
        QVERIFY2(!colours || !colours->isVisible(),
                 "the click on the tile showed the colour dialog");
        // Its own record, not the last opening's: a colour taken before the page has it would
        // not be written.
        page = devicePageSettled(window);
        QVERIFY2(page, "the device page opened again did not read the mouse");
        QVERIFY2(followUpReadsHandled(), "the device page opened again did not read the mouse");

        // The dialog opened again takes a colour with its OK, and offers the pick again.
        button(page, "SensorButton")->click();
        button(dpiEditor(page), "BrightRedButtonA")->click();
        colours = dpiEditor(page)->findChild<QColorDialog *>();
        QVERIFY2(colours && colours->isVisible(), "the colour dialog did not open again");
        pick = screenPickButton(colours);
        QVERIFY2(pick && pick->isEnabled(), "the colour dialog opened again offers no screen pick");
        QAbstractButton *ok =
            child<QDialogButtonBox>(colours, QString())->button(QDialogButtonBox::Ok);
        QVERIFY2(ok->isEnabled(), "the colour dialog opened again takes no colour");
        colours->setCurrentColor(QColor(1, 2, 3));
        QTest::mouseClick(ok, Qt::LeftButton);
        QCOMPARE(dpiEditor(page)->GetLevelColor(1), QStringLiteral("1,2,3"));
    }

    // The button chooser left open on a row: the device page opened again shows no chooser and
    // no row selected, and the user's click on the row opens it again.
    void chooserClosesWhenTheDeviceGoes()
    {
        HomeBench bench(OneReceiverSet);
        DialogMain window;
        Dialog *page = openAndActivate(window);
        QVERIFY2(page, "the device page did not open");
        QWidget *buttons = buttonPage(page);
        button(buttons, "Button12")->click();
        button(buttons, "DPI_12")->click();
        QCOMPARE(shownPart(buttons, "stackedWidget"), QStringLiteral("page_2"));
        QVERIFY2(shownPart(buttons, "stackedWidget_2") != QLatin1String("page_9"),
                 "the chooser shows no function for the row clicked");
        QVERIFY2(checkedRows(buttons) == QStringList{"Button12"},
                 qPrintable(QStringLiteral("the row clicked is not the one selected; selected: ") +
                            checkedRows(buttons).join(QLatin1String(", "))));
        QVERIFY(unplugReceiver(window));

        page = plugBackAndOpen(window);
        QVERIFY2(page, "the device page did not open again with the receiver plugged back");
        QCOMPARE(shownPart(buttons, "stackedWidget"), QStringLiteral("page"));
        QCOMPARE(shownPart(buttons, "stackedWidget_2"), QStringLiteral("page_9"));
        QVERIFY2(checkedRows(buttons).isEmpty(),
                 qPrintable(QStringLiteral("the page opened again shows rows selected: ") +
                            checkedRows(buttons).join(QLatin1String(", "))));
        QTest::mouseClick(button(buttons, "Button12"), Qt::LeftButton);
        QVERIFY2(checkedRows(buttons) == QStringList{"Button12"},
                 qPrintable(QStringLiteral("the user's click on the row of the page opened again "
                                           "did not select it; selected: ") +
                            checkedRows(buttons).join(QLatin1String(", "))));
        QCOMPARE(shownPart(buttons, "stackedWidget"), QStringLiteral("page_2"));
    }

    // The import's file is picked once the receiver is gone: nothing is imported, and no import
    // mark is left under the name of no mouse.
    void importPickedAfterTheUnplugLeavesNoMark()
    {
        HomeBench bench(OneReceiverSet);
        DialogMain window;
        Dialog *page = openAndActivate(window);
        QVERIFY(page);
        QVERIFY(bindKept(page));
        const QString path = bench.folder() + QStringLiteral("/settings.bin");
        QVERIFY(SettingsFile::Write(path, state().CurrentFlashData.get(),
                                    SettingsFile::CurrentModelSensor()));
        UnplugWatch watch(window, QString());
        bool home = false;
        FileDialogs::setHandler([&](const FileDialogs::Request &) {
            watch.unplug();
            home = waitForHome(window);
            return path;
        });
        button(buttonPage(page), "ImportData")->click();
        QVERIFY(watch.unplugged());
        QVERIFY(home);
        QVERIFY2(watch.failure().isEmpty(), qPrintable(watch.failure().join(QLatin1String("; "))));
        QCOMPARE(QDir(UserDir::filePath(QStringLiteral("MacroImport")))
                     .entryList(QDir::Files | QDir::NoDotAndDotDot),
                 QStringList());
        QVERIFY(SimulationControl::calls(QStringLiteral("ProtocolDataUpdate")).isEmpty());
        QCOMPARE(state().ImportBusy.load(), quint8(0));
    }
};

ZR35_TEST_MAIN(TestLeavingDevicePage)
#include "tst_leavingdevicepage.moc"
