#include "tests/shell/devicepagetest.h"

#include "core/devicecache.h"
#include "core/devicestate.h"
#include "core/languagetables.h"
#include "core/postmsg.h"
#include "platform/devicelib/simulationcontrol.h"
#include "shell/dialog.h"
#include "shell/dialogchange.h"
#include "shell/dialogmain.h"
#include "shell/dialogs/updataparam.h"
#include "tests/shell/homebench.h"
#include "tests/support/child.h"
#include "tests/support/modaldriver.h"
#include "tests/support/readonlyfolder.h"
#include "tests/support/records.h"
#include "tests/support/screens.h"
#include "tests/support/testmain.h"
#include "tests/support/waitlimit.h"
#include "tests/support/warningsseen.h"
#include "tests/support/workerthread.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <atomic>
#include <csignal>
#include <utility>

using namespace DevicePage;

namespace {

constexpr auto &state = State;

QList<QToolButton *> tabs(const QWidget *page)
{
    return {child<QToolButton>(page, "ButtonMain"), child<QToolButton>(page, "SensorButton"),
            child<QToolButton>(page, "MacroButton"), child<QToolButton>(page, "FormSetting"),
            child<QToolButton>(page, "LightsButton")};
}

// Until the macro page lists the macro folder, a test puts a macro into the list itself; recording
// needs one selected.
void startRecording(const QWidget *page)
{
    auto *macros = child<QListWidget>(page, "listWidgetHong");
    macros->addItem(QStringLiteral("Recorded"));
    macros->setCurrentRow(macros->count() - 1);
    child<QAbstractButton>(page, "StartRecord")->click();
}

int devicePageIndex(const QWidget *page)
{
    return child<QStackedWidget>(page, "stackedWidgetDialog")->currentIndex();
}

QByteArray cachedBytes(const QString &name)
{
    FlashDataMap record;
    return LoadDeviceCache(name, &record) ? recordBytes(record) : QByteArray();
}

// Records the keys that the device page passes on to its parent.
class KeySink : public QWidget
{
public:
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent *event) override { keys << event->key(); }
};

// The please-wait's own delays as the user meets them, while this lives: its wait for the pages
// then lasts seconds. Shortened again after, as the test program has them.
class FullParameterDelays
{
public:
    FullParameterDelays() { UpDataParam::SetDelayScaleForTests(1.0); }
    ~FullParameterDelays() { shortenFixedDelays(); }
};

} // namespace

class TestDevicePage : public DevicePageTest
{
    Q_OBJECT
private slots:
    // Must run before any other test builds a page.
    void crashHandlerComesWithThePage()
    {
        struct sigaction before
        {
        };
        QCOMPARE(sigaction(SIGSEGV, nullptr, &before), 0);
        HomeBench bench(OneReceiverSet);
        Dialog page;
        struct sigaction after
        {
        };
        QCOMPARE(sigaction(SIGSEGV, nullptr, &after), 0);
        QVERIFY(after.sa_flags & SA_SIGINFO);
        QVERIFY(after.sa_sigaction != before.sa_sigaction);
    }

    void recordingLocksTheTabs_data()
    {
        QTest::addColumn<QList<int>>("values");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("recording") << QList<int>{0} << false;
        QTest::newRow("recording ended") << QList<int>{0, 1} << true;
        QTest::newRow("other value") << QList<int>{0, 2} << false;
    }
    void recordingLocksTheTabs()
    {
        QFETCH(QList<int>, values);
        QFETCH(bool, enabled);
        HomeBench bench(OneReceiverSet);
        Dialog page;
        for (int value : values)
            emit PostMsg::GetInstance()->SigStartRecord(value);
        for (QToolButton *tab : tabs(&page))
            QCOMPARE(tab->isEnabled(), enabled);
        for (const char *name : {"UpArrow", "MinButton", "CloseButton"})
            QVERIFY(child<QToolButton>(&page, name)->isEnabled());
    }

    void macroPageRecordingLocksTheTabs()
    {
        HomeBench bench(OneReceiverSet);
        Dialog page;
        child<QToolButton>(&page, "MacroButton")->click();
        startRecording(&page);
        QVERIFY(!child<QToolButton>(&page, "ButtonMain")->isEnabled());
        child<QAbstractButton>(&page, "StopRecord")->click();
        QVERIFY(child<QToolButton>(&page, "ButtonMain")->isEnabled());
    }

