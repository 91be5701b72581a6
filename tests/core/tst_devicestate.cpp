/*
 * Tests the shared device state: how ResetForTest restores initial values, whether values stay
 * whole when several threads read and write them, how selection generations are counted, followed
 * and continued, how pass requests are counted, and how the lock order is checked. The record is
 * handled as raw bytes, so a writer can fill it with one byte value and a reader can spot a torn
 * copy as a record whose bytes differ. Each lock-order row runs in a child process, because a
 * debug build ends the program at the first wrong nesting. init resets the state before every test
 * function, so values set by one test do not leak into the next.
 */
#include "core/devicestate.h"

#include "tests/support/ownprocess.h"
#include "tests/support/testmain.h"

#include <QtTest>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

namespace {
// The record as bytes: the tests need whole-record patterns, not its fields.
unsigned char *bytesOf(FlashDataMap &record)
{
    // A byte view of the whole record, used for memset fills and for poking single bytes at fixed
    // offsets.
    return reinterpret_cast<unsigned char *>(&record);
}

const unsigned char *bytesOf(const FlashDataMap &record)
{
    return reinterpret_cast<const unsigned char *>(&record);
}

// True when every byte equals the first. A record filled by one memset and copied whole stays
// uniform, while a copy that mixes two writers' fills does not.
bool isUniform(const FlashDataMap &record)
{
    const unsigned char *bytes = bytesOf(record);
    for (size_t i = 1; i < sizeof(FlashDataMap); ++i) {
        if (bytes[i] != bytes[0])
            return false;
    }
    return true;
}

// The child test checks for this environment variable to know it is running in the process started
// by wrongLockOrderEndsTheProgram.
const char LockOrderChildVariable[] = "ZR35_LOCK_ORDER_CHILD";

// One lock of the device state taken inside another, against their order.
enum class Nesting
{
    LinkInsideRecord,
    SelectionInsideRecord,
    LinkInsideSelection,
    RecordInsideValue,
    ValueInsideValue,
    LinkInsideLink,
};

// Each case holds one lock through with() and takes a second one inside the lambda through get().
// The lambda returns the inner value only so that the inner get() happens. In a debug build no
// case is expected to return.
void takeNested(Nesting nesting)
{
    DeviceState &s = State();
    switch (nesting) {
    case Nesting::LinkInsideRecord:
        s.CurrentFlashData.with([&](FlashDataMap &) { return s.Link.get(); });
        break;
    case Nesting::SelectionInsideRecord:
        s.CurrentFlashData.with([&](FlashDataMap &) { return s.Selection.get(); });
        break;
    case Nesting::LinkInsideSelection:
        s.CurrentDeviceInfo.with([&](DeviceAllInfo &) { return s.Link.get(); });
        break;
    case Nesting::RecordInsideValue:
        s.DeviceCacheName.with([&](QString &) { return s.CurrentFlashData.get(); });
        break;
    case Nesting::ValueInsideValue:
        s.DeviceCacheName.with([&](QString &) { return s.OnlineCacheName.get(); });
        break;
    case Nesting::LinkInsideLink:
        s.Link.with([&](DeviceLinkBook &) { return s.Link.get(); });
        break;
    }
}

// The parent and child tests share these rows, so the data tag passed to the child names the same
// row. The message is the text the parent expects after "Lock order: " in the child's output.
void nestings()
{
    QTest::addColumn<int>("nesting");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("link inside record")
        << int(Nesting::LinkInsideRecord)
        << QByteArray("the device link's book taken while the device record is held");
    QTest::newRow("selection inside record")
        << int(Nesting::SelectionInsideRecord)
        << QByteArray("the selection taken while the device record is held");
    QTest::newRow("link inside selection")
        << int(Nesting::LinkInsideSelection)
        << QByteArray("the device link's book taken while the selection is held");
    QTest::newRow("record inside another value")
        << int(Nesting::RecordInsideValue)
        << QByteArray("the device record taken while a shared value is held");
    QTest::newRow("value inside another value")
        << int(Nesting::ValueInsideValue)
        << QByteArray("a shared value taken while a shared value is held");
    QTest::newRow("link inside itself")
        << int(Nesting::LinkInsideLink)
        << QByteArray("the device link's book taken while the device link's book is held");
}
} // namespace

class TestDeviceState : public QObject
{
    Q_OBJECT

private slots:
    void init() { DeviceState::ResetForTest(); }

