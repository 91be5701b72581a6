/*
 * Tests the writes of single settings. A successful write must change the held record and the
 * simulated mouse's stored record in the same way, with exactly one ProtocolDataUpdate call and no
 * offline notice. Writes made offline, or against a record not read from the selected device, must
 * change nothing and raise OffLine notices as expected. Writes with an index out of range must be
 * refused before any library operation. init selects the receiver with its server running, makes a
 * new recorder and clears the simulation log, so counts start from zero in each test. cleanup
 * stops the server and waits for library callbacks before the recorder is destroyed.
 */
#include "core/deviceeventcallback.h"
#include "core/devicelink.h"
#include "core/devicestate.h"
#include "core/devicewrite.h"
#include "platform/devicelib/devicelib.h"
#include "platform/devicelib/simulationcontrol.h"
#include "tests/linksupport/hubrecorder.h"
#include "tests/linksupport/linkfixture.h"
#include "tests/support/librarycallbacks.h"
#include "tests/support/records.h"
#include "tests/support/testmain.h"

#include <cstring>
#include <functional>

namespace {

constexpr auto &state = State;

// Returns a copy of the held record, so it can be compared with a later copy.
FlashDataMap current()
{
    return state().CurrentFlashData.get();
}

using Write = std::function<bool()>;
using Expect = std::function<void(FlashDataMap &)>;

} // namespace

// Both function types must be declared as metatypes to be used as QTest data columns.
Q_DECLARE_METATYPE(Write)
Q_DECLARE_METATYPE(Expect)

