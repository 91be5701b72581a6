#include "core/devicecache.h"
#include "core/devicestate.h"
#include "platform/devicelib/simulationcontrol.h"
#include "shell/dialog.h"
#include "shell/dialogchange.h"
#include "shell/dialogmain.h"
#include "shell/widgets/myconmbobox.h"
#include "tests/shell/homebench.h"
#include "tests/shell/wayoff.h"
#include "tests/support/child.h"
#include "tests/support/helperchecks.h"
#include "tests/support/modaldriver.h"
#include "tests/support/records.h"
#include "tests/support/testmain.h"
#include "tests/support/waitlimit.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QToolButton>

namespace {

constexpr auto &state = State;

const QString Mouse = QStringLiteral("M");
const QString Receiver = QStringLiteral("R");
const QString SecondMouse = QStringLiteral("S");
const QString SecondReceiverName = QStringLiteral("R2");

// The device cache file of `mouse`: M is of model Drive1, S of Drive2.
QString cacheName(const QString &mouse)
{
    return DeviceCacheFileName(12, mouse == Mouse ? 10 : 11);
}

QString cachePath(const QString &mouse)
{
    return DeviceCachePath(cacheName(mouse));
}

QByteArray cacheFile(const QString &mouse)
{
    QFile file(cachePath(mouse));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The lift-off distance chosen on the sensor tab, as the user does: the other of the first two
// distances. True once the mouse holds it.
[[nodiscard]] bool changeLiftOff(Dialog *page)
{
    child<QToolButton>(page, QStringLiteral("SensorButton"))->click();
    auto *distances = child<MyConmboBox>(page, QStringLiteral("LOD"));
    const quint8 before = mouseRecord(Mouse).Lod;
    const int other = distances->currentIndex() == 0 ? 1 : 0;
    distances->setCurrentIndex(other);
    emit distances->activated(other);
    ZR35_TRY_VERIFY(mouseRecord(Mouse).Lod != before);
    return true;
}

} // namespace

// What the device cache holds once the device page is left: what the program last had of the
// mouse the page showed, whatever left the page, and nothing for a mouse it never read.
class TestLeavingCache : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { shortenFixedDelays(); }

    void init()
    {
        DialogMain::TrayAvailable = [] { return true; };
        QVERIFY(QDir().mkpath(QFileInfo(cachePath(Mouse)).absolutePath()));
        QFile::remove(cachePath(Mouse));
        QFile::remove(cachePath(SecondMouse));
    }

    // A setting changed on the page is in the mouse's cache once the page is left, the device
    // gone included: opened asleep, the page shows what the mouse holds.
    void leavingCachesTheChange_data()
    {
        QTest::addColumn<WayOff>("way");
        QTest::newRow("receiver pulled out") << WayOff::ReceiverPulled;
        QTest::newRow("sent home by the program") << WayOff::SentHome;
        QTest::newRow("back arrow") << WayOff::BackArrow;
        QTest::newRow("Exit of the notification area") << WayOff::TrayExit;
        QTest::newRow("ended on a signal") << WayOff::Signal;
    }
    void leavingCachesTheChange()
    {
        QFETCH(WayOff, way);
        HomeBench bench(OneReceiverSet);
        QVERIFY(bench.ok());
        DialogMain window;
        Dialog *page = openDevicePageSettled(window);
        QVERIFY(page);
        // The first read cached the mouse as it was.
        QTRY_VERIFY_EXPECTED(QFile::exists(cachePath(Mouse)));
        QVERIFY(changeLiftOff(page));
        const FlashDataMap held = state().CurrentFlashData.get();
        QCOMPARE(held.Lod, mouseRecord(Mouse).Lod);

        QVERIFY(leave(window, way));
        FlashDataMap cached{};
        QVERIFY(LoadDeviceCache(cacheName(Mouse), &cached));
        COMPARE_RECORDS(cached, held);
    }

    // A mouse asleep that the program never read, and has no cache of, gets none when its page
    // is left: the defaults the page showed, or the record of a mouse read before, are not its
    // settings. A mouse read earlier in the run keeps its cache as its own page left it.
    void mouseNeverReadGetsNoCache_data()
    {
        QTest::addColumn<bool>("readEarlier");
        QTest::newRow("no mouse read in the run") << false;
        QTest::newRow("another mouse read earlier") << true;
    }
    void mouseNeverReadGetsNoCache()
    {
        QFETCH(bool, readEarlier);
        HomeBench bench(OneReceiverSet + SecondReceiver);
        QVERIFY(bench.ok());
        QVERIFY(SimulationControl::setOnline(SecondMouse, false));
        DialogMain window;
        window.show();
        QVERIFY(waitForTiles(window.homePage(), 2));
        QByteArray earlier = "<missing>";
        const QDateTime longAgo(QDate(2001, 2, 3), QTime(4, 5, 6));
        if (readEarlier) {
            Dialog *page = openTileSettled(window, tileOf(Receiver));
            QVERIFY(page);
            QVERIFY(leave(window, WayOff::BackArrow));
            QVERIFY(waitForTiles(window.homePage(), 2));
            earlier = cacheFile(Mouse);
            QCOMPARE(earlier.size(), 10432);
            // A save of the same bytes would still be a save: the file's time tells.
            QFile file(cachePath(Mouse));
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(longAgo, QFileDevice::FileModificationTime));
        }

        {
            // Nothing on record: the page says the mouse is offline.
            ModalDriver notice(ModalDriver::named(QStringLiteral("MouseOffLine")),
                               QStringLiteral("CloseButton"));
            clickTile(window, tileOf(SecondReceiverName));
            QTRY_VERIFY2_EXPECTED(notice.fired(), qPrintable(notice.failure()));
        }
        QCOMPARE(currentPage(window), 1);
        QVERIFY(SimulationControl::plugReceiver(SecondReceiverName, false));
        QVERIFY(waitForHome(window));

        QVERIFY(!QFile::exists(cachePath(SecondMouse)));
        QCOMPARE(cacheFile(Mouse), earlier);
        if (readEarlier)
            QCOMPARE(QFileInfo(cachePath(Mouse)).lastModified(), longAgo);
    }
};

ZR35_TEST_MAIN(TestLeavingCache)
#include "tst_leavingcache.moc"