    void tabsShowTheirPages()
    {
        HomeBench bench(OneReceiverSet);
        Dialog page;
        page.show();
        QSignalSpy macroList(PostMsg::GetInstance(), &PostMsg::SigAddMacroButton);
        QCOMPARE(devicePageIndex(&page), 0);
        child<QToolButton>(&page, "SensorButton")->click();
        QCOMPARE(devicePageIndex(&page), 1);
        child<QToolButton>(&page, "MacroButton")->click();
        QCOMPARE(devicePageIndex(&page), 2);
        child<QToolButton>(&page, "FormSetting")->click();
        QCOMPARE(devicePageIndex(&page), 3);
        QVERIFY(!child<QToolButton>(&page, "ButtonMain")->isChecked());
        child<QToolButton>(&page, "ButtonMain")->click();
        QCOMPARE(devicePageIndex(&page), 0);
        // The macro list is rebuilt on every click, also on the page already shown.
        child<QToolButton>(&page, "ButtonMain")->click();
        QCOMPARE(macroList.size(), 2);
        emit PostMsg::GetInstance()->SigStartRecord(0);
        emit PostMsg::GetInstance()->SigStartRecord(1);
        QVERIFY(!child<QToolButton>(&page, "LightsButton")->isVisible());
        QVERIFY(!child<QToolButton>(&page, "SetButton")->isVisible());
    }

    void escapeAndF12StayOnThePage()
    {
        HomeBench bench(OneReceiverSet);
        KeySink sink;
        auto *page = new Dialog(&sink);
        for (int key : {Qt::Key_Escape, Qt::Key_F12, Qt::Key_A})
            QTest::keyClick(page, Qt::Key(key));
        QCOMPARE(sink.keys, QList<int>{Qt::Key_A});
    }

    void waitModeStaysOnceAsked()
    {
        HomeBench bench(OneReceiverSet);
        Dialog page;
        state().OnDevicePage = 1;
        state().SensorUiUpdated = 1;
        state().ButtonUiUpdated = 1;
        // Without the wait mode the next run would show the cache and the offline notice.
        state().OnlineAtLastRead = 0;
        QSignalSpy offline(PostMsg::GetInstance(), &PostMsg::SigMouseOffLineo);
        QSignalSpy runs(page.parameterDialog(), &QDialog::finished);
        for (int mode : {1, 0}) {
            // The device service pass asks from its own thread.
            const int before = runs.size();
            QVERIFY(
                runOnWorkerThread([mode] { emit PostMsg::GetInstance()->SigUpDataParam(mode); }));
            QTRY_COMPARE_EXPECTED(runs.size(), before + 1);
        }
        QCOMPARE(page.parameterDialog()->WaitMode, quint8(1));
        QCOMPARE(offline.size(), 0);
    }

    // The pass announced an update, then the user went home before the call arrived: the
    // please-wait notice does not open over the home page.
    void lateUpdateRequestOnTheHomePageOpensNothing()
    {
        HomeBench bench(OneReceiverSet);
        Dialog page;
        state().OnDevicePage = 0;
        QSignalSpy runs(page.parameterDialog(), &QDialog::finished);
        bool fenced = false;
        QObject context;
        connect(PostMsg::GetInstance(), &PostMsg::SigCloseOffOnline, &context,
                [&fenced] { fenced = true; });
        QVERIFY(runOnWorkerThread([] {
            emit PostMsg::GetInstance()->SigUpDataParam(0);
            // Queued after it: once this has arrived, so has the request.
            emit PostMsg::GetInstance()->SigCloseOffOnline();
        }));
        QTRY_VERIFY_EXPECTED(fenced);
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(runs.size(), 0);
    }

    void refreshTimeOutShowsTheTimeOutNotice()
    {
        HomeBench bench(OneReceiverSet);
        DialogMain window;
        state().OnDevicePage = 1;
        state().OnlineAtLastRead = 1;
        state().SensorUiUpdated = 0;
        state().ButtonUiUpdated = 0;
        QString shown;
        ModalDriver notice(ModalDriver::keepingText(QStringLiteral("MouseOffLine"), &shown),
                           QStringLiteral("NewHong"));
        QVERIFY(runOnWorkerThread([] { emit PostMsg::GetInstance()->SigUpDataParam(0); }));
        QTRY_VERIFY_EXPECTED(notice.fired());
        QCOMPARE(shown, MouseOffLineTexts.text(0, 1, QStringLiteral("no time-out text")));
    }

