#include "core/devicecache.h"
#include "core/devicestate.h"
#include "core/postmsg.h"
#include "core/settingsfile.h"
#include "core/startup.h"
#include "core/worker.h"
#include "macro/macrosync.h"
#include "macro/model/macroname.h"
#include "platform/desktop/filedialogs.h"
#include "platform/devicelib/simulationcontrol.h"
#include "shell/dialog.h"
#include "shell/dialogmain.h"
#include "shell/dialogs/updataparam.h"
#include "tests/shell/homebench.h"
#include "tests/shell/keptmacro.h"
#include "tests/shell/queuedwork.h"
#include "tests/shell/wayoff.h"
#include "tests/support/child.h"
#include "tests/support/modaldriver.h"
#include "tests/support/modalsweeper.h"
#include "tests/support/records.h"
#include "tests/support/refusedwrites.h"
#include "tests/support/testmain.h"
#include "tests/support/waitlimit.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>

using namespace QueuedWork;

namespace {

const QString Mouse = QStringLiteral("M");

// The ways the program is closed from the device page.
void addClosingRows()
{
    QTest::addColumn<WayOff>("way");
    QTest::newRow("signal") << WayOff::Signal;
    QTest::newRow("close button") << WayOff::CloseButton;
}

// Calls `action` once, from the event loop, once a dialog that `dialog` matches has shown.
class OnceShown : public QObject
{
public:
    OnceShown(ModalDriver::Match dialog, std::function<void(QDialog *)> action)
        : m_match(std::move(dialog)), m_action(std::move(action))
    {
        qApp->installEventFilter(this);
    }
    bool fired() const { return m_fired; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *dialog = qobject_cast<QDialog *>(watched);
        if (m_fired || event->type() != QEvent::Show || !dialog || !dialog->isWindow() ||
            !m_match(dialog))
            return false;
        m_fired = true;
        // Once the dialog's own run has begun, not inside its showing.
        QTimer::singleShot(0, this, [this, dialog] { m_action(dialog); });
        return false;
    }

private:
    ModalDriver::Match m_match;
    std::function<void(QDialog *)> m_action;
    bool m_fired = false;
};

// The please-wait's work, timed by its one timer, falls due at once: as it does 2.5 s after the
// notice opened. False when the notice has no such timer running.
bool workDueNow(QDialog *wait)
{
    const QList<QTimer *> timers = wait->findChildren<QTimer *>();
    if (timers.size() != 1 || !timers.first()->isActive())
        return false;
    timers.first()->start(0);
    return true;
}

} // namespace

// The program is closed from the device page just after the page queued work of its own
// (queuedwork.h), and that work comes due while the close waits for the device to let go: none of
// it starts for the page left, and the program ends promptly.
class TestLeavingWithQueuedWork : public QueuedWorkTest
{
    Q_OBJECT

private slots:
    void closeAsThePageOpens_data() { addClosingRows(); }
    // A tile clicked and the program closed at once: the pass's announcement arrives during the
    // close. No please-wait opens over the page of defaults, no notice follows it, and the
    // program ends.
    void closeAsThePageOpens()
    {
        QFETCH(WayOff, way);
        HomeBench bench(OneReceiverSet);
        Announcements announcements;
        DialogMain window;
        window.show();
        QVERIFY(waitForTiles(window.homePage(), 1));
        bool announced = false;
        std::unique_ptr<ModalSweeper> sweeper;
        const int ended = runEventLoop([&] {
            clickTile(window);
            announced = announcements.madeAndQueued();
            sweeper = std::make_unique<ModalSweeper>(anyDialog, 0, 0);
            wayOff(window, way)();
        });
        QVERIFY(announced);
        QCOMPARE(ended, 0);
        QVERIFY2(sweeper->swept().isEmpty(), qPrintable(sweeper->sweptText()));
        QCOMPARE(SimulationControl::driverStatus(), 0);
    }

