#include "core/devicestate.h"
#include "core/postmsg.h"
#include "core/registryvalues.h"
#include "platform/devicelib/simulationcontrol.h"
#include "settings/updaterepair.h"
#include "shell/dialogmain.h"
#include "tests/linksupport/linkfixture.h"
#include "tests/shell/homebench.h"
#include "tests/shell/repairtest.h"
#include "tests/support/heldkey.h"
#include "tests/support/librarycallbacks.h"
#include "tests/support/stepscript.h"
#include "tests/support/testmain.h"
#include "tests/support/waitlimit.h"

#include <QApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QWindow>

using namespace Repair;

namespace {

// Where a key is held down.
enum class Held
{
    // Return where the home page offers a repair: it opens the repair dialog.
    ReturnOpensTheRepair,
    // The same, every event of the key handed to the main window, which the dialog blocks once it
    // shows: as the X server sends them when the keyboard moves to the dialog only later.
    ReturnOpensTheRepairQueued,
    // Return in the repair dialog, held through the repair it starts.
    ReturnThroughARepair,
    // Return in the question Space on the home page asks, held through the receiver's update.
    ReturnThroughAnUpdate,
    // Space where the home page asks whether to update the receiver.
    SpaceOpensTheQuestion,
    // Space where the home page tells that the mouse's firmware is to be updated.
    SpaceOpensTheNotice,
    // Return answering that notice.
    ReturnAnswersTheNotice
};

// A repeat rate of 25 a second held for half a second.
constexpr int Repeats = 12;

// What shows and what was started.
struct Outcome
{
    QString dialog;  // the class of the modal dialog that shows; empty: none
    QString phase;   // the firmware dialog's: ready, running, done, failed
    int images = 0;  // firmware images started
    int returns = 0; // Return presses the main window announced to its pages

    bool operator==(const Outcome &other) const
    {
        return dialog == other.dialog && phase == other.phase && images == other.images &&
               returns == other.returns;
    }
    QString told() const
    {
        const QString shown = dialog.isEmpty()  ? QStringLiteral("no dialog")
                              : phase.isEmpty() ? dialog
                                                : QStringLiteral("%1 (%2)").arg(dialog, phase);
        return QStringLiteral("%1, %2 firmware images started, Return announced %3 times")
            .arg(shown)
            .arg(images)
            .arg(returns);
    }
};

QString phaseOf(const UpDateRepair *dialog)
{
    const QString text = message(dialog);
    return text == dialog->ReadyText        ? QStringLiteral("ready")
           : text == dialog->RunningText    ? QStringLiteral("running")
           : text == dialog->RepairDoneText ? QStringLiteral("done")
           : text == dialog->RepairFailText ? QStringLiteral("failed")
                                            : text;
}

Outcome outcomeNow(const QSignalSpy &returns)
{
    Outcome now;
    if (const QWidget *modal = QApplication::activeModalWidget()) {
        now.dialog = QLatin1String(modal->metaObject()->className());
        if (const auto *firmware = qobject_cast<const UpDateRepair *>(modal))
            now.phase = phaseOf(firmware);
    }
    now.images = LinkFixture::calls(QStringLiteral("UsbUpgrade_Start"));
    now.returns = int(returns.size());
    return now;
}

// The firmware dialog that shows; null when another or none does.
UpDateRepair *firmwareDialog()
{
    return qobject_cast<UpDateRepair *>(QApplication::activeModalWidget());
}

// A firmware run's end shows.
bool runEnded()
{
    const UpDateRepair *dialog = firmwareDialog();
    const QString phase = dialog ? phaseOf(dialog) : QString();
    return phase == QLatin1String("done") || phase == QLatin1String("failed");
}

// The dialog of class `className` shows and has the keyboard.
std::function<bool()> hasTheKeyboard(const char *className)
{
    return [className] {
        const QWidget *modal = QApplication::activeModalWidget();
        return modal && modal->inherits(className) && modal->isActiveWindow();
    };
}

} // namespace

Q_DECLARE_METATYPE(Held)

