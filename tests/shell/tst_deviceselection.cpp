/*
 * Checks what a click on a home-page tile does. Each test builds a HomeBench from a device set,
 * shows a DialogMain and waits for its tiles. It then clicks and checks how often PostMsg's
 * SigSelectMouseInfo fired, which page the window shows, and the shared device state. Some clicks
 * open a modal dialog, such as pairing, a re-pair question or a firmware notice; ModalDriver
 * objects answer these by pressing a named button, and they find out whether the expected dialog
 * appeared at all. The cases cover an opened device reading its record, stale and unrecognised
 * entries, a tile rebuild during a click, and the choices for an offline twin.
 */
#include "core/devicediscovery.h"
#include "core/devicestate.h"
#include "core/firmwareimages.h"
#include "core/postmsg.h"
#include "core/record/flashdatamap.h"
#include "platform/devicelib/simulationcontrol.h"
#include "settings/match.h"
#include "shell/dialogchange.h"
#include "shell/dialogmain.h"
#include "tests/shell/homebench.h"
#include "tests/support/child.h"
#include "tests/support/modaldriver.h"
#include "tests/support/records.h"
#include "tests/support/testmain.h"
#include "tests/support/waitlimit.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>

using namespace FirmwareImages;

namespace {

// A reference to the shared State; the tests call it as state() to set and read the device state
// between clicks.
constexpr auto &state = State;

} // namespace

