#include "core/devicestate.h"
#include "core/firmwareimages.h"
#include "core/postmsg.h"
#include "core/registryvalues.h"
#include "core/startup.h"
#include "platform/devicelib/devicelib.h"
#include "platform/devicelib/simulationcontrol.h"
#include "settings/formsetting.h"
#include "settings/updaterepair.h"
#include "settings/updaterun.h"
#include "settings/upgradetransfer.h"
#include "settings/upgradewatchdog.h"
#include "shell/dialogs/updatewarning.h"
#include "tests/settings/updatebench.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/helperchecks.h"
#include "tests/support/librarycallbacks.h"
#include "tests/support/screens.h"
#include "tests/support/testmain.h"
#include "tests/support/unreadablefile.h"
#include "tests/support/waitlimit.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMap>
#include <QMutex>
#include <QProgressBar>
#include <QScopeGuard>
#include <QSemaphore>
#include <QThread>
#include <QToolButton>

#include <atomic>
#include <functional>

namespace {

// Before any thread of the program starts: a file without read permission is unreadable to this
// program as to a user's, also under root.
const bool PermissionsBind = PermissionsBindThisProcess();

constexpr auto &state = State;

// Receiver "R" (kind 1, class 4) one version older than the shipped receiver image, with the mouse
// "M" of the first model paired to it, plugged in by its cable and one version older than the
// shipped mouse image unless `mouseVersion` says otherwise.
QByteArray olderDevices(const QByteArray &mouseVersion = "0x0104",
                        const QByteArray &receiverKeys = QByteArray())
{
    return "[R]\nType=Receiver\nKind=1\nVID=0x3D7A\nPID=0x1240\nReceiverId=0x11, 0x22, 0x33\n"
           "Version=0x0101\n" +
           receiverKeys + "[M]\nType=Mouse\nCid=12\nMid=10\nReceiver=R\nVersion=" + mouseVersion +
           "\nCable=true\nCableVID=0x3D7A\nCablePID=0x1201\n";
}

QByteArray cable()
{
    return SimulationControl::cablePath(QStringLiteral("M"));
}

// Kind 2: the mouse on its cable, as the device page switches to it.
constexpr int CableKind = 2;
const QString ReceiverFailure = QStringLiteral("211,4,12,10");

int targetStateOf(bool mouse)
{
    return mouse ? state().MouseUpdateState.load() : state().ReceiverUpdateState.load();
}

// The update dialog's message line.
QString message()
{
    return child<QLabel>(State().UpdateDialog, QStringLiteral("ToolText_2"))->text();
}

QString mouseVer()
{
    return RegistryValues::MouseVer(RegistryValues::MouseVerNameOfModel(0));
}

QList<int> steps(int from, int to, int by)
{
    QList<int> values;
    for (int v = from; v <= to; v += by)
        values << v;
    return values;
}

// An image whose firmware no longer matches its checksum: found by the program, which reads no
// integrity fields, refused by the device. By default the shipped receiver's class.
[[nodiscard]] bool writeDamagedImage(const QString &appFolder,
                                     int target = FirmwareHeader::ReceiverTarget,
                                     quint32 version = 0x0102, const char *modelName = "ZR35_RX4K")
{
    FirmwareHeader header;
    header.Version = version;
    header.Target = std::uint8_t(target);
    header.Cid = 12;
    header.Mid = 10;
    header.ModelName = modelName;
    const std::vector<std::uint8_t> payload(2048, 0x5A);
    std::vector<std::uint8_t> image = header.Write(payload.data(), payload.size());
    image.back() ^= 0xFF;
    QDir().mkpath(appFolder + QStringLiteral("/bin"));
    QFile file(appFolder + QStringLiteral("/bin/damaged.bin"));
    ZR35_VERIFY(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char *>(image.data()), qint64(image.size()));
    return true;
}

// The clock the engine measures the library's silence on, moved by the test. Its readings are
// counted: each look of the engine at the silence reads it.
std::atomic<qint64> SilenceNowMs{0};
std::atomic<int> SilenceReadings{0};

qint64 silenceClock()
{
    ++SilenceReadings;
    return SilenceNowMs.load();
}

// Moves the silence clock to `ms` and waits until the engine has looked at it twice since.
[[nodiscard]] bool engineLookedAt(qint64 ms)
{
    SilenceNowMs = ms;
    SilenceReadings = 0;
    return QTest::qWaitFor([] { return SilenceReadings.load() >= 2; }, WaitLimit::ExpectedMs);
}

// A transfer held on the library's thread in the middle of its progress, until the test lets it go.
QSemaphore HeldTransfer;
std::atomic<bool> TransferHeld{false};

// Holds the library's thread in the transfer's progress report of `percent`, once.
void holdAt(int percent, int value, int type)
{
    if (type != 0 || value != percent || TransferHeld.exchange(true))
        return;
    HeldTransfer.tryAcquire(1, WaitLimit::ExpectedMs);
}

// Waits on the GUI thread without serving it, as the engine does inside one of its steps.
bool waitedOff(const std::function<bool()> &reached)
{
    const QDeadlineTimer limit(WaitLimit::ExpectedMs);
    while (!reached()) {
        if (limit.hasExpired())
            return false;
        QThread::msleep(5);
    }
    return true;
}

// What happens before the engine next reads its silence clock on the GUI thread (a look at the
// silence, or the start of an upgrade): the library meets the engine there, as on a machine too
// busy to tell their order. Set and run on the GUI thread only.
std::function<void()> BeforeTheNextReading;

qint64 clockWithAMeeting()
{
    const bool gui = QThread::currentThread() == QCoreApplication::instance()->thread();
    if (gui && BeforeTheNextReading) {
        const std::function<void()> meeting = std::move(BeforeTheNextReading);
        BeforeTheNextReading = nullptr;
        meeting();
    }
    return SilenceNowMs.load();
}

// The silence read on clockWithAMeeting, standing still, and no transfer held yet; the monotonic
// clock again once it goes.
struct MeetingClock
{
    MeetingClock()
    {
        SilenceNowMs = 1000000;
        TransferHeld = false;
        // A test that let go of a transfer that was never held leaves a permit behind.
        HeldTransfer.tryAcquire(HeldTransfer.available());
        UpdateRun::SetSilenceClockForTests(&clockWithAMeeting);
    }
    ~MeetingClock()
    {
        UpdateRun::SetSilenceClockForTests(nullptr);
        BeforeTheNextReading = nullptr;
    }
    MeetingClock(const MeetingClock &) = delete;
    MeetingClock &operator=(const MeetingClock &) = delete;
};

// An update whose transfer the library's thread holds half way through (holdAt) until the engine
// has given up on it for the silence, measured on the meeting clock. The transfer goes on at
// letGo(), or at the end of the test, which then waits for its end.
class GivenUpTransfer
{
public:
    // Starts the update with `start`; failure() says what did not happen.
    GivenUpTransfer(UpdateBench &bench, const std::function<void()> &start)
    {
        m_hold = QObject::connect(
            PostMsg::GetInstance(), &PostMsg::SigProgress, PostMsg::GetInstance(),
            [](int value, int type) { holdAt(50, value, type); }, Qt::DirectConnection);
        start();
        if (!QTest::qWaitFor([] { return TransferHeld.load(); }, WaitLimit::ExpectedMs)) {
            m_failure = QStringLiteral("the transfer never reached half way");
            return;
        }
        SilenceNowMs += UpgradeWatchdog::LimitMs;
        if (!bench.waitForEnd())
            m_failure = QStringLiteral("the update never ended once the library fell silent");
    }
    ~GivenUpTransfer()
    {
        letGo();
        waitForUpgradeEnds();
        QObject::disconnect(m_hold);
    }
    GivenUpTransfer(const GivenUpTransfer &) = delete;
    GivenUpTransfer &operator=(const GivenUpTransfer &) = delete;