    // The mouse refuses writes. While the refresh that its first refusal asked for is under way,
    // the page writes again and the mouse refuses that too; the mouse still answers, so the device
    // service asks for a refresh again. That one joins the refresh under way: the first read after
    // the refusal goes unanswered, so the refresh under way completes only with the record the
    // second read brings, once, and the toolkit has nothing to say.
    void refreshAskedWhileOneRunsJoinsIt()
    {
        HomeBench bench(OneReceiverSet);
        QVERIFY(bench.ok());
        const QString folder = SimulationControl::stateFolder();
        DialogMain window;
        Dialog *page = openDevicePageSettled(window);
        QVERIFY(page);
        child<QToolButton>(page, "SensorButton")->click();
        // Seconds of waiting for the pages: the second request comes long before it would end.
        const FullParameterDelays fullDelays;
        const WarningsSeen overItself(QStringLiteral("QDialog::exec: Recursive call"));
        QSignalSpy runs(page->parameterDialog(), &QDialog::finished);
        QObject context;
        std::atomic<int> asked{0};
        connect(
            PostMsg::GetInstance(), &PostMsg::SigUpDataParam, &context, [&asked] { ++asked; },
            Qt::DirectConnection);
        int works = 0;
        connect(PostMsg::GetInstance(), &PostMsg::SigSetver, &context, [&works](int kind) {
            if (kind == 4)
                ++works;
        });
        QVERIFY(QDir().mkpath(folder));
        SimulationControl::setNoAnswer(QStringLiteral("UsbServer_ReadAllFlashData"), 1);
        const ReadOnlyFolder readOnly(folder);
        QVERIFY2(readOnly.failure().isEmpty(), qPrintable(readOnly.failure()));
        ModalDriver notice(ModalDriver::named(QStringLiteral("MouseOffLine")),
                           QStringLiteral("NewHong"));
        // The page's own write, while the please-wait holds the user's input.
        bool wroteAgain = false;
        QTimer whileItRuns;
        connect(&whileItRuns, &QTimer::timeout, &context, [&] {
            if (wroteAgain || !page->parameterDialog()->isVisible())
                return;
            wroteAgain = true;
            child<QToolButton>(page, "Button1000HZ")->click();
        });
        whileItRuns.start(10);
        child<QToolButton>(page, "Button500HZ")->click();
        QVERIFY2(notice.fired(), qPrintable(notice.failure()));
        // The refresh may have opened over the offline notice, and then ended before the notice
        // did.
        QTRY_VERIFY2_EXPECTED(wroteAgain, "no refresh after the refused write");
        QTRY_VERIFY2_EXPECTED(runs.size() == 1 && !page->parameterDialog()->isVisible(),
                              qPrintable(QStringLiteral("%1 runs ended").arg(runs.size())));
        QVERIFY2(overItself.seen().isEmpty(),
                 qPrintable(overItself.seen().join(QLatin1Char('\n'))));
        QCOMPARE(asked.load(), 2);
        QCOMPARE(works, 1);
    }

    // The refresh gave up: its time-out notice shows while the please-wait's run ends. A refresh
    // asked for then joins that run: the please-wait does not run inside it, nor work again.
    void refreshAskedWhileItsTimeOutShowsJoinsIt()
    {
        HomeBench bench(OneReceiverSet);
        DialogMain window;
        Dialog *page = window.devicePage();
        state().OnDevicePage = 1;
        state().OnlineAtLastRead = 1;
        state().SensorUiUpdated = 0;
        state().ButtonUiUpdated = 0;
        const WarningsSeen overItself(QStringLiteral("QDialog::exec: Recursive call"));
        QSignalSpy runs(page->parameterDialog(), &QDialog::finished);
        QObject context;
        // Connected after the page: a request counted has reached the page.
        int asked = 0;
        connect(PostMsg::GetInstance(), &PostMsg::SigUpDataParam, &context, [&asked] { ++asked; });
        int works = 0;
        connect(PostMsg::GetInstance(), &PostMsg::SigSetver, &context, [&works](int kind) {
            if (kind == 4)
                ++works;
        });
        bool askedAgain = false;
        ModalDriver timeOut(
            [&](QWidget *modal) {
                if (!modal->inherits("MouseOffLine"))
                    return false;
                if (!std::exchange(askedAgain, true)) {
                    // As the device service's pass asks, from its own thread.
                    QThread *pass =
                        QThread::create([] { emit PostMsg::GetInstance()->SigUpDataParam(0); });
                    connect(pass, &QThread::finished, pass, &QObject::deleteLater);
                    pass->start();
                }
                if (asked < 2)
                    return false;
                // The pages have the device's record by now: a refresh run again would not
                // give up a second time.
                state().SensorUiUpdated = 1;
                state().ButtonUiUpdated = 1;
                return true;
            },
            QStringLiteral("NewHong"));
        QVERIFY(runOnWorkerThread([] { emit PostMsg::GetInstance()->SigUpDataParam(0); }));
        QTRY_VERIFY2_EXPECTED(timeOut.fired(), qPrintable(timeOut.failure()));
        QTRY_VERIFY2_EXPECTED(runs.size() == 1 && !page->parameterDialog()->isVisible(),
                              qPrintable(QStringLiteral("%1 runs ended").arg(runs.size())));
        QVERIFY2(overItself.seen().isEmpty(),
                 qPrintable(overItself.seen().join(QLatin1Char('\n'))));
        QCOMPARE(asked, 2);
        QCOMPARE(works, 1);
    }