    void offlineReportArrivingInTheClose_data() { addClosingRows(); }
    // The mouse has fallen asleep; a report that it does not answer, made on another thread as
    // the service pass makes it, is on its way to the window as the program is closed. No notice
    // opens inside the close, where it would stay until the user answered, and the program ends.
    void offlineReportArrivingInTheClose()
    {
        QFETCH(WayOff, way);
        HomeBench bench(OneReceiverSet);
        DialogMain window;
        QVERIFY(openDevicePageSettled(window));
        QVERIFY(SimulationControl::setOnline(Mouse, false));
        std::unique_ptr<ModalSweeper> sweeper;
        const int ended = runEventLoop([&] {
            std::unique_ptr<QThread> pass(QThread::create([] {
                emit PostMsg::GetInstance()->SigMouseOffLineo(OfflineNotice::NotAnswering);
            }));
            pass->start();
            pass->wait();
            sweeper = std::make_unique<ModalSweeper>(anyDialog, 0, 0);
            wayOff(window, way)();
        });
        QCOMPARE(ended, 0);
        QVERIFY2(sweeper->swept().isEmpty(), qPrintable(sweeper->sweptText()));
        QCOMPARE(SimulationControl::driverStatus(), 0);
    }

    // An import's please-wait comes to its work just as a signal closes the program: the import
    // does not begin, no notice says the mouse is away, and the program ends.
    void importDueAsTheCloseBegins()
    {
        HomeBench bench(OneReceiverSet);
        DialogMain window;
        Dialog *page = openDevicePageSettled(window);
        QVERIFY(page);
        const QString path = bench.folder() + QStringLiteral("/settings.bin");
        QVERIFY(SettingsFile::Write(path, State().CurrentFlashData.get(),
                                    SettingsFile::CurrentModelSensor()));
        FileDialogs::setHandler([&](const FileDialogs::Request &) { return path; });
        SimulationControl::clearLog();
        QSignalSpy importing(PostMsg::GetInstance(), &PostMsg::SigSettingsImporting);
        std::unique_ptr<ModalSweeper> sweeper;
        bool due = false;
        OnceShown shown(ModalDriver::named(QStringLiteral("UpDataParam")), [&](QDialog *wait) {
            // Due now, the work runs in the close's wait for the device.
            due = workDueNow(wait);
            sweeper = std::make_unique<ModalSweeper>(anyDialog, 0, 0);
            window.closeOnSignal();
        });
        const int ended = runEventLoop(
            [&] { button(child(page, QStringLiteral("Buttoninterface")), "ImportData")->click(); });
        QVERIFY(shown.fired());
        QVERIFY(due);
        QCOMPARE(ended, 0);
        QVERIFY2(sweeper->swept().isEmpty(), qPrintable(sweeper->sweptText()));
        QCOMPARE(importing.size(), 0);
        QCOMPARE(SimulationControl::calls(QStringLiteral("ProtocolDataUpdate")).size(), 0);
        QCOMPARE(SimulationControl::driverStatus(), 0);
    }

    // The program is closed while the please-wait waits for the pages of a mouse that does not
    // send its record: the wait ends with the close, and nothing is told about the mouse.
    void closeWhileThePleaseWaitWaits()
    {
        HomeBench bench(OneReceiverSet);
        SimulationControl::setNoAnswer(QStringLiteral("UsbServer_ReadAllFlashData"), -1);
        QSignalSpy told(PostMsg::GetInstance(), &PostMsg::SigMouseOffLineo);
        DialogMain window;
        window.show();
        QVERIFY(waitForTiles(window.homePage(), 1));
        bool due = false;
        OnceShown waiting(ModalDriver::named(QStringLiteral("UpDataParam")), [&](QDialog *wait) {
            // The work now, the close once the work waits for the pages.
            due = workDueNow(wait);
            QTimer::singleShot(1, &window, [&window] { window.closeOnSignal(); });
        });
        const int ended = runEventLoop([&] { clickTile(window); });
        SimulationControl::setNoAnswer(QStringLiteral("UsbServer_ReadAllFlashData"), 0);
        QVERIFY(waiting.fired());
        QVERIFY(due);
        QCOMPARE(ended, 0);
        QCOMPARE(told.size(), 0);
    }