// A key held down is one press in every window, however the X server's repeats of it come: marked
// as repeats by the toolkit, or as releases and presses of their own with the same time stamps.
// Neither the window its press opens nor the next window, once the first has gone, takes the
// repeats for presses of their own; nor does a dialog take those the toolkit hands to the window
// it blocks. Pressed anew afterwards, the key does what a press does.
class TestHeldKeys : public RepairTest
{
    Q_OBJECT

private slots:
    void heldKeyIsOnePress_data()
    {
        HeldKeyRows::add<Held>(
            "held", {{"Return opening the repair", Held::ReturnOpensTheRepair},
                     {"Return opening the repair, queued for the home page",
                      Held::ReturnOpensTheRepairQueued},
                     {"Return through the repair", Held::ReturnThroughARepair},
                     {"Return through the update the question starts", Held::ReturnThroughAnUpdate},
                     {"Space opening the update question", Held::SpaceOpensTheQuestion},
                     {"Space opening the firmware notice", Held::SpaceOpensTheNotice},
                     {"Return answering the firmware notice", Held::ReturnAnswersTheNotice}});
    }
    void heldKeyIsOnePress()
    {
        QFETCH(Held, held);
        QFETCH(HeldKey::Marks, marks);
        // A repair of the receiver the record names; otherwise Space on the home page asks to
        // update the receiver, or tells that the mouse's firmware is to be updated, as the stored
        // mouse version and the devices' versions have it against the shipped images.
        const bool repair = held == Held::ReturnOpensTheRepair ||
                            held == Held::ReturnOpensTheRepairQueued ||
                            held == Held::ReturnThroughARepair;
        const bool notice =
            held == Held::SpaceOpensTheNotice || held == Held::ReturnAnswersTheNotice;
        if (repair)
            RegistryValues::SetUpdateFailInfo(ReceiverRecord);
        HomeBench bench(repair   ? ReceiverFailed
                        : notice ? CurrentReceiver + Mouse
                                 : Receiver + CurrentMouse);
        QVERIFY(bench.ok());
        bench.useShippedFirmware();
        if (!repair)
            HomeBench::storeMouseVersion(notice ? QStringLiteral("v1.04")
                                                : QStringLiteral("v1.05"));
        SimulationControl::setUpgradeStepDelay(20);
        DialogMain window;
        window.show();
        QVERIFY2(waitForTiles(window.homePage(), 1), "the device got no tile");
        window.activateWindow();
        QVERIFY2(QTest::qWaitForWindowActive(&window, WaitLimit::ExpectedMs),
                 "the main window did not get the keyboard");
        QSignalSpy returns(hub(), &PostMsg::SigEnterKey);
        SimulationControl::clearLog();

        const int key = held == Held::SpaceOpensTheQuestion || held == Held::SpaceOpensTheNotice
                            ? Qt::Key_Space
                            : Qt::Key_Return;
        HeldKey keyHeld(key, Repeats, marks);
        HeldKey again(key, 0, marks);
        // Once the window that had the keyboard has gone, the key goes to the main window under
        // the pointer.
        keyHeld.setPointerWindow(window.windowHandle());
        again.setPointerWindow(window.windowHandle());
        // The press of Space that shows the question or the notice Return answers.
        HeldKey asking(Qt::Key_Space, 0, marks);
        // What shows once the held key is let go.
        Outcome seen;
        bool letGo = false;
        StepScript script;
        const auto thenAgain = [&](const QString &what, std::function<bool()> done) {
            script.then(
                "the held key let go", [&] { return keyHeld.released(); },
                [&] {
                    seen = outcomeNow(returns);
                    letGo = true;
                    again.press();
                });
            script.then("pressed anew, " + what,
                        [&again, done] { return again.released() && done(); });
        };
        const auto noDialog = [] { return !QApplication::activeModalWidget(); };
        Outcome expected;
        switch (held) {
        case Held::ReturnOpensTheRepair:
        case Held::ReturnOpensTheRepairQueued:
            // Open as a click on Repair opens it.
            expected = {QStringLiteral("UpDateRepair"), QStringLiteral("ready"), 0, 1};
            thenAgain(QStringLiteral("the repair under way"),
                      [] { return LinkFixture::calls(QStringLiteral("UsbUpgrade_Start")) > 0; });
            script.then("the repair's end", runEnded,
                        [] { button(firmwareDialog(), "NewHong_2")->click(); });
            if (held == Held::ReturnOpensTheRepairQueued)
                keyHeld.pressIn(window.windowHandle());
            else
                keyHeld.press();
            break;
        case Held::ReturnThroughARepair:
            // The receiver and then the mouse written, the end shown.
            expected = {QStringLiteral("UpDateRepair"), QStringLiteral("done"), 2, 0};
            QVERIFY2(openRepair(window), "the repair dialog did not open");
            QVERIFY2(QTest::qWaitForWindowActive(firmwareDialog(), WaitLimit::ExpectedMs),
                     "the repair dialog did not get the keyboard");
            thenAgain(QStringLiteral("the dialog closed"), noDialog);
            keyHeld.holdUntil(runEnded);
            keyHeld.press();
            break;
        case Held::ReturnThroughAnUpdate:
            // The question answered, the receiver written, the end shown.
            expected = {QStringLiteral("UpDateRepair"), QStringLiteral("done"), 1, 0};
            script.then("the question, with the keyboard", hasTheKeyboard("ContainReset"), [&] {
                keyHeld.holdUntil(runEnded);
                keyHeld.press();
            });
            thenAgain(QStringLiteral("the dialog closed"), noDialog);
            asking.press();
            break;
        case Held::ReturnAnswersTheNotice:
            // The notice answered, and nothing more: no Return for the home page.
            expected = {};
            script.then("the notice, with the keyboard", hasTheKeyboard("UpDateWarning"),
                        [&] { keyHeld.press(); });
            thenAgain(QStringLiteral("Return announced"),
                      [&returns] { return returns.size() == 1; });
            asking.press();
            break;
        case Held::SpaceOpensTheQuestion:
        case Held::SpaceOpensTheNotice:
            // Open, unanswered.
            expected = {QLatin1String(notice ? "UpDateWarning" : "ContainReset"), {}, 0, 0};
            thenAgain(QStringLiteral("the dialog answered"), noDialog);
            keyHeld.press();
            break;
        }
        const bool finished = script.finish();
        QVERIFY2(waitForUpgradeEnds(), "a firmware transfer did not end");
        // What the held key did first: it tells why a step after it may not have come.
        QVERIFY2(!letGo || seen == expected,
                 qPrintable(QStringLiteral("held for %1 repeats: %2; expected %3. The key "
                                           "reached %4, and %5 of its events no window")
                                .arg(Repeats)
                                .arg(seen.told(), expected.told(),
                                     keyHeld.reached().join(QStringLiteral(", ")))
                                .arg(keyHeld.lost())));
        QVERIFY2(finished, qPrintable(script.failure()));
    }
};

ZR35_TEST_MAIN(TestHeldKeys)
#include "tst_heldkeys.moc"