    QString failure() const { return m_failure; }
    void letGo()
    {
        if (!m_letGo)
            HeldTransfer.release();
        m_letGo = true;
    }

private:
    const MeetingClock m_clock;
    QMetaObject::Connection m_hold;
    QString m_failure;
    bool m_letGo = false;
};

} // namespace

class TestUpdateEngine : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { PrepareUserFolder(); }
    void init()
    {
        RegistryValues::RemoveUpdateFailInfo();
        QFile::remove(UserDir::filePath(QStringLiteral("Exception/UpDateLog.txt")));
    }

    // Both images wait: the receiver goes first, then the mouse follows on its own. The progress
    // runs to 50 during the receiver and on to 100 during the mouse; only the mouse's success
    // ends the dialog's progress. Each upgrade ends long before the next tick of the engine, and
    // is seen all the same.
    void twoStages()
    {
        UpdateBench b(olderDevices(), true);
        QVERIFY(b.bench.ok());
        QVERIFY(b.open(cable(), CableKind));
        QCOMPARE(child<QLabel>(b.page.get(), "label_5")->text(), QStringLiteral("v1.01"));
        QCOMPARE(child<QLabel>(b.page.get(), "label_7")->text(), QStringLiteral("v1.04"));
        QCOMPARE(b.hub->frames, QList<bool>{true});
        QCOMPARE(int(state().ReceiverFirmwareNew.load()), 1);
        QCOMPARE(int(state().MouseFirmwareNew.load()), 1);
        // A failure record of an earlier update goes with the success.
        RegistryValues::SetUpdateFailInfo(ReceiverFailure);
        state().UpdateStageCount = 2; // the update check's count

        b.page->on_Receive_clicked();
        QCOMPARE(int(state().UpdateIdle.load()), 0);
        QVERIFY(b.waitForEnd());

        QCOMPARE(state().ReceiverUpdateState.load(), 2);
        QCOMPARE(state().MouseUpdateState.load(), 2);
        QCOMPARE(b.hub->percents(), steps(5, 100, 5));
        QCOMPARE(b.hub->count(2), 1);
        QCOMPARE(b.hub->progress.last(), qMakePair(0, 2));
        QCOMPARE(b.hub->count(1), 0);
        QCOMPARE(b.hub->labels, (QStringList{"0 v1.02", "1 v1.05"}));
        QCOMPARE(mouseVer(), QStringLiteral("v1.05"));
        QVERIFY(RegistryValues::UpdateFailInfo().isEmpty());
        QCOMPARE(int(state().ReceiverFirmwareNew.load()), 0);
        QCOMPARE(int(state().MouseFirmwareNew.load()), 0);
        QCOMPARE(int(state().UpdateIdle.load()), 1);
        QVERIFY(!b.page->ReceiverUpdateRunning && !b.page->MouseUpdateRunning);

        // The devices report the new versions themselves.
        QCOMPARE(SimulationControl::firmwareVersion(QStringLiteral("R")), 0x0102);
        QCOMPARE(SimulationControl::firmwareVersion(QStringLiteral("M")), 0x0105);
        int word = 0;
        QVERIFY(
            UsbFinderC_GetSlaveVersion(SimulationControl::receiverPath("R").constData(), &word));
        QCOMPARE(word, 0x0102);
        QTRY_COMPARE_EXPECTED(UsbFinderC_GetVersion(cable().constData()), 0x0105);
        QCOMPARE(child<QLabel>(b.page.get(), "label_5")->text(), QStringLiteral("v1.02"));
        QCOMPARE(child<QLabel>(b.page.get(), "label_7")->text(), QStringLiteral("v1.05"));
    }

    // One target: its progress is the whole bar, and its success ends it. Whether the upgrade
    // ends before the engine's next tick or runs over several, the result is the same. A receiver
    // that holds the image's version has nothing to install, unless it does not tell its version:
    // then any image for it is installed.
    void receiverOnly_data()
    {
        QTest::addColumn<int>("stepMs");
        QTest::addColumn<QByteArray>("receiverVersion");
        QTest::addColumn<bool>("versionSilent");
        QTest::addColumn<int>("result");
        QTest::newRow("ends before the next tick") << 0 << QByteArray("0x0101") << false << 2;
        QTest::newRow("runs over several ticks") << 250 << QByteArray("0x0101") << false << 2;
        QTest::newRow("holds the image's version") << 0 << QByteArray("0x0102") << false << 4;
        QTest::newRow("does not tell its version") << 0 << QByteArray("0x0102") << true << 2;
    }
    void receiverOnly()
    {
        QFETCH(int, stepMs);
        QFETCH(QByteArray, receiverVersion);
        QFETCH(bool, versionSilent);
        QFETCH(int, result);
        UpdateBench b(
            olderDevices("0x0105").replace("Version=0x0101", "Version=" + receiverVersion), true,
            stepMs);
        QVERIFY(b.bench.ok());
        QVERIFY(b.open(cable(), CableKind));
        QCOMPARE(int(state().MouseFirmwareNew.load()), 0);
        state().UpdateStageCount = 1;
        if (versionSilent)
            SimulationControl::setNoAnswer(QStringLiteral("UsbFinderC_GetSlaveVersion"), -1);

        b.page->on_Receive_clicked();
        QVERIFY(b.waitForEnd());
        QCOMPARE(state().ReceiverUpdateState.load(), result);
        QCOMPARE(state().MouseUpdateState.load(), 0); // no mouse stage
        QCOMPARE(SimulationControl::firmwareVersion(QStringLiteral("R")), 0x0102);
        if (result == 4) {
            QVERIFY(b.hub->progress.isEmpty());
            QVERIFY(b.page->ReceiverUpToDate);
            QCOMPARE(SimulationControl::calls(QStringLiteral("UsbUpgrade_Start")).size(), 0);
            return;
        }
        QCOMPARE(b.hub->percents(), steps(10, 100, 10));
        QCOMPARE(b.hub->progress.last(), qMakePair(0, 2));
        QCOMPARE(b.hub->labels, QStringList{"0 v1.02"});
        QVERIFY(!b.page->ReceiverUpToDate);
    }

    // From the moment the library takes an image, the device waits in boot mode, also through a
    // crash or a power cut: while each stage's transfer runs, the record names that stage's
    // device for the repair. The success leaves none.
    void recordWhileTheTransferRuns()
    {
        UpdateBench b(olderDevices(), true, 100);
        QVERIFY(b.bench.ok());
        QVERIFY(b.open(cable(), CableKind));
        state().UpdateStageCount = 2;
        QMap<int, QString> records;
        // Read as the library reports, half way through the receiver's transfer and through the
        // mouse's.
        const QMetaObject::Connection probe = connect(
            PostMsg::GetInstance(), &PostMsg::SigProgress, this,
            [&records](int value, int type) {
                if (type == 0 && (value == 25 || value == 75))
                    records[value] = RegistryValues::UpdateFailInfo();
            },
            Qt::DirectConnection);

        b.page->on_Receive_clicked();
        QVERIFY(b.waitForEnd());
        disconnect(probe);
        QCOMPARE(state().MouseUpdateState.load(), 2);
        QCOMPARE(records.value(25), ReceiverFailure);
        QCOMPARE(records.value(75), QStringLiteral("210,4,12,10"));
        QVERIFY(RegistryValues::UpdateFailInfo().isEmpty());
    }

    // The disk is full when the update log is written: the last log stays as it was.
    void fullDiskKeepsTheLastLog()
    {
        const QString path = UserDir::filePath(QStringLiteral("Exception/UpDateLog.txt"));
        QFile last(path);
        QVERIFY(last.open(QIODevice::WriteOnly));
        last.write("the last log\n");
        last.close();
        // The library has something to say: it refused an image that is no image at all.
        const QByteArray noImage(16, 'x');
        QVERIFY(!UsbUpgrade_Start(reinterpret_cast<const unsigned char *>(noImage.constData()),
                                  noImage.size(), UpgradeTransfer::EntryPoint(0), 10000));
        const QString failure =
            FailedSaveKeepsTheFile(path, 4, [] { return UpdateRun::WriteLog(); });
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    // The device refuses the image: the receiver's update fails at once and the log says why, but
    // the failure record is as before the start, since the device holds nothing new; it keeps its
    // firmware.
    void refusedStart_data()
    {
        QTest::addColumn<QString>("before");
        QTest::newRow("no record") << QString();
        QTest::newRow("the mouse's record") << QStringLiteral("210,4,12,10");
    }
    void refusedStart()
    {
        QFETCH(QString, before);
        if (!before.isEmpty())
            RegistryValues::SetUpdateFailInfo(before);
        UpdateBench b(olderDevices("0x0105"), false);
        QVERIFY(b.bench.ok());
        QVERIFY(writeDamagedImage(b.bench.appFolder()));
        QVERIFY(b.open(cable(), CableKind));
        QCOMPARE(int(state().ReceiverFirmwareNew.load()), 1);

        b.page->on_Receive_clicked();
        QVERIFY(b.waitForEnd());
        QCOMPARE(state().ReceiverUpdateState.load(), 3);
        QCOMPARE(b.hub->progress, (QList<QPair<int, int>>{{0, 1}}));
        QCOMPARE(RegistryValues::UpdateFailInfo(), before);
        const QList<QByteArray> log = updateLog().split('\n');
        QCOMPARE(log.size(), UpgradeLogLines + 1); // eight lines, each ended
        QCOMPARE(log.first(), QByteArray("Upgrade refused"));
        QVERIFY(log.contains("Cause: firmware checksum wrong"));
        QCOMPARE(SimulationControl::firmwareVersion(QStringLiteral("R")), 0x0101);
        QCOMPARE(SimulationControl::bootMode(QStringLiteral("R")), 0);
        QCOMPARE(int(state().UpdateIdle.load()), 1);
        QVERIFY(!b.page->ReceiverUpdateRunning);
    }

    // The receiver's upgrade fails at 40 %: the update log holds the library's eight lines, the
    // failure record names the receiver and the mouse stage never starts; the receiver waits in
    // boot mode.
    void receiverFailure()
    {
        UpdateBench b(olderDevices("0x0104", "UpgradeFailsAt=40\n"), true);
        QVERIFY(b.bench.ok());
        QVERIFY(b.open(cable(), CableKind));
        state().UpdateStageCount = 2;

        b.page->on_Receive_clicked();
        QVERIFY(b.waitForEnd());
        QCOMPARE(state().ReceiverUpdateState.load(), 3);
        QCOMPARE(state().MouseUpdateState.load(), 0);
        QCOMPARE(b.hub->percents(), steps(5, 20, 5));
        QCOMPARE(b.hub->count(1), 1);
        QCOMPARE(b.hub->count(2), 0);
        QVERIFY(b.hub->labels.isEmpty());
        QCOMPARE(RegistryValues::UpdateFailInfo(), ReceiverFailure);
        const QByteArray log = updateLog();
        QCOMPARE(log.count('\n'), UpgradeLogLines);
        QVERIFY(log.endsWith('\n') && !log.contains('\r'));
        QVERIFY(log.contains("Transfer stopped at 40 %"));
        QCOMPARE(SimulationControl::bootMode(QStringLiteral("R")), 1);
        QCOMPARE(SimulationControl::firmwareVersion(QStringLiteral("M")), 0x0104);
    }

    // Not exactly one device to update: nothing is written. Asked by the user, the marker beside
    // the version says why (1 none found, 2 several); on its own (a second stage), the page's
    // notice says it instead.
    void notExactlyOneDevice_data()
    {
        QTest::addColumn<QByteArray>("devices");
        QTest::addColumn<bool>("mouse");
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<int>("reason");
        QTest::addColumn<QString>("screen");
        const QByteArray wireless = "[R]\nType=Receiver\nKind=1\nVID=0x3D7A\nPID=0x1240\n"
                                    "ReceiverId=0x11, 0x22, 0x33\nVersion=0x0101\n"
                                    "[M]\nType=Mouse\nCid=12\nMid=10\nReceiver=R\n"
                                    "Version=0x0104\n";
        QTest::newRow("mouse without its cable")
            << wireless << true << false << 1 << "update-marker-no-device";
        QTest::newRow("mouse without its cable, on its own")
            << wireless << true << true << 1 << "update-notice-no-mouse";
        // Beside a mouse on its cable, every receiver listed counts.
        QTest::newRow("two receivers beside the mouse on its cable")
            << olderDevices() + "[S]\nType=Receiver\nKind=1\nVID=0x3D7A\nPID=0x1240\n"
                                "ReceiverId=0x44, 0x55, 0x66\n"
            << false << false << 2 << "update-marker-several";
    }
    void notExactlyOneDevice()
    {
        QFETCH(QByteArray, devices);
        QFETCH(bool, mouse);
        QFETCH(bool, automatic);
        QFETCH(int, reason);
        QFETCH(QString, screen);
        // The device page's field behind the page; it outlives the bench, which deletes the page.
        QWidget host;
        host.setObjectName(QStringLiteral("host"));
        host.setAttribute(Qt::WA_StyledBackground);
        host.setStyleSheet(QStringLiteral("#host{background-color: rgb(24,26,30);}"));
        host.resize(883, 630);
        UpdateBench b(devices, true);
        QVERIFY(b.bench.ok());
        b.page->setParent(&host);
        host.show();
        const bool onCable = devices.contains("Cable=true");
        QVERIFY(onCable ? b.open(cable(), CableKind)
                        : b.open(SimulationControl::receiverPath("R"), 1));

        b.page->AutoContinue = automatic;
        if (mouse)
            b.page->on_Mouse_clicked();
        else
            b.page->on_Receive_clicked();
        QVERIFY(b.waitForEnd());
        QToolButton *marker =
            child<QToolButton>(b.page.get(), mouse ? "toolButton_3" : "toolButton_2");
        QCOMPARE(marker->isVisible(), !automatic);
        QCOMPARE(mouse ? b.page->MouseMarkerReason : b.page->ReceiverMarkerReason,
                 automatic ? 0 : reason);
        QCOMPARE(targetStateOf(mouse), 0);
        QVERIFY(!b.page->AutoContinue);
        QVERIFY(b.hub->progress.isEmpty());
        UpDateWarning *notice = nullptr;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *warning = qobject_cast<UpDateWarning *>(widget);
                warning && warning->isVisible())
                notice = warning;
        }
        QCOMPARE(notice != nullptr, automatic);
        if (notice) {
            QCOMPARE(child<QLabel>(notice, "label")->text(), state().UpdateWarningText.get());
            ZR35_SAVE_SCREEN(notice, screen);
            notice->close();
        } else {
            ZR35_SAVE_SCREEN(&host, screen);
        }
        QCOMPARE(SimulationControl::firmwareVersion(QStringLiteral("R")), 0x0101);
    }

    // The library takes the image and then never reports again: after the silence limit the
    // upgrade counts as failed, with the failure record, as the device may be half-written. Up to
    // its last millisecond the engine keeps waiting. The silence is measured on the test's clock.
    void silentLibraryFails()
    {
        UpdateBench b(olderDevices("0x0105"), true);
        QVERIFY(b.bench.ok());
        QVERIFY(b.open(cable(), CableKind));
        SimulationControl::setUpgradeSilent(true);
        state().UpdateStageCount = 1;
        const qint64 begun = 1000000;
        SilenceNowMs = begun;
        UpdateRun::SetSilenceClockForTests(&silenceClock);
        const auto monotonicAgain =
            qScopeGuard([] { UpdateRun::SetSilenceClockForTests(nullptr); });

        b.page->on_Receive_clicked();
        QTRY_COMPARE_EXPECTED(state().ReceiverUpdateState.load(), 1);
        QVERIFY2(engineLookedAt(begun + UpgradeWatchdog::LimitMs - 1),
                 qPrintable(QStringLiteral("the engine stopped looking at the silence, update "
                                           "state %1")
                                .arg(state().ReceiverUpdateState.load())));
        QCOMPARE(state().ReceiverUpdateState.load(), 1);
        QVERIFY(b.hub->progress.isEmpty());

        SilenceNowMs = begun + UpgradeWatchdog::LimitMs;
        QVERIFY(b.waitForEnd());
        QCOMPARE(state().ReceiverUpdateState.load(), 3);
        QCOMPARE(b.hub->progress, (QList<QPair<int, int>>{{0, 1}}));
        QCOMPARE(RegistryValues::UpdateFailInfo(), ReceiverFailure);
        // The library has said nothing of the transfer: the update log is not written with lines
        // that say nothing.
        QVERIFY2(updateLog().isEmpty(),
                 qPrintable(QStringLiteral("the update log holds \"%1\"")
                                .arg(QString::fromLatin1(updateLog().toPercentEncoding(" ")))));
        QCOMPARE(int(state().ReceiverFirmwareNew.load()), 0);
        QCOMPARE(int(state().UpdateIdle.load()), 1);

        // This library never ends what it took: the failed end it owes is sent here, through the
        // transfer's own entry point. It changes nothing, and closes the transfer.
        QCOMPARE(UpgradeTransfer::Now(0), UpgradeTransfer::State::GivenUp);
        unsigned char late[] = {7, 2, 0};
        UpgradeTransfer::EntryPoint(0)(late);
        QVERIFY2(UpgradeTransfer::OpenTransfers().isEmpty(),
                 qPrintable(UpgradeTransfer::OpenTransfers()));
        QCOMPARE(b.hub->progress, (QList<QPair<int, int>>{{0, 1}}));
        QCOMPARE(RegistryValues::UpdateFailInfo(), ReceiverFailure);
        QCOMPARE(state().ReceiverUpdateState.load(), 3);
    }

    // The engine looks at the library's silence just as the transfer ends well: it finds the
    // target still running and the limit passed, while the end has already removed the stage's
    // record. Only one of them ends the upgrade, the end: the record stays gone, the receiver
    // counts as updated, and the dialog hears of the success only.
    void endThatComesAsTheSilenceRunsOut()
    {
        UpdateBench b(olderDevices("0x0105"), true, 20);
        QVERIFY(b.bench.ok());
        QVERIFY(b.open(cable(), CableKind));
        state().UpdateStageCount = 1;
        const MeetingClock meeting;
        const QMetaObject::Connection hold = connect(
            PostMsg::GetInstance(), &PostMsg::SigProgress, this,
            [](int value, int type) { holdAt(50, value, type); }, Qt::DirectConnection);

        b.page->on_Receive_clicked();
        QVERIFY2(QTest::qWaitFor([] { return TransferHeld.load(); }, WaitLimit::ExpectedMs),
                 "the transfer never reached half way");
        // The engine's next look lets the transfer end, and reads the limit as passed.
        BeforeTheNextReading = [] {
            HeldTransfer.release();
            waitedOff([] { return RegistryValues::UpdateFailInfo().isEmpty(); });
            SilenceNowMs += UpgradeWatchdog::LimitMs;
        };
        QVERIFY2(b.waitForEnd(),
                 "the update never ended once the transfer was let go and the silence ran out");
        // Let go once no callback runs: the library's thread may be in the slot until then.
        QVERIFY(waitForLibraryCallbacks());
        disconnect(hold);
        QVERIFY2(!BeforeTheNextReading, "the engine did not look at the silence");
        QVERIFY2(RegistryValues::UpdateFailInfo().isEmpty(),
                 qPrintable(QStringLiteral("the record \"%1\" is left after the receiver was "
                                           "written")
                                .arg(RegistryValues::UpdateFailInfo())));
        QCOMPARE(SimulationControl::firmwareVersion(QStringLiteral("R")), 0x0102);
        QCOMPARE(state().ReceiverUpdateState.load(), 2);
        QVERIFY(waitForLibraryCallbacks());
        QVERIFY2(b.hub->count(1) == 0, "a failure was told for the receiver written");
        QCOMPARE(b.hub->count(2), 1);
        QCOMPARE(b.hub->labels, QStringList{"0 v1.02"});
    }

    // A busy machine holds the library's transfer up past the silence limit: the engine gives up
    // on it, and the failure stands, with the stage's record. Meanwhile the user starts the other
    // device's update: nothing is handed to the library, and the dialog says the previous
    // transfer has not ended yet. Then the held transfer goes on. Its end settles its own stage
    // and nothing else: one that went through removes the record, counts the written device as
    // updated and shows its version (a mouse's is kept too), and says the update went through;
    // a failed one leaves the record, the failure and the versions as they were, and says
    // nothing more. The other device's update, started again once the end came, runs.
    void startWhileAGivenUpTransferGoesOn_data()
    {
        QTest::addColumn<bool>("mouseHeld");
        QTest::addColumn<bool>("wentThrough");
        QTest::newRow("the mouse's transfer held, then written") << true << true;
        QTest::newRow("the receiver's transfer held, then written") << false << true;
        QTest::newRow("the mouse's transfer held, then failed") << true << false;
        QTest::newRow("the receiver's transfer held, then failed") << false << false;
    }
    void startWhileAGivenUpTransferGoesOn()
    {
        QFETCH(bool, mouseHeld);
        QFETCH(bool, wentThrough);
        UpdateBench b(olderDevices(), true, 20);
        QVERIFY(b.bench.ok());
        QVERIFY(b.open(cable(), CableKind));
        state().UpdateStageCount = 1;
        const auto start = [&b](bool mouse) {
            if (mouse)
                b.page->on_Mouse_clicked();
            else
                b.page->on_Receive_clicked();
        };
        const QString held = mouseHeld ? QStringLiteral("M") : QStringLiteral("R");
        const QString heldRecord = mouseHeld ? QStringLiteral("210,4,12,10") : ReceiverFailure;
        // As the device page read it from the mouse.
        const QString mouseVerBefore = mouseVer();
        if (!wentThrough)
            SimulationControl::failNextUpgradeAt(60);

        GivenUpTransfer transfer(b, [&start, mouseHeld] { start(mouseHeld); });
        QVERIFY2(transfer.failure().isEmpty(), qPrintable(transfer.failure()));
        QCOMPARE(targetStateOf(mouseHeld), 3);
        QCOMPARE(RegistryValues::UpdateFailInfo(), heldRecord);

        // The user starts the other device's update while the held transfer goes on.
        start(!mouseHeld);
        QVERIFY(b.waitForEnd());
        const int handedOver = SimulationControl::calls(QStringLiteral("UsbUpgrade_Start")).size();
        QVERIFY2(handedOver == 1,
                 qPrintable(QStringLiteral("%1 images were handed to the library while the held "
                                           "transfer had not ended")
                                .arg(handedOver)));
        QCOMPARE(message(), state().UpdateDialog->PreviousNotEndedText);
        QVERIFY2(targetStateOf(!mouseHeld) == 0,
                 qPrintable(QStringLiteral("the other device's update state is %1")
                                .arg(targetStateOf(!mouseHeld))));
        QCOMPARE(RegistryValues::UpdateFailInfo(), heldRecord);

        transfer.letGo();
        QVERIFY2(waitForUpgradeEnds(), "the held transfer never ended");
        QCOMPARE(SimulationControl::bootMode(held), wentThrough ? 0 : 1);
        const int heldState = targetStateOf(mouseHeld);
        const int otherState = targetStateOf(!mouseHeld);
        QVERIFY2(heldState == (wentThrough ? 2 : 3) && otherState == 0,
                 qPrintable(QStringLiteral("after the held transfer's end the update state of "
                                           "its device is %1, of the other %2")
                                .arg(heldState)
                                .arg(otherState)));
        const QString record = RegistryValues::UpdateFailInfo();
        QVERIFY2(
            record == (wentThrough ? QString() : heldRecord),
            qPrintable(
                QStringLiteral("the record is \"%1\" after the held transfer's end").arg(record)));
        const QStringList labels = {mouseHeld ? "1 v1.05" : "0 v1.02"};
        QVERIFY2(b.hub->labels == (wentThrough ? labels : QStringList()),
                 qPrintable(QStringLiteral("the page was told the versions \"%1\"")
                                .arg(b.hub->labels.join(QStringLiteral(", ")))));
        QVERIFY2(
            mouseVer() == (wentThrough && mouseHeld ? QStringLiteral("v1.05") : mouseVerBefore),
            qPrintable(QStringLiteral("the mouse's version is kept as \"%1\"").arg(mouseVer())));
        QVERIFY2(b.hub->count(2) == (wentThrough ? 1 : 0),
                 qPrintable(QStringLiteral("success was said %1 times").arg(b.hub->count(2))));
        QCOMPARE(b.hub->count(1), 1);
        if (wentThrough)
            QVERIFY2(updateLog().isEmpty(), "the update log was written for a transfer that "
                                            "ended well");
        else
            QVERIFY2(updateLog().contains("Transfer stopped at 60 %"),
                     qPrintable(QStringLiteral("the update log holds \"%1\"")
                                    .arg(QString::fromLatin1(updateLog()))));

        // Once the end came, the other device's update is handed to the library; beside a
        // device written it runs to its end.
        start(!mouseHeld);
        QVERIFY2(b.waitForEnd(), "the other device's update never ended");
        QCOMPARE(SimulationControl::calls(QStringLiteral("UsbUpgrade_Start")).size(), 2);
        if (!wentThrough)
            return;
        QCOMPARE(targetStateOf(!mouseHeld), 2);
        QCOMPARE(SimulationControl::firmwareVersion(mouseHeld ? QStringLiteral("R")
                                                              : QStringLiteral("M")),
                 mouseHeld ? 0x0102 : 0x0105);
    }

    // The library lets the receiver's transfer go (its device written, or failed) and takes
    // another image, but is too busy to send the end yet; the engine gives up on the transfer
    // meanwhile. The user starts the mouse's update: nothing is handed over, as the end is still
    // awaited, and the dialog says so. The end, once sent, settles the receiver's stage alone, and
    // then the mouse's update runs and settles its own record.
    void endSentAfterTheLibraryLetTheTransferGo_data()
    {
        QTest::addColumn<bool>("wentThrough");
        QTest::newRow("the receiver written") << true;
        QTest::newRow("the receiver's transfer failed") << false;
    }
    void endSentAfterTheLibraryLetTheTransferGo()
    {
        QFETCH(bool, wentThrough);
        UpdateBench b(olderDevices(), true, 20);
        QVERIFY(b.bench.ok());
        QVERIFY(b.open(cable(), CableKind));
        state().UpdateStageCount = 1;
        const MeetingClock meeting;
        SimulationControl::holdUpgradeEnds(true);
        const auto letGo = qScopeGuard([] {
            SimulationControl::holdUpgradeEnds(false);
            waitForUpgradeEnds();
        });
        if (!wentThrough)
            SimulationControl::failNextUpgradeAt(60);

        b.page->on_Receive_clicked();
        QVERIFY2(QTest::qWaitFor([] { return SimulationControl::heldUpgradeEnds() == 1; },
                                 WaitLimit::ExpectedMs),
                 "the receiver's transfer never came to its end");
        SilenceNowMs += UpgradeWatchdog::LimitMs;
        QVERIFY2(b.waitForEnd(), "the update never ended once the library fell silent");
        QCOMPARE(state().ReceiverUpdateState.load(), 3);
        QCOMPARE(RegistryValues::UpdateFailInfo(), ReceiverFailure);
        QCOMPARE(SimulationControl::bootMode(QStringLiteral("R")), wentThrough ? 0 : 1);

        // The library would take the mouse's image now.
        b.page->on_Mouse_clicked();
        QVERIFY2(
            b.waitForEnd(),
            qPrintable(
                QStringLiteral("the mouse's update, started while the "
                               "receiver's end was awaited, never "
                               "ended: %1 images handed over")
                    .arg(SimulationControl::calls(QStringLiteral("UsbUpgrade_Start")).size())));
        const int handedOver = SimulationControl::calls(QStringLiteral("UsbUpgrade_Start")).size();
        QVERIFY2(handedOver == 1,
                 qPrintable(QStringLiteral("%1 images were handed to the library before the "
                                           "receiver's transfer had ended")
                                .arg(handedOver)));
        QCOMPARE(message(), state().UpdateDialog->PreviousNotEndedText);
        QCOMPARE(state().MouseUpdateState.load(), 0);

        SimulationControl::holdUpgradeEnds(false);
        QVERIFY2(waitForUpgradeEnds(), "the receiver's end never came");
        const QString record = RegistryValues::UpdateFailInfo();
        QVERIFY2(record == (wentThrough ? QString() : ReceiverFailure),
                 qPrintable(
                     QStringLiteral("the record is \"%1\" after the receiver's end").arg(record)));
        QCOMPARE(state().ReceiverUpdateState.load(), wentThrough ? 2 : 3);
        QCOMPARE(state().MouseUpdateState.load(), 0);
        QVERIFY2(b.hub->count(2) == (wentThrough ? 1 : 0),
                 qPrintable(QStringLiteral("success was said %1 times").arg(b.hub->count(2))));
        QCOMPARE(b.hub->labels, wentThrough ? QStringList{"0 v1.02"} : QStringList());

        // The mouse's update runs now, and its end is its own: a receiver that still waits in
        // boot mode keeps its record.
        b.page->on_Mouse_clicked();
        QVERIFY2(b.waitForEnd(), "the mouse's update never ended");
        QVERIFY2(waitForUpgradeEnds(), "the mouse's end never came");
        QCOMPARE(state().MouseUpdateState.load(), 2);
        QCOMPARE(SimulationControl::firmwareVersion(QStringLiteral("M")), 0x0105);
        QCOMPARE(SimulationControl::bootMode(QStringLiteral("M")), 0);
        QCOMPARE(RegistryValues::UpdateFailInfo(), wentThrough ? QString() : ReceiverFailure);
        QCOMPARE(mouseVer(), QStringLiteral("v1.05"));
    }

    // The receiver whose transfer the engine gave up on is unplugged while the library still
    // holds its transfer: the wait for its end is over, and the mouse's update is handed to the
    // library, which refuses it while it still writes the receiver; the update log says why. The
    // receiver's end, when it comes, finds no transfer open and changes nothing: its record stays.
    void deviceThatLeftEndsTheWait()
    {
        UpdateBench b(olderDevices(), true, 20);
        QVERIFY(b.bench.ok());
        QVERIFY(b.open(cable(), CableKind));
        state().UpdateStageCount = 1;
        GivenUpTransfer transfer(b, [&b] { b.page->on_Receive_clicked(); });
        QVERIFY2(transfer.failure().isEmpty(), qPrintable(transfer.failure()));
        QCOMPARE(RegistryValues::UpdateFailInfo(), ReceiverFailure);

        // The library's upgrade thread is held: no waiting for its callbacks until it goes on.
        QVERIFY(SimulationControl::plugReceiver(QStringLiteral("R"), false));
        b.page->on_Mouse_clicked();
        QVERIFY2(b.waitForEnd(), "the mouse's update never ended");
        QVERIFY2(message() != state().UpdateDialog->PreviousNotEndedText,
                 "the mouse's update waited for the end of a receiver that had left");
        QCOMPARE(SimulationControl::calls(QStringLiteral("UsbUpgrade_Start")).size(), 2);
        QCOMPARE(state().MouseUpdateState.load(), 3);
        QVERIFY2(updateLog().contains("Cause: the upgrade of R is still under way"),
                 qPrintable(QStringLiteral("the update log holds \"%1\"")
                                .arg(QString::fromLatin1(updateLog()))));
        QCOMPARE(RegistryValues::UpdateFailInfo(), ReceiverFailure);

        transfer.letGo();
        QVERIFY2(waitForUpgradeEnds(), "the receiver's transfer never ended");
        QCOMPARE(RegistryValues::UpdateFailInfo(), ReceiverFailure);
        QCOMPARE(state().ReceiverUpdateState.load(), 3);
        QCOMPARE(b.hub->count(2), 0);
        QVERIFY(b.hub->labels.isEmpty());
        QCOMPARE(SimulationControl::bootMode(QStringLiteral("M")), 0);
    }

    // The engine gave up on the receiver's transfer, and the user opens the update again and
    // starts it while the library still writes the receiver: nothing is handed over, and the
    // dialog says the previous transfer has not ended yet. The old transfer then ends well: its
    // record goes, the receiver counts as updated, and the dialog says the update went through.
    void startFromTheDialogWhileAGivenUpTransferGoesOn()
    {
        UpdateBench b(olderDevices("0x0105"), true, 20);
        QVERIFY(b.bench.ok());
        QVERIFY(b.open(cable(), CableKind));
        state().UpdateStageCount = 1;
        GivenUpTransfer transfer(b, [&b] { b.page->on_Receive_clicked(); });
        QVERIFY2(transfer.failure().isEmpty(), qPrintable(transfer.failure()));
        QCOMPARE(state().ReceiverUpdateState.load(), 3);
        QCOMPARE(RegistryValues::UpdateFailInfo(), ReceiverFailure);

        // Started again as the update dialog starts it: the receiver waits in boot mode.
        QVERIFY(b.page->ChechIsUpDate());
        emit PostMsg::GetInstance()->SigUpdateStart();
        QVERIFY(b.waitForEnd());
        QVERIFY2(message() == state().UpdateDialog->PreviousNotEndedText,
                 qPrintable(QStringLiteral("the dialog shows \"%1\" on a start while the "
                                           "receiver's transfer had not ended")
                                .arg(message())));
        const int handedOver = SimulationControl::calls(QStringLiteral("UsbUpgrade_Start")).size();
        QVERIFY2(
            handedOver == 1,
            qPrintable(QStringLiteral("%1 images were handed to the library").arg(handedOver)));
        QCOMPARE(state().ReceiverUpdateState.load(), 3);

        transfer.letGo();
        QVERIFY2(waitForUpgradeEnds(), "the held transfer never ended");
        QCOMPARE(state().ReceiverUpdateState.load(), 2);
        QVERIFY2(RegistryValues::UpdateFailInfo().isEmpty(),
                 qPrintable(QStringLiteral("the record \"%1\" is left after the receiver was "
                                           "written")
                                .arg(RegistryValues::UpdateFailInfo())));
        QCOMPARE(SimulationControl::firmwareVersion(QStringLiteral("R")), 0x0102);
        QCOMPARE(b.hub->count(2), 1);
        QCOMPARE(b.hub->labels, QStringList{"0 v1.02"});
        QTRY_COMPARE_EXPECTED(message(), state().UpdateDialog->RepairDoneText);
    }

    // The engine gives up on the receiver's transfer while the library, too busy, holds its end
    // back; the receiver is unplugged, so that end is no longer waited for, and the mouse's
    // update is handed over. Then the library sends the ends: the receiver's, which wrote it or
    // not, and the mouse's, which fails at 60 % or goes through. Each settles its own transfer:
    // the receiver's tells no one, as the dialog shows the mouse's run by then, and the mouse's
    // result, record, version and words are its own.
    void endOfATransferLeftBehind_data()
    {
        QTest::addColumn<bool>("receiverWritten");
        QTest::addColumn<bool>("mouseWritten");
        QTest::newRow("the receiver written, the mouse fails") << true << false;
        QTest::newRow("the receiver failed, the mouse fails") << false << false;
        QTest::newRow("the receiver written, the mouse written") << true << true;
        QTest::newRow("the receiver failed, the mouse written") << false << true;
    }
    void endOfATransferLeftBehind()
    {
        QFETCH(bool, receiverWritten);
        QFETCH(bool, mouseWritten);
        UpdateBench b(olderDevices(), true, 20);
        QVERIFY(b.bench.ok());
        QVERIFY(b.open(cable(), CableKind));
        state().UpdateStageCount = 1;
        const QString mouseVerBefore = mouseVer();
        const MeetingClock meeting;
        SimulationControl::holdUpgradeEnds(true);
        const auto letGo = qScopeGuard([] {
            SimulationControl::holdUpgradeEnds(false);
            waitForUpgradeEnds();
        });
        if (!receiverWritten)
            SimulationControl::failNextUpgradeAt(60);

        b.page->on_Receive_clicked();
        QVERIFY2(QTest::qWaitFor([] { return SimulationControl::heldUpgradeEnds() == 1; },
                                 WaitLimit::ExpectedMs),
                 "the receiver's transfer never came to its end");
        SilenceNowMs += UpgradeWatchdog::LimitMs;
        QVERIFY2(b.waitForEnd(), "the update never ended once the library fell silent");
        QCOMPARE(state().ReceiverUpdateState.load(), 3);
        QCOMPARE(RegistryValues::UpdateFailInfo(), ReceiverFailure);

        QVERIFY(SimulationControl::plugReceiver(QStringLiteral("R"), false));
        if (!mouseWritten)
            SimulationControl::failNextUpgradeAt(60);
        b.hub->progress.clear();
        b.page->on_Mouse_clicked();
        QVERIFY2(
            QTest::qWaitFor(
                [] {
                    return SimulationControl::calls(QStringLiteral("UsbUpgrade_Start")).size() == 2;
                },
                WaitLimit::ExpectedMs),
            qPrintable(QStringLiteral("the mouse's image was not handed over once the "
                                      "receiver had left; the dialog says \"%1\"")
                           .arg(message())));
        QCOMPARE(RegistryValues::UpdateFailInfo(), QStringLiteral("210,4,12,10"));

        SimulationControl::holdUpgradeEnds(false);
        QVERIFY2(b.waitForEnd(), "the mouse's update never ended");
        QVERIFY2(waitForUpgradeEnds(), "the library never sent every end");
        QCOMPARE(SimulationControl::firmwareVersion(QStringLiteral("R")),
                 receiverWritten ? 0x0102 : 0x0101);
        QCOMPARE(SimulationControl::bootMode(QStringLiteral("M")), mouseWritten ? 0 : 1);
        const int mouseState = state().MouseUpdateState.load();
        QVERIFY2(mouseState == (mouseWritten ? 2 : 3),
                 qPrintable(QStringLiteral("the mouse's update state is %1").arg(mouseState)));
        QVERIFY2(b.hub->count(2) == (mouseWritten ? 1 : 0),
                 qPrintable(QStringLiteral("success was said %1 times, failure %2 times")
                                .arg(b.hub->count(2))
                                .arg(b.hub->count(1))));
        QCOMPARE(b.hub->count(1), mouseWritten ? 0 : 1);
        // A mouse that failed keeps its record. One written brings back the receiver's record it
        // replaced, unless the receiver's own end said it was written.
        const QString record = RegistryValues::UpdateFailInfo();
        const QString expected = !mouseWritten     ? QStringLiteral("210,4,12,10")
                                 : receiverWritten ? QString()
                                                   : ReceiverFailure;
        QVERIFY2(record == expected,
                 qPrintable(QStringLiteral("the record is \"%1\", not \"%2\", with the mouse "
                                           "in %3 mode")
                                .arg(record, expected,
                                     SimulationControl::bootMode(QStringLiteral("M")) != 0
                                         ? QStringLiteral("boot")
                                         : QStringLiteral("normal"))));
        QVERIFY2(
            mouseVer() == (mouseWritten ? QStringLiteral("v1.05") : mouseVerBefore),
            qPrintable(QStringLiteral("the mouse's version is kept as \"%1\"").arg(mouseVer())));
        // The receiver's end changed nothing the page shows.
        QCOMPARE(state().ReceiverUpdateState.load(), 3);
        QVERIFY2(!b.hub->labels.contains(QStringLiteral("0 v1.02")),
                 "the page was told the version of a receiver that had left");
    }

    // Both devices were to be updated. The engine gives up on the receiver's transfer, and the
    // transfer then writes the receiver after all: the dialog's failure gives way to the words
    // that the receiver was written and the mouse was not, its bar at half way; no stage follows.
    void receiverWrittenLateWithTheMouseToFollow()
    {
        UpdateBench b(olderDevices(), true, 20);
        QVERIFY(b.bench.ok());
        QVERIFY(b.open(cable(), CableKind));
        state().UpdateStageCount = 2;
        GivenUpTransfer transfer(b, [&b] { b.page->on_Receive_clicked(); });
        QVERIFY2(transfer.failure().isEmpty(), qPrintable(transfer.failure()));
        QCOMPARE(b.hub->count(1), 1);

        transfer.letGo();
        QVERIFY2(waitForUpgradeEnds(), "the held transfer never ended");
        QTRY_COMPARE_EXPECTED(message(), state().UpdateDialog->ReceiverWrittenText);
        QCOMPARE(child<QProgressBar>(State().UpdateDialog, "progressBar_2")->value(), 50);
        QCOMPARE(state().ReceiverUpdateState.load(), 2);
        QCOMPARE(state().MouseUpdateState.load(), 0);
        QCOMPARE(b.hub->count(2), 0);
        QVERIFY2(RegistryValues::UpdateFailInfo().isEmpty(),
                 qPrintable(QStringLiteral("the record \"%1\" is left after the receiver was "
                                           "written")
                                .arg(RegistryValues::UpdateFailInfo())));
        QCOMPARE(SimulationControl::calls(QStringLiteral("UsbUpgrade_Start")).size(), 1);
    }

    // Both devices were to be updated: the receiver is written, and the library refuses the
    // mouse's image, whose firmware does not match its checksum. The end says that the receiver
    // was written and the mouse was not, not that nothing could be written; the mouse keeps its
    // firmware and no record names it.
    void mouseImageRefusedAfterTheReceiver()
    {
        UpdateBench b(olderDevices(), false);
        QVERIFY(b.bench.ok());
        writeFirmwareImage(b.bench.appFolder(), QStringLiteral("receiver.bin"),
                           FirmwareHeader::ReceiverTarget, 0x0102, "ZR35_RX4K");
        QVERIFY(writeDamagedImage(b.bench.appFolder(), FirmwareHeader::MouseTarget, 0x0105,
                                  "ZR35_M10"));
        QVERIFY(b.open(cable(), CableKind));
        QCOMPARE(int(state().MouseFirmwareNew.load()), 1);
        state().UpdateStageCount = 2;

        b.page->on_Receive_clicked();
        QVERIFY(b.waitForEnd());
        QCOMPARE(state().ReceiverUpdateState.load(), 2);
        QCOMPARE(state().MouseUpdateState.load(), 3);
        QVERIFY2(updateLog().contains("Cause: firmware checksum wrong"),
                 qPrintable(QStringLiteral("the update log holds \"%1\"")
                                .arg(QString::fromLatin1(updateLog()))));
        QTRY_COMPARE_EXPECTED(message(), state().UpdateDialog->ReceiverWrittenText);
        QVERIFY2(b.hub->count(1) == 0, "the end said that nothing could be written");
        QCOMPARE(SimulationControl::firmwareVersion(QStringLiteral("R")), 0x0102);
        QCOMPARE(SimulationControl::firmwareVersion(QStringLiteral("M")), 0x0104);
        QCOMPARE(SimulationControl::bootMode(QStringLiteral("M")), 0);
        QCOMPARE(RegistryValues::UpdateFailInfo(), QString());
    }

    // The mouse's own update, its image there but unreadable: nothing is installed, but the mouse
    // is not known to be current, so nothing says it is up to date and its next start looks at the
    // image again.
    void mouseImageUnreadOnItsOwn()
    {
        QVERIFY2(PermissionsBind, "this program could not be bound to file permissions");
        UpdateBench b(olderDevices(), false);
        QVERIFY(b.bench.ok());
        writeFirmwareImage(b.bench.appFolder(), QStringLiteral("m10.bin"),
                           FirmwareHeader::MouseTarget, 0x0105, "ZR35_M10");
        QVERIFY(makeUnreadable(b.bench.appFolder() + QStringLiteral("/bin/m10.bin")));
        QVERIFY(b.open(cable(), CableKind));
        state().UpdateStageCount = 1;

        b.page->on_Mouse_clicked();
        QVERIFY(b.waitForEnd());
        QVERIFY2(state().MouseUpdateState.load() == 0,
                 qPrintable(QStringLiteral("the mouse's update state is %1, as if it had nothing "
                                           "to install")
                                .arg(state().MouseUpdateState.load())));
        QVERIFY2(!b.page->MouseUpToDate, "the mouse counts as up to date");
        const QString caption = child<QToolButton>(b.page.get(), "Receive_2")->text();
        QVERIFY2(caption != b.page->UpToDateCaption,
                 qPrintable(QStringLiteral("the update button says \"%1\"").arg(caption)));
        QVERIFY(SimulationControl::calls(QStringLiteral("UsbUpgrade_Start")).isEmpty());
    }

    // A transfer's record is settled before the transfer lets a new one begin: a start at that
    // moment arms its own record against the one its device left, never against one still to be
    // removed or written again. Seen as each transfer closes, the record is already what the end
    // leaves.
    void recordSettledBeforeTheTransferCloses_data()
    {
        QTest::addColumn<int>("failsAt");
        QTest::addColumn<bool>("givenUp");
        QTest::addColumn<QString>("left");
        QTest::newRow("written") << -1 << false << QString();
        QTest::newRow("failed") << 60 << false << ReceiverFailure;
        QTest::newRow("written after the engine gave up") << -1 << true << QString();
    }
    void recordSettledBeforeTheTransferCloses()
    {
        QFETCH(int, failsAt);
        QFETCH(bool, givenUp);
        QFETCH(QString, left);
        UpdateBench b(olderDevices("0x0105"), true, 20);
        QVERIFY(b.bench.ok());
        QVERIFY(b.open(cable(), CableKind));
        state().UpdateStageCount = 1;
        SimulationControl::failNextUpgradeAt(failsAt);
        static QMutex seenLock;
        static QStringList seen;
        seen.clear();
        UpgradeTransfer::SetOnCloseForTests([](int) {
            QMutexLocker lock(&seenLock);
            seen << RegistryValues::UpdateFailInfo();
        });
        const auto unhook = qScopeGuard([] { UpgradeTransfer::SetOnCloseForTests(nullptr); });

        if (givenUp) {
            GivenUpTransfer transfer(b, [&b] { b.page->on_Receive_clicked(); });
            QVERIFY2(transfer.failure().isEmpty(), qPrintable(transfer.failure()));
            transfer.letGo();
        } else {
            b.page->on_Receive_clicked();
            QVERIFY(b.waitForEnd());
        }
        QVERIFY2(waitForUpgradeEnds(), "the receiver's end never came");
        QCOMPARE(RegistryValues::UpdateFailInfo(), left);
        QMutexLocker lock(&seenLock);
        QVERIFY2(seen == QStringList{left},
                 qPrintable(QStringLiteral("as the transfer closed the record was \"%1\", not "
                                           "\"%2\"")
                                .arg(seen.join(QStringLiteral("\", \"")), left)));
    }
};

ZR35_TEST_MAIN(TestUpdateEngine)
#include "tst_updateengine.moc"