    // The mouse asleep, and the program closed while the service pass fills the page from the
    // mouse's cache, the service asked meanwhile for one more pass: no pass reads the mouse for the
    // page left, and the mouse is not told that the program is attached as the program ends.
    void passAskedAgainAsTheCloseBegins()
    {
        HomeBench bench(OneReceiverSet);
        QVERIFY(SimulationControl::setOnline(Mouse, false));
        QVERIFY(QDir().mkpath(DeviceCachePath(QString())));
        QVERIFY(SaveDeviceCache(DeviceCacheFileName(12, 10), mouseRecord(Mouse)));
        DialogMain window;
        window.show();
        QVERIFY(waitForTiles(window.homePage(), 1));
        WhilePagesFill closing([&window] {
            StartWorkerPass();
            window.closeOnSignal();
        });
        SimulationControl::clearLog();
        QCOMPARE(runEventLoop([&] { clickTile(window); }), 0);
        QVERIFY(closing.fired());
        const Worker *service = State().WorkerThread.load();
        QVERIFY(service);
        // Each pass of the service waits for the pages to fill themselves: they are served here.
        QTRY_VERIFY_EXPECTED(!State().ReadAllPending.pending() && !service->isRunning());
        QCOMPARE(SimulationControl::calls(QStringLiteral("UsbServerC_Start")).size(), 0);
        QCOMPARE(SimulationControl::driverStatus(), 0);
    }

    // The close button with an edit that cannot be written: while the notice tells the user that
    // the page stays, a signal asks the program to end. The close goes on as a close on a signal
    // does: the page is left, the device let go and the window closed, the edit's file as it was,
    // and standard error names the file that the edit could not be written to.
    void signalWhileACloseWaitsForTheUser()
    {
        PrepareUserFolder();
        QVERIFY(writeKeptMacro());
        MacroSync::Clear();
        HomeBench bench(OneReceiverSet);
        DialogMain window;
        QVERIFY(openWithAnEdit(window));
        OnceShown told(ModalDriver::named(QStringLiteral("SameMacro")),
                       [&](QDialog *) { window.closeOnSignal(); });
        // Should the signal be ignored, the notice is closed as the user would, and the program
        // stays with the edit.
        ModalSweeper sweeper(ModalDriver::named(QStringLiteral("SameMacro")), 0, 2000);
        // Once as the close button asks, once as the signal's close does.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot save the macro"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot save the macro"));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("the program ends without the unsaved edit of the "
                                                "macro \"Kept\": .*Kept.* could not be written"));
        QVERIFY(window.isVisible());
        int ended = -1;
        {
            RefusedWrites refused(MacroFolder());
            QVERIFY2(refused.failure().isEmpty(), qPrintable(refused.failure()));
            ended = runEventLoop([&] { button(window.devicePage(), "CloseButton")->click(); });
        }
        QVERIFY(told.fired());
        QVERIFY2(sweeper.swept().isEmpty(), qPrintable(sweeper.sweptText()));
        // The signal ends every run of the event loop, this one too, whether or not the close went
        // on: what the close left tells.
        QCOMPARE(ended, 0);
        QVERIFY2(State().DevicePageLeft.load(),
                 qPrintable(QStringLiteral("the close on the signal did not leave the device page: "
                                           "the window shows page %1 and is %2")
                                .arg(currentPage(window))
                                .arg(window.isVisible() ? QStringLiteral("visible")
                                                        : QStringLiteral("hidden"))));
        // A close that stays shows the window again.
        QVERIFY2(!window.isVisible(), "the window is shown again: the close stayed");
        QCOMPARE(keptMacroFile(), KeptMacro);
        QCOMPARE(SimulationControl::driverStatus(), 0);
        QVERIFY(!SimulationControl::calls(QStringLiteral("UsbServer_Exit")).isEmpty());
    }
};

ZR35_TEST_MAIN(TestLeavingWithQueuedWork)
#include "tst_leavingwithqueuedwork.moc"
