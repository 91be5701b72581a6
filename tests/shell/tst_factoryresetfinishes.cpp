#include "tests/shell/factoryreset.h"

#include "core/devicestate.h"
#include "core/postmsg.h"
#include "platform/devicelib/simulationcontrol.h"
#include "shell/dialog.h"
#include "shell/dialogmain.h"
#include "shell/dialogs/updataparam.h"
#include "tests/shell/homebench.h"
#include "tests/support/modaldriver.h"
#include "tests/support/modalsweeper.h"
#include "tests/support/records.h"
#include "tests/support/screens.h"
#include "tests/support/testmain.h"
#include "tests/support/waitlimit.h"

#include <QSignalSpy>

using namespace FactoryReset;

namespace {

constexpr auto &state = State;

} // namespace

// The factory reset of the button page (factoryreset.h) that the mouse does not finish: the next
// record the mouse sends finishes it.
class TestFactoryResetFinishes : public ResetTest
{
    Q_OBJECT

private slots:
    // The user closes the offline notice and stays on the page; or, the mouse asleep, it wakes
    // while the notice shows, which then goes by itself.
    void unfinishedResetFinishesWhenTheMouseAnswers_data() { faults(WakingUnderTheNotice); }
    void unfinishedResetFinishesWhenTheMouseAnswers()
    {
        QFETCH(QString, fault);
        QFETCH(bool, wakesUnderTheNotice);
        HomeBench bench(TwoReceiversSet);
        QVERIFY(bench.ok());
        const FlashDataMap first = storeKeysAndMacros(QStringLiteral("R1"), FirstMouse, 10, 0, 5);
        QVERIFY(everySlotUsed(first));
        DialogMain window;
        QSignalSpy offline(PostMsg::GetInstance(), &PostMsg::SigMouseOffLineo);
        // A notice past the reset's one is closed, so that the row fails on it instead of
        // waiting in it.
        const ModalSweeper again(ModalDriver::named(QStringLiteral("MouseOffLine")), 1);
        const QString wentOtherwise = resetFirstMouseWithoutItsRecord(
            window, fault,
            wakesUnderTheNotice ? AtTheNotice::MouseWakes : AtTheNotice::UserClosesIt);
        QVERIFY2(again.swept().isEmpty(), qPrintable(again.sweptText()));
        QVERIFY2(wentOtherwise.isEmpty(), qPrintable(wentOtherwise));

        // The user stays on the page. Once the mouse answers (woken, or still awake) the online
        // check reads it again, and that record finishes the reset.
        if (!wakesUnderTheNotice)
            SimulationControl::clearLog();
        if (fault == Asleep && !wakesUnderTheNotice)
            QVERIFY(SimulationControl::setOnline(FirstMouse, true));
        // The first model keeps slot 5 (its key-sequence default, which the mouse has restored).
        QTRY_VERIFY_EXPECTED(resetKeptOnly(mouseRecord(FirstMouse), 5));
        QVERIFY(followUpReadsHandled());
        Dialog *page = window.devicePage();
        QTRY_VERIFY_EXPECTED(!page->parameterDialog()->isVisible());
        COMPARE_RECORDS(state().CurrentFlashData.get(), mouseRecord(FirstMouse));
        // The receiver settings the reset has just set are not read back. Asleep just after the
        // clear, the mouse has a notice over the reset's wait, which asks for a read of its own
        // once the mouse answers: coming second, that one reads the receiver as any read does.
        if (fault == AsleepAfterTheClear || fault == ReadAgainAsTheDefaultsShow)
            QCOMPARE(receiverReadsBeforeTheWriteBack(), QStringList());
        else
            QCOMPARE(receiverReadPaths(), QStringList());
        QCOMPARE(state().ResetClearPending.load(), quint64(0));
        QCOMPARE(state().ResetSkipReceiverRead.load(), quint64(0));
        QCOMPARE(currentPage(window), 1);
        QTRY_COMPARE_EXPECTED(batteryText(page), QStringLiteral("80%"));
        // The rows show the factory functions the mouse holds now, none of its macros.
        QCOMPARE(rowsReadingAMacro(page), QStringList());
        // One notice in all: the refill that finishes the reset has nothing to tell.
        QVERIFY2(again.swept().isEmpty(), qPrintable(again.sweptText()));
        QCOMPARE(offline.size(), 1);
        ZR35_SAVE_SCREEN(&window, QStringLiteral("device_page_reset_finished_") +
                                      QString::fromLatin1(QTest::currentDataTag())
                                          .replace(QLatin1Char(' '), QLatin1Char('_')));
        // The receiver keeps the model's long-range default that the reset gave it.
        QCOMPARE(receiverLongRange(QStringLiteral("R1")), 1);
    }
};

ZR35_TEST_MAIN(TestFactoryResetFinishes)
#include "tst_factoryresetfinishes.moc"