    // Kinds 0, 1, 4 and 5 are expected to be wireless and 2, 3 and 0xFF wired. 0x0D is kind 5 with
    // 0x08 added and is expected wired, although 5 alone is not.
    void wiredFromKind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("wired");
        QTest::newRow("receiver class 1") << 0 << 0;
        QTest::newRow("receiver with its own LED") << 1 << 0;
        QTest::newRow("cable") << 2 << 1;
        QTest::newRow("cable 3") << 3 << 1;
        QTest::newRow("receiver class 2") << 4 << 0;
        QTest::newRow("receiver class 8") << 5 << 0;
        QTest::newRow("receiver bits plus 0x08") << 0x0D << 1;
        QTest::newRow("all bits") << 0xFF << 1;
    }

    void wiredFromKind()
    {
        QFETCH(int, kind);
        QFETCH(int, wired);
        // The kind is passed as a byte, so each row's value must fit in 0..0xFF.
        QCOMPARE(int(DeviceAllInfo::WiredFromKind(quint8(kind))), wired);
    }

    void resetForTestRestoresInitialValues()
    {
        // Moves fields of every kind (flags, pass requests, path, timer, description, record) away
        // from their initial values, so the reset has something to restore in each of them.
        DeviceState *state = DeviceState::instance();
        state->UpdateIdle = 0;
        state->ReadAllPending.request();
        state->OnDevicePage = 1;
        state->CurrentLanguage = 1;
        state->DevicePath.set("a");
        state->ConfigRereadTimer.with([](ThrottleClock &timer) { timer.start(); });
        DeviceAllInfo device;
        device.Vid = QStringLiteral("0x3D7A");
        device.ReceiverId = {1, 2, 3};
        state->CurrentDeviceInfo.set(device);
        // A single 7 at byte 100 makes the record non-uniform, so the isUniform check after the
        // reset proves the whole record was cleared.
        state->CurrentFlashData.with([](FlashDataMap &record) { bytesOf(record)[100] = 7; });

        DeviceState::ResetForTest();

        // The reset works in place: the instance pointer does not change, so references to the
        // state taken earlier stay valid.
        QCOMPARE(DeviceState::instance(), state);
        QCOMPARE(int(state->UpdateIdle), 1);
        QVERIFY(!state->ReadAllPending.pending());
        QCOMPARE(int(state->OnDevicePage), 0);
        QCOMPARE(int(state->CurrentLanguage), 0);
        QVERIFY(state->DevicePath.get().isEmpty());
        QVERIFY(!state->ConfigRereadTimer.get().isValid());
        QCOMPARE(state->CurrentDeviceInfo.get().Vid, QStringLiteral("0"));
        QVERIFY(state->CurrentDeviceInfo.get().ReceiverId.isEmpty());
        const FlashDataMap record = state->CurrentFlashData.get();
        QVERIFY(isUniform(record));
        QCOMPARE(int(bytesOf(record)[0]), 0);
    }

    // The GUI thread, the service pass and callback threads replace and change the record and
    // the description at the same time: no reader may see a half-written value and no in-place
    // change may be lost.
    void concurrentAccessKeepsValuesWhole()
    {
        // Three writers and three readers each run 300 rounds against the same record, description
        // and path. Any reader check that fails counts as one error.
        DeviceState *state = DeviceState::instance();
        constexpr int Writers = 3;
        constexpr int Readers = 3;
        constexpr int Rounds = 300;
        std::atomic<int> tornRecords{0};
        std::atomic<int> mixedDescriptions{0};
        std::atomic<int> mixedPaths{0};

        std::vector<std::thread> threads;
        for (int w = 0; w < Writers; ++w) {
            threads.emplace_back([state, w] {
                for (int round = 0; round < Rounds; ++round) {
                    // Each write uses one byte value, derived from the writer and the round and
                    // truncated to a byte. For example, writer 1 in round 50 gives 350, which is
                    // stored as 94.
                    const unsigned char fill = static_cast<unsigned char>(w * Rounds + round);
                    FlashDataMap record;
                    std::memset(bytesOf(record), fill, sizeof record);
                    state->CurrentFlashData.set(record);
                    DeviceAllInfo device;
                    // Path and Vid come from the same fill, so a whole description always has Path
                    // equal to "/dev/hidraw" followed by Vid. The readers check exactly this.
                    device.Path = QStringLiteral("/dev/hidraw%1").arg(int(fill));
                    device.Vid = QString::number(int(fill));
                    state->CurrentDeviceInfo.set(device);
                    // The path is fill % 40 + 1 copies of the writer's own letter, so it is 1 to
                    // 40 bytes long. A path with mixed letters means two writes were mixed.
                    state->DevicePath.set(QByteArray(fill % 40 + 1, char('a' + w)));
                    if (round & 1)
                        state->ReadAllPending.request();
                    else
                        state->ReadAllPending.clear();
                    // An atomic count, so the final total must be exactly Writers * Rounds.
                    state->ImportResult.fetch_add(1);
                }
            });
        }
        for (int r = 0; r < Readers; ++r) {
            // Readers capture the counters by reference, while writers capture only the state
            // pointer and their index.
            threads.emplace_back([&, state] {
                for (int round = 0; round < Rounds; ++round) {
                    if (!isUniform(state->CurrentFlashData.get()))
                        ++tornRecords;
                    const DeviceAllInfo device = state->CurrentDeviceInfo.get();
                    // An empty path is allowed: it is the description held before any writer has
                    // set one.
                    if (device.Path != QStringLiteral("/dev/hidraw%1").arg(device.Vid) &&
                        !device.Path.isEmpty())
                        ++mixedDescriptions;
                    const QByteArray path = state->DevicePath.get();
                    // The first byte occurs as often as the path is long only when every byte is
                    // the same letter.
                    if (!path.isEmpty() && path.count(path.at(0)) != path.size())
                        ++mixedPaths;
                    (void)state->ReadAllPending.pending();
                }
            });
        }
        for (auto &thread : threads)
            thread.join();
        // The vector is emptied after the joins, so that it holds only the counter threads next.
        threads.clear();

        // A counter kept inside the record, changed in place from several threads at once.
        state->CurrentFlashData.set(FlashDataMap());
        for (int t = 0; t < 4; ++t) {
            threads.emplace_back([state] {
                for (int round = 0; round < Rounds; ++round) {
                    state->CurrentFlashData.with([](FlashDataMap &record) {
                        quint32 counter;
                        std::memcpy(&counter, bytesOf(record), sizeof counter);
                        ++counter;
                        std::memcpy(bytesOf(record), &counter, sizeof counter);
                    });
                }
            });
        }
        for (auto &thread : threads)
            thread.join();

        QCOMPARE(tornRecords.load(), 0);
        QCOMPARE(mixedDescriptions.load(), 0);
        QCOMPARE(mixedPaths.load(), 0);
        QCOMPARE(int(state->ImportResult), Writers * Rounds);
        quint32 counter = 0;
        const FlashDataMap record = state->CurrentFlashData.get();
        std::memcpy(&counter, bytesOf(record), sizeof counter);
        QCOMPARE(counter, quint32(4 * Rounds));
    }

    // A pass reads the selection once: the description and the path it gets belong to one
    // device, and a new device, a new path or a page left gives a new generation, while a change
    // of the description that keeps the device does not.
    void selectionIsReadWhole()
    {
        DeviceState::ResetForTest();
        DeviceSelection &selection = DeviceState::instance()->Selection;
        constexpr int Rounds = 2000;
        std::atomic<int> mixed{0};
        std::atomic<bool> done{false};
        // The selector selects 2000 devices, each with its own path, while the pass thread keeps
        // reading snapshots.
        std::thread selector([&] {
            for (int round = 0; round < Rounds; ++round) {
                DeviceAllInfo device;
                device.Path = QStringLiteral("sim/device-%1").arg(round);
                selection.select(device);
            }
            done = true;
        });
        std::thread pass([&] {
            quint64 last = 0;
            while (!done.load()) {
                const DeviceSelection::Snapshot seen = selection.get();
                // A snapshot is counted as mixed when its description's path differs from its
                // path, or when its generation is lower than the one seen before it.
                if (seen.Info.Path.toLatin1() != seen.Path || seen.Generation < last)
                    ++mixed;
                last = seen.Generation;
            }
        });
        selector.join();
        pass.join();
        QCOMPARE(mixed.load(), 0);

        // A change to the description that keeps the device, and setting the path it already has,
        // must both leave the generation alone. A different path adds one, and renew adds one
        // more.
        const quint64 before = selection.generation();
        DeviceState::instance()->CurrentDeviceInfo.with(
            [](DeviceAllInfo &info) { info.Online = 1; });
        DeviceState::instance()->DevicePath.set(selection.get().Path);
        QCOMPARE(selection.generation(), before);
        DeviceState::instance()->DevicePath.set("sim/elsewhere");
        QCOMPARE(selection.generation(), before + 1);
        selection.renew();
        QCOMPARE(selection.generation(), before + 2);
        // An update bound to a stale generation is refused and changes nothing, so Online stays 1.
        QVERIFY(!selection.updateIf(before, [](DeviceAllInfo &info) { info.Online = 0; }));
        QCOMPARE(int(selection.get().Info.Online), 1);
    }

    // The page following the same device to another connection makes a new generation that
    // continues the one before: what was asked for the device still counts. Any other new
    // generation starts afresh.
    void followedSelectionContinues_data()
    {
        // Four ways for the generation made by follow() to end: select, renew, a new path, or a
        // description whose path differs from the held path.
        QTest::addColumn<QString>("then");
        QTest::newRow("another device selected") << "select";
        QTest::newRow("page left") << "renew";
        QTest::newRow("another path") << "path";
        QTest::newRow("a description of another path") << "description";
    }
    void followedSelectionContinues()
    {
        QFETCH(QString, then);
        DeviceState &s = *DeviceState::instance();
        DeviceAllInfo receiver;
        receiver.Path = QStringLiteral("sim/receiver");
        s.Selection.select(receiver);
        const quint64 onReceiver = s.Selection.generation();
        DeviceAllInfo cable;
        cable.Path = QStringLiteral("sim/cable");
        // follow() moves the path and the description to the cable together and adds one
        // generation.
        s.Selection.follow(cable);
        const quint64 onCable = s.Selection.generation();
        QCOMPARE(onCable, onReceiver + 1);
        QCOMPARE(s.DevicePath.get(), QByteArray("sim/cable"));
        QCOMPARE(s.CurrentDeviceInfo.get().Path, cable.Path);
        // Both the receiver's and the cable's generations continue, but the generation before
        // them, the generation after them and 0 do not.
        QVERIFY(s.Selection.continues(onReceiver));
        QVERIFY(s.Selection.continues(onCable));
        QVERIFY(!s.Selection.continues(onReceiver - 1));
        QVERIFY(!s.Selection.continues(onCable + 1));
        QVERIFY(!s.Selection.continues(0));

        // In the last case the receiver's description is set while the path is still the cable's,
        // so description and path name different paths.
        if (then == QLatin1String("select"))
            s.Selection.select(receiver);
        else if (then == QLatin1String("renew"))
            s.Selection.renew();
        else if (then == QLatin1String("path"))
            s.DevicePath.set("sim/elsewhere");
        else
            s.CurrentDeviceInfo.set(receiver);
        // After any of the four, only the newest generation continues.
        QVERIFY(s.Selection.continues(s.Selection.generation()));
        QVERIFY(!s.Selection.continues(onReceiver));
        QVERIFY(!s.Selection.continues(onCable));
    }

    // The device state's locks nest in one order; a debug build ends the program, naming both
    // locks, at the first lock taken against it (where the other order would one day deadlock,
    // and the same lock twice deadlocks at once).
    void wrongLockOrderEndsTheProgram_data() { nestings(); }
    // Runs the matching child row alone in another process with the variable set. It expects the
    // child to finish, to fail, and to print "Lock order: " followed by the row's message.
    void wrongLockOrderEndsTheProgram()
    {
#ifdef QT_NO_DEBUG
        QSKIP("the lock order is checked in debug builds");
#else
        QFETCH(QByteArray, message);
        const OwnProcessRun child = runTestFunctionAlone(QStringLiteral("takeLocksInChild:") +
                                                             QLatin1String(QTest::currentDataTag()),
                                                         LockOrderChildVariable);
        QVERIFY(child.finished);
        QVERIFY(child.failed);
        QVERIFY2(child.output.contains("Lock order: " + message), child.output.constData());
#endif
    }

    // Runs only inside the child of the test above.
    void takeLocksInChild_data()
    {
        nestings();
    }
    void takeLocksInChild()
    {
        // Outside the child this is skipped, so a normal run of the whole suite is not ended by
        // the lock check.
        if (!qEnvironmentVariableIsSet(LockOrderChildVariable))
            QSKIP("runs in the child process of wrongLockOrderEndsTheProgram");
        QFETCH(int, nesting);
        takeNested(Nesting(nesting));
        // Reached only if takeNested returned, that is, if the wrong nesting went unnoticed.
        QFAIL("the locks were taken against their order unnoticed");
    }

    // Each request for a pass counts: one made while a pass runs is still owed when it ends.
    void passRequestsAreCounted()
    {
        // begin() returns a token for the requests it serves, and served(token) settles only
        // those. A request made after begin() stays pending, and clear() drops any request.
        PassRequests requests;
        QVERIFY(!requests.pending());
        requests.request();
        const quint64 serving = requests.begin();
        requests.request(); // while the pass runs
        requests.served(serving);
        QVERIFY(requests.pending());
        requests.served(requests.begin());
        QVERIFY(!requests.pending());
        requests.request();
        requests.clear();
        QVERIFY(!requests.pending());
    }
};

ZR35_TEST_MAIN(TestDeviceState)
#include "tst_devicestate.moc"