class TestDeviceSelection : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function, so each window built afterwards sees no tray available.
    void init()
    {
        DialogMain::TrayAvailable = [] { return false; };
    }

    void clickOpensTheDeviceAndReadsItsConfiguration()
    {
        HomeBench bench(OneReceiverSet);
        QVERIFY(bench.ok());
        DialogMain window;
        window.show();
        QVERIFY(waitForTiles(window.homePage(), 1));
        const QByteArray path = SimulationControl::receiverPath(QStringLiteral("R"));
        // What the previous device left behind must not be read for this one.
        state().DevicePath.set("sim/previous-device");
        SimulationControl::clearLog();

        // The string-based SIGNAL form names the DeviceAllInfo signature; the spy counts how many
        // devices the click selected.
        QSignalSpy selected(PostMsg::GetInstance(), SIGNAL(SigSelectMouseInfo(DeviceAllInfo)));
        clickTile(window);

        QCOMPARE(currentPage(window), 1);
        QCOMPARE(selected.count(), 1);
        // The click must replace the stale path set above with the receiver's own path, both in
        // DevicePath and in the current device info.
        QCOMPARE(state().DevicePath.get(), path);
        QCOMPARE(state().CurrentDeviceInfo.get().Path, QString::fromLatin1(path));
        QCOMPARE(state().OnDevicePage.load(), 1);

        const QByteArray stored = SimulationControl::storedRecord(QStringLiteral("M"));
        QCOMPARE(stored.size(), int(FlashDataMap::Size));
        // The configuration read completes after the click returns, so this polls; on failure
        // recordDifference shows where the bytes differ.
        QTRY_VERIFY2_EXPECTED(
            recordBytes(state().CurrentFlashData.get()) == stored,
            qPrintable(recordDifference(recordBytes(state().CurrentFlashData.get()), stored)));
        // The device server must have been started for the clicked receiver: its first start call
        // carries the receiver path among its arguments.
        const auto starts = SimulationControl::calls(QStringLiteral("UsbServerC_Start"));
        QVERIFY(!starts.isEmpty());
        QVERIFY(starts.first().arguments.contains(QString::fromLatin1(path)));
    }

    // A click anywhere on the card opens it, also on its lowest rows, over which the line under
    // the tiles lies. Clicked as a user does: at a point of the window, which finds the widget.
    void clickAnywhereOnATileOpensTheDevice_data()
    {
        QTest::addColumn<int>("fromBottom");
        QTest::addColumn<bool>("underThePromptLine");
        QTest::newRow("middle") << -1 << false;
        QTest::newRow("lower edge") << 3 << true;
        QTest::newRow("30 px above the lower edge") << 29 << true;
    }
    void clickAnywhereOnATileOpensTheDevice()
    {
        QFETCH(int, fromBottom);
        QFETCH(bool, underThePromptLine);
        HomeBench bench(OneReceiverSet);
        QVERIFY(bench.ok());
        DialogMain window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, WaitLimit::ExpectedMs));
        QVERIFY(waitForTiles(window.homePage(), 1));
        QWidget *tile = tileButton(window.homePage(), 0);
        // A fromBottom of -1 picks the tile's vertical middle. Otherwise the row counts up from
        // the last one: with a tile 100 high, fromBottom 3 gives y = 96.
        const int y = fromBottom < 0 ? tile->height() / 2 : tile->height() - 1 - fromBottom;
        const QPoint at = tile->mapTo(&window, QPoint(tile->width() / 2, y));
        const QWidget *prompt = child<QLabel>(window.homePage(), QStringLiteral("label_3"));
        // This proves each data row really does or does not fall under label_3, so the case tests
        // the overlap it claims to test.
        QCOMPARE(QRect(prompt->mapTo(&window, QPoint(0, 0)), prompt->size()).contains(at),
                 underThePromptLine);

        QSignalSpy selected(PostMsg::GetInstance(), SIGNAL(SigSelectMouseInfo(DeviceAllInfo)));
        // The window's position is recorded so the test can confirm the click opened the device
        // without moving the window.
        const QPoint windowAt = window.pos();
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(selected.count(), 1);
        QCOMPARE(currentPage(window), 1);
        QCOMPARE(window.pos(), windowAt);
    }

    void clickOnAVanishedEntryIsIgnored()
    {
        HomeBench bench(OneReceiverSet);
        QVERIFY(bench.ok());
        DialogMain window;
        window.show();
        QVERIFY(waitForTiles(window.homePage(), 1));
        // This button is not one of the page's tiles. Because it is named btn7 while only one
        // device is listed, its click reaches the tile slot for an entry that does not exist.
        QToolButton stale;
        stale.setObjectName(QStringLiteral("btn7"));
        connect(&stale, SIGNAL(clicked()), window.homePage(), SLOT(slotButtonClicked()));
        QSignalSpy selected(PostMsg::GetInstance(), SIGNAL(SigSelectMouseInfo(DeviceAllInfo)));
        stale.click();
        QCOMPARE(selected.count(), 0);
        QCOMPARE(currentPage(window), 0);
    }

    void unrecognisedWiredEntryDoesNothing()
    {
        // A single wired entry whose ids the page does not recognise; with no stored mouse
        // version, the click must open no dialog, no device and no pairing.
        HomeBench bench("[M]\nType=Mouse\nCid=12\nMid=99\nCable=true\nCableVID=0x3D7A\n"
                        "CablePID=0x1201\n");
        QVERIFY(bench.ok());
        HomeBench::storeMouseVersion(QString());
        DialogMain window;
        window.show();
        QVERIFY(waitForTiles(window.homePage(), 1));
        // Short: no dialog is to come.
        ModalDriver anyDialog([](QWidget *) { return true; }, QStringLiteral("CloseButton"), 500);
        QSignalSpy selected(PostMsg::GetInstance(), SIGNAL(SigSelectMouseInfo(DeviceAllInfo)));
        clickTile(window);
        QVERIFY(!anyDialog.fired());
        QCOMPARE(selected.count(), 0);
        QCOMPARE(currentPage(window), 0);
        QCOMPARE(state().PairDeviceSet.load(), quint8(0));
    }

    void rebuildDuringAClickLeavesTheClickedTileAlive()
    {
        HomeBench bench(TwinSet);
        QVERIFY(bench.ok());
        DialogMain window;
        window.show();
        QVERIFY(waitForTiles(window.homePage(), 2));
        // While the pairing dialog of the click is open, the other receiver goes: the tiles are
        // rebuilt inside the dialog's loop, and the click then returns through its own tile.
        bool unplugged = false;
        bool closed = false;
        QTimer poll;
        poll.setInterval(10);
        // The check runs every 10 ms while the click's pairing dialog is modal. First it unplugs
        // receiver B. Once the tiles have been rebuilt down to one, it closes the dialog exactly
        // once.
        connect(&poll, &QTimer::timeout, [&] {
            auto *pairing = qobject_cast<Match *>(QApplication::activeModalWidget());
            if (!pairing || closed)
                return;
            if (!unplugged)
                unplugged = SimulationControl::plugReceiver(QStringLiteral("B"), false);
            else if (window.homePage()->TileButtons.size() == 1) {
                closed = true;
                pairing->WindowClosedSet();
            }
        });
        poll.start();
        // QPointer turns null when the clicked tile is deleted, so the test can see that the tile
        // survives its own click and goes only afterwards.
        QPointer<QWidget> clicked = tileButton(window.homePage(), 0);
        // click() returns only after the pairing dialog's loop has ended, which is after the
        // rebuild above.
        static_cast<QToolButton *>(clicked.data())->click();
        poll.stop();
        QVERIFY(closed);
        QCOMPARE(window.homePage()->TileButtons.size(), 1);
        QTRY_VERIFY_EXPECTED(clicked.isNull()); // the old tile page goes once the click is over
    }

    void offlineTwinDecides_data()
    {
        QTest::addColumn<QString>("mouseVersion");
        QTest::addColumn<bool>("mouseImage");
        QTest::addColumn<bool>("receiverImage");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("pairs");
        QTest::addColumn<bool>("opens");

        QTest::newRow("no stored version: pairing") << QString() << true << true << "Match"
                                                    << "CloseButton" << true << false;
        QTest::newRow("both images, declined") << "v1.05" << true << true << "RePair"
                                               << "Cancel" << false << false;
        QTest::newRow("both images, confirmed") << "v1.05" << true << true << "RePair"
                                                << "OK" << true << false;
        QTest::newRow("neither image, declined") << "v1.05" << false << false << "RePair"
                                                 << "CloseButton" << false << false;
        QTest::newRow("mouse image only: firmware notice")
            << "v1.05" << true << false << "UpDateWarning"
            << "NewHong" << false << false;
        QTest::newRow("receiver image only: opens the device")
            << "v1.05" << false << true << QString() << QString() << false << true;
    }
    void offlineTwinDecides()
    {
        QFETCH(QString, mouseVersion);
        QFETCH(bool, mouseImage);
        QFETCH(bool, receiverImage);
        QFETCH(QString, dialog);
        QFETCH(QString, answer);
        QFETCH(bool, pairs);
        QFETCH(bool, opens);

        HomeBench bench(TwinSet);
        QVERIFY(bench.ok());
        HomeBench::storeMouseVersion(mouseVersion);
        bench.makeFirmwareFolder();
        if (mouseImage)
            bench.writeImage(QStringLiteral("mouse.bin"), MouseTarget, 0x0106, "ZR35_M10");
        if (receiverImage)
            bench.writeImage(QStringLiteral("receiver.bin"), ReceiverTarget, 0x0301, "ZR35_RX1K");

        DialogMain window;
        window.move(100, 50);
        window.show();
        QVERIFY(waitForTiles(window.homePage(), 2));
        // In TwinSet the first home entry sits on receiver A; the test expects any pairing or
        // opening to name that path.
        const DeviceAllInfo asleep = DeviceLists::instance()->HomeDeviceList.get().at(0);
        QCOMPARE(asleep.Path, QString::fromLatin1(SimulationControl::receiverPath("A")));

        QPoint shownAt;
        QSize shownSize;
        // Every modal that appears has its position and size recorded, but it is answered only if
        // it is the expected class.
        ModalDriver first(
            [&](QWidget *modal) {
                shownAt = modal->pos();
                shownSize = modal->size();
                return modal->inherits(dialog.toLatin1().constData());
            },
            answer.isEmpty() ? QStringLiteral("CloseButton") : answer,
            dialog.isEmpty() ? 500 : 5000);
        // A confirmed re-pair question leads into pairing.
        ModalDriver pairing(ModalDriver::named(QStringLiteral("Match")),
                            QStringLiteral("CloseButton"));
        clickTile(window);

        QCOMPARE(first.fired(), !dialog.isEmpty());
        QCOMPARE(state().PairDeviceSet.load(), quint8(pairs ? 1 : 0));
        if (pairs) {
            // If the first dialog was already Match, the first driver answered it, so the pairing
            // driver need not fire.
            QVERIFY(pairing.fired() || dialog == QLatin1String("Match"));
            QCOMPARE(state().PairDeviceInfo.get().Path, asleep.Path);
        }
        // The 300 x 140 notice over the 1020 x 700 home page of the window at (100, 50): centred,
        // 20 to the left.
        if (dialog == QLatin1String("UpDateWarning")) {
            // Centred over the home page: x = 100 + (1020 − 300) / 2 − 20 = 440, and y = 50 + (700
            // − 140) / 2 = 330.
            QCOMPARE(shownSize, QSize(300, 140));
            QCOMPARE(shownAt, QPoint(440, 330));
        }
        // Only the row with just the receiver image opens the device page; in every other row the
        // window stays on the home page.
        QCOMPARE(currentPage(window), opens ? 1 : 0);
        if (opens)
            QCOMPARE(state().CurrentDeviceInfo.get().Path, asleep.Path);
    }
};

ZR35_TEST_MAIN(TestDeviceSelection)
#include "tst_deviceselection.moc"