    // Opened from its tile, the page shows the virtual mouse's battery; back returns home,
    // caches the record and stops the device's server, also when the mouse has gone to sleep.
    void openFromTileThenBack_data()
    {
        QTest::addColumn<bool>("asleepAtBack");
        QTest::newRow("mouse awake") << false;
        QTest::newRow("mouse asleep") << true;
    }
    void openFromTileThenBack()
    {
        QFETCH(bool, asleepAtBack);
        HomeBench bench(OneReceiverSet);
        DialogMain window;
        QSignalSpy offline(PostMsg::GetInstance(), &PostMsg::SigMouseOffLineo);
        Dialog *page = openDevicePageSettled(window);
        QVERIFY(page);
        QCOMPARE(child<QProgressBar>(page, "progressBar")->value(), 80);
        // Both pages took the device's record in time: no offline or time-out notice.
        QCOMPARE(offline.size(), 0);
        QCOMPARE(state().OnlineCacheName.get(), CacheName);

        if (asleepAtBack)
            QVERIFY(SimulationControl::setOnline(QStringLiteral("M"), false));
        // Left in the middle of a macro recording, which locks the tabs but not the way back.
        child<QToolButton>(page, "MacroButton")->click();
        startRecording(page);
        // The page's first read already cached the record; only the way back may write it now.
        QFile::remove(DeviceCachePath(CacheName));
        SimulationControl::clearLog();
        child<QToolButton>(page, "UpArrow")->click();

        QCOMPARE(currentPage(window), 0);
        QCOMPARE(devicePageIndex(page), 0);
        QVERIFY(child<QToolButton>(page, "ButtonMain")->isChecked());
        for (QToolButton *tab : tabs(page))
            QVERIFY(tab->isEnabled());
        QCOMPARE(state().MacroRecording.load(), quint8(0));
        COMPARE_RECORDS(cachedBytes(CacheName), recordBytes(state().CurrentFlashData.get()));
        QCOMPARE(SimulationControl::driverStatus(), 0);
        QVERIFY(!SimulationControl::calls(QStringLiteral("UsbServer_Exit")).isEmpty());
    }

    // Closing the pairing dialog reads the device again, and the receiver's LED section waits for
    // the receiver's report meanwhile: the settings page stays where the user scrolled it.
    void settingsPageKeepsItsPlaceAfterPairing()
    {
        HomeBench bench(OneReceiverSet);
        DialogMain window;
        Dialog *page = openDevicePageSettled(window);
        QVERIFY(page);
        child<QToolButton>(page, "FormSetting")->click();
        auto *settings = child<QScrollArea>(page, "scrollArea");
        auto *ledRadio = child<QCheckBox>(settings, "ReUntil");
        QTRY_VERIFY_EXPECTED(ledRadio->isVisible());
        QScrollBar *bar = settings->verticalScrollBar();
        // As the wheel or a drag of the bar does.
        bar->triggerAction(QAbstractSlider::SliderToMaximum);
        const int scrolled = bar->value();
        QVERIFY(scrolled > 100);

        ModalDriver driver(ModalDriver::named(QStringLiteral("Match")),
                           QStringLiteral("CloseButton"));
        SimulationControl::clearLog();
        child<QPushButton>(settings, "pushButton_2")->click();
        QVERIFY2(driver.fired(), qPrintable(driver.failure()));
        QVERIFY(followUpReadsHandled());
        QTRY_VERIFY_EXPECTED(ledRadio->isVisible());
        QCOMPARE(bar->value(), scrolled);
        ZR35_SAVE_SCREEN(&window, QStringLiteral("settings_page_after_pairing"));
    }

    void closeCachesAndStops()
    {
        HomeBench bench(OneReceiverSet);
        DialogMain window;
        Dialog *page = openDevicePageSettled(window);
        QVERIFY(page);
        QFile::remove(DeviceCachePath(CacheName));
        SimulationControl::clearLog();
        child<QToolButton>(page, "CloseButton")->click();

        COMPARE_RECORDS(cachedBytes(CacheName), recordBytes(state().CurrentFlashData.get()));
        QCOMPARE(SimulationControl::driverStatus(), 0);
        QVERIFY(!SimulationControl::calls(QStringLiteral("UsbServer_Exit")).isEmpty());
        QVERIFY(!window.isVisible());
    }
};

ZR35_TEST_MAIN(TestDevicePage)
#include "tst_devicepage.moc"