class TestDeviceWrite : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(LinkFixture::selectReceiverWithServer());
        m_recorder.reset(new HubRecorder);
        SimulationControl::clearLog();
    }
    void cleanup()
    {
        DeviceLink::StopServer();
        QVERIFY(waitForLibraryCallbacks());
        m_recorder.reset();
    }

    void writeReachesTheMouse_data()
    {
        QTest::addColumn<Write>("write");
        QTest::addColumn<Expect>("expect");
        QTest::newRow("report rate 2000 Hz") << Write([] { return WriteReportRate(16); })
                                             << Expect([](FlashDataMap &r) { r.ReportRate = 16; });
        // Only the low byte is expected to be stored: 0x103 becomes 3.
        QTest::newRow("low byte only")
            << Write([] { return WriteLod(0x103); }) << Expect([](FlashDataMap &r) { r.Lod = 3; });
        QTest::newRow("sleep time") << Write([] { return WriteSleepTime(240); })
                                    << Expect([](FlashDataMap &r) { r.SleepTime = 240; });
        QTest::newRow("debounce") << Write([] { return WriteDebounceTime(7); })
                                  << Expect([](FlashDataMap &r) { r.DebounceTime = 7; });
        QTest::newRow("dpi value")
            << Write([] { return WriteDpiValue(7, 0x40, 0x40, 2); }) << Expect([](FlashDataMap &r) {
                   r.DpiStages[7].CodeX = 0x40;
                   r.DpiStages[7].CodeY = 0x40;
                   r.DpiStages[7].Flags = 2;
               });
        QTest::newRow("dpi colour")
            << Write([] { return WriteDpiColor(2, 10, 20, 30); }) << Expect([](FlashDataMap &r) {
                   r.DpiStages[2].Red = 10;
                   r.DpiStages[2].Green = 20;
                   r.DpiStages[2].Blue = 30;
               });
        QTest::newRow("light colour")
            << Write([] { return WriteLightColor(1, 2, 3); }) << Expect([](FlashDataMap &r) {
                   r.LightRed = 1;
                   r.LightGreen = 2;
                   r.LightBlue = 3;
               });
        QTest::newRow("button function") << Write([] { return WriteButtonFunction(15, 1, 4, 0); })
                                         << Expect([](FlashDataMap &r) {
                                                r.ButtonFunctions[15] = {1, 4, 0};
                                            });
        // The expectation zeroes the whole slot before filling in the two events, so every byte
        // after them is expected to be zero on the mouse as well.
        QTest::newRow("key record") << Write([] {
            const ButtonFunction f{5, 0, 0};
            KeyRecord keys{};
            keys.Count = 2;
            keys.Events[0].Kind = 1;
            keys.Events[0].setCode(0x04);
            keys.Events[0].setDelay(10);
            keys.Events[1] = keys.Events[0];
            keys.Events[1].Action = 1;
            return WriteButtonKeyRecord(3, &f, &keys);
        }) << Expect([](FlashDataMap &r) {
            r.ButtonFunctions[3] = {5, 0, 0};
            std::memset(&r.KeyRecords[3], 0, sizeof(KeyRecord));
            r.KeyRecords[3].Count = 2;
            r.KeyRecords[3].Events[0].Kind = 1;
            r.KeyRecords[3].Events[0].setCode(0x04);
            r.KeyRecords[3].Events[0].setDelay(10);
            r.KeyRecords[3].Events[1] = r.KeyRecords[3].Events[0];
            r.KeyRecords[3].Events[1].Action = 1;
        });
        QTest::newRow("macro") << Write([] {
            const ButtonFunction f{6, 0, 1};
            MacroRecord macro{};
            macro.setName("copy", 4);
            macro.EventCount = 1;
            macro.Events[0].Kind = 1;
            macro.Events[0].setCode(0x06);
            return WriteButtonMacro(11, &f, &macro);
        }) << Expect([](FlashDataMap &r) {
            r.ButtonFunctions[11] = {6, 0, 1};
            std::memset(&r.Macros[11], 0, sizeof(MacroRecord));
            r.Macros[11].setName("copy", 4);
            r.Macros[11].EventCount = 1;
            r.Macros[11].Events[0].Kind = 1;
            r.Macros[11].Events[0].setCode(0x06);
        });
        // Stages 2 and 5 are read from the held record before the write. With these arguments the
        // expected record has the two stages swapped, current stage 2 and stage count 3.
        QTest::newRow("stage order swaps") << Write([] {
            const FlashDataMap r = current();
            const DpiStage stage2 = r.DpiStages[2];
            const DpiStage stage5 = r.DpiStages[5];
            return WriteDpiStageOrder(&stage2, &stage5, 2, 5, 2);
        }) << Expect([](FlashDataMap &r) {
            std::swap(r.DpiStages[2], r.DpiStages[5]);
            r.CurrentDpiStage = 2;
            r.DpiStageCount = 3;
        });
    }
    void writeReachesTheMouse()
    {
        QFETCH(Write, write);
        QFETCH(Expect, expect);
        // The expected record starts as a copy of the held record, so only the fields that the
        // expectation touches may differ after the write.
        FlashDataMap expected = current();
        expect(expected);

        QVERIFY(write());

        COMPARE_RECORDS(current(), expected);
        COMPARE_RECORDS(LinkFixture::storedRecord(), expected);
        // Each write must make exactly one ProtocolDataUpdate call.
        QCOMPARE(LinkFixture::calls("ProtocolDataUpdate"), 1);
        QCOMPARE(m_recorder->count("OffLine(0)"), 0);
    }

    void lightSwitchedOffKeepsItsEffect()
    {
        // Mode 0 only switches the light off and keeps the last effect: the DPI light keeps mode 2
        // with DpiLightOn 0. A nonzero mode sets both the mode and the on flag. The main light is
        // checked the same way in the held record.
        QVERIFY(WriteDpiLightMode(2));
        QVERIFY(WriteDpiLightMode(0));
        QCOMPARE(int(LinkFixture::storedRecord().DpiLightMode), 2);
        QCOMPARE(int(LinkFixture::storedRecord().DpiLightOn), 0);
        QVERIFY(WriteDpiLightMode(1));
        QCOMPARE(int(LinkFixture::storedRecord().DpiLightMode), 1);
        QCOMPARE(int(LinkFixture::storedRecord().DpiLightOn), 1);

        QVERIFY(WriteLightMode(4));
        QVERIFY(WriteLightMode(0));
        QCOMPARE(int(current().LightMode), 4);
        QCOMPARE(int(current().LightOn), 0);
    }

    void offlineWritesNothing_data()
    {
        // Only the button and sensor filling flags hold back the notice; the lighting flag does
        // not.
        QTest::addColumn<int>("filling"); // 0 none, 1 button page, 2 sensor page, 3 lighting page
        QTest::addColumn<int>("notices");
        QTest::newRow("no page filling") << 0 << 1;
        QTest::newRow("button page filling") << 1 << 0;
        QTest::newRow("sensor page filling") << 2 << 0;
        QTest::newRow("lighting page is not asked") << 3 << 1;
    }
    void offlineWritesNothing()
    {
        QFETCH(int, filling);
        QFETCH(int, notices);
        QVERIFY(SimulationControl::setOnline(QStringLiteral("M1"), false));
        state().ButtonFilling = filling == 1;
        state().SensorFilling = filling == 2;
        state().LightFilling = filling == 3;
        const FlashDataMap before = current();

        // Three refused calls raise one notice each when notices is 1, hence the expected count of
        // 3 * notices.
        QVERIFY(!WriteReportRate(64));
        QVERIFY(!WriteButtonFunction(0, 1, 1, 0));
        QVERIFY(!CheckDeviceOnline());

        COMPARE_RECORDS(current(), before);
        QCOMPARE(LinkFixture::calls("ProtocolDataUpdate"), 0);
        QCOMPARE(m_recorder->count("OffLine(0)"), 3 * notices);
        // The filling flags are cleared again, so later test functions start without them.
        state().ButtonFilling = 0;
        state().SensorFilling = 0;
        state().LightFilling = 0;
    }

    void outOfRangeIndexesAreRefused_data()
    {
        QTest::addColumn<Write>("write");
        const DpiStage stage{};
        // The refused rows show button slots from 0 to 15 and stages from 0 to 7: 16, 99, 8 and -1
        // are all refused. The stage is captured by value in the last two rows.
        QTest::newRow("slot 16") << Write([] { return WriteButtonFunction(16, 1, 1, 0); });
        QTest::newRow("slot -1") << Write([] { return WriteButtonFunction(-1, 1, 1, 0); });
        QTest::newRow("key record slot 16") << Write([] {
            const ButtonFunction f{5, 0, 0};
            const KeyRecord keys{};
            return WriteButtonKeyRecord(16, &f, &keys);
        });
        QTest::newRow("macro slot 99") << Write([] {
            const ButtonFunction f{6, 0, 0};
            const MacroRecord macro{};
            return WriteButtonMacro(99, &f, &macro);
        });
        QTest::newRow("stage 8") << Write([] { return WriteDpiValue(8, 1, 1, 0); });
        QTest::newRow("colour stage -1") << Write([] { return WriteDpiColor(-1, 1, 1, 1); });
        QTest::newRow("stage order n 8")
            << Write([stage] { return WriteDpiStageOrder(&stage, &stage, 1, 2, 8); });
        QTest::newRow("stage order j 8")
            << Write([stage] { return WriteDpiStageOrder(&stage, &stage, 1, 8, 1); });
    }
    void outOfRangeIndexesAreRefused()
    {
        QFETCH(Write, write);
        const FlashDataMap before = current();
        QVERIFY(!write());
        COMPARE_RECORDS(current(), before);
        // The range is checked before anything else: the library is not even asked whether the
        // device is online.
        QVERIFY(LinkFixture::operations().isEmpty()); // not even the online question
        QVERIFY(m_recorder->events().isEmpty());
    }

    // The record held is not the selected device's (another device was selected and not read
    // yet, or the device page was left meanwhile): nothing of it reaches the device, the user is
    // told, and the device is read once it answers.
    void recordNotReadFromTheDeviceIsNotWritten_data()
    {
        QTest::addColumn<bool>("otherDevice");
        QTest::newRow("page left") << false;
        QTest::newRow("another device selected") << true;
    }
    void recordNotReadFromTheDeviceIsNotWritten()
    {
        QFETCH(bool, otherDevice);
        // Either a different description is selected but not read yet, or the device page is left.
        // In both cases the held record is not the selected device's.
        if (otherDevice)
            state().Selection.select(LinkFixture::deviceInfo(LinkFixture::receiverPath(), 1));
        else
            DeviceLink::PageLeft();
        // Set to zero first, so the final check shows that the refused writes set it to the
        // current generation.
        state().RereadWhenOnline = 0;
        const FlashDataMap before = current();

        QVERIFY(!WriteSleepTime(before.SleepTime + 1));
        QVERIFY(!WriteButtonFunction(2, 1, 1, 0));
        // The whole-record write must send nothing either. The expected notice count for these
        // three calls is two.
        WriteFlashData();

        COMPARE_RECORDS(current(), before);
        QCOMPARE(LinkFixture::calls("ProtocolDataUpdate"), 0);
        QCOMPARE(m_recorder->count("OffLine(0)"), 2);
        QCOMPARE(state().RereadWhenOnline.load(), state().Selection.generation());
    }

    void noDeviceSelectedIsOffline()
    {
        // A path that names no simulated device counts as offline.
        state().DevicePath.set(QByteArrayLiteral("a"));
        QVERIFY(!WriteReportRate(1));
        QCOMPARE(m_recorder->count("OffLine(0)"), 1);
    }

private:
    QScopedPointer<HubRecorder> m_recorder;
};

ZR35_TEST_MAIN(TestDeviceWrite)
#include "tst_devicewrite.moc"
