#include "core/devicelink.h"
#include "core/devicestate.h"
#include "core/settingsfile.h"
#include "platform/desktop/filedialogs.h"
#include "platform/devicelib/simulationcontrol.h"
#include "shell/dialog.h"
#include "shell/dialogmain.h"
#include "tests/shell/homebench.h"
#include "tests/support/child.h"
#include "tests/support/records.h"
#include "tests/support/testmain.h"
#include "tests/support/waitlimit.h"

#include <QToolButton>

namespace {

const QString Mouse = QStringLiteral("M");

constexpr auto &state = State;

} // namespace

// The device page's Import with the whole window, as a user drives it: the file picked goes to
// the mouse the page shows, however the mouse is connected by then.
class TestSettingsImport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { shortenFixedDelays(); }
    void cleanup() { FileDialogs::setHandler({}); }

    // The user plugs the mouse's cable in while choosing the file: the page follows the mouse
    // from its receiver to its cable, and the file picked then is imported to the mouse there.
    void fileImportedToTheMouseTheCableBrought()
    {
        HomeBench bench(OneReceiverSet);
        QVERIFY(bench.ok());
        DialogMain window;
        Dialog *page = openDevicePageSettled(window);
        QVERIFY(page);
        const FlashDataMap imported = plausibleRecord(7, 4);
        QVERIFY(!sameRecord(mouseRecord(Mouse), imported));
        const QString path = bench.folder() + QStringLiteral("/settings.bin");
        QVERIFY(SettingsFile::Write(path, imported, SettingsFile::CurrentModelSensor()));
        const QString cable = QString::fromLatin1(SimulationControl::cablePath(Mouse));
        bool followed = false;
        FileDialogs::setHandler([&](const FileDialogs::Request &) {
            // The page has read the mouse there once the callback that took its record (and
            // sends it back as it came) has ended.
            followed = SimulationControl::plugCable(Mouse, true) &&
                       QTest::qWaitFor(
                           [&] {
                               return state().CurrentDeviceInfo.get().Path == cable &&
                                      DeviceLink::RecordIsRead();
                           },
                           WaitLimit::ExpectedMs) &&
                       followUpReadsHandled(WaitLimit::ExpectedMs);
            SimulationControl::clearLog();
            return path;
        });
        child<QToolButton>(page, QStringLiteral("ImportData"))->click();
        QVERIFY(followed);
        QCOMPARE(currentPage(window), 1);
        QCOMPARE(state().CurrentDeviceInfo.get().Path, cable);
        QVERIFY2(!SimulationControl::receivedRecords().isEmpty(), "nothing was imported");
        COMPARE_RECORDS(SimulationControl::receivedRecords().first(), recordBytes(imported));
        COMPARE_RECORDS(mouseRecord(Mouse), imported);
        QCOMPARE(state().ImportBusy.load(), quint8(0));
    }
};

ZR35_TEST_MAIN(TestSettingsImport)
#include "tst_settingsimport.moc"
