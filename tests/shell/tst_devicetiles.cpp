/*
 * Tests the home page's device tiles against simulated device sets, each written as sections of
 * key=value lines. Each case builds a HomeBench from such a set, shows a DialogChange and waits
 * with waitForTiles for the expected tile count. It then checks tile positions, pictures,
 * connection and offline icons, rate badges, the paging arrows and the no-device prompt. Device
 * changes go through SimulationControl, so a case waits for the library callbacks before reading
 * widgets. TileBuilds wraps the BuildDeviceTiles hook to count rebuilds, and polling timers close
 * or count the modal notice about identical devices.
 */
#include "core/devicediscovery.h"
#include "core/hotplug.h"
#include "platform/devicelib/devicelib.h"
#include "platform/devicelib/simulationcontrol.h"
#include "shell/dialog.h"
#include "shell/dialogchange.h"
#include "shell/dialogmain.h"
#include "shell/dialogs/questiondialogb.h"
#include "tests/shell/homebench.h"
#include "tests/support/child.h"
#include "tests/support/librarycallbacks.h"
#include "tests/support/modaldriver.h"
#include "tests/support/picturecheck.h"
#include "tests/support/screens.h"
#include "tests/support/testmain.h"
#include "tests/support/waitlimit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>

namespace {

// One receiver section and its mouse section of a device set.
QByteArray receiverWithMouse(const QByteArray &name, int kind, const QByteArray &pid, int mid,
                             const QByteArray &extra = QByteArray())
{
    // The mouse section is named after the receiver plus "M", and its Receiver key points back to
    // the receiver. extra is appended last, so its keys belong to the mouse section. ReceiverId
    // varies only with kind, so two calls with the same kind and PID describe identical receivers.
    // For example, ("A", 1, "0x1240", 10) gives [A] with Kind=1 and ReceiverId=0x11, 0x22, 0x33,
    // then [AM] with Mid=10 and Receiver=A.
    return "[" + name + "]\nType=Receiver\nKind=" + QByteArray::number(kind) +
           "\nVID=0x3D7A\nPID=" + pid + "\nReceiverId=0x1" + QByteArray::number(kind) +
           ", 0x22, 0x33\n[" + name + "M]\nType=Mouse\nCid=12\nMid=" + QByteArray::number(mid) +
           "\nReceiver=" + name + "\nCableVID=0x3D7A\nCablePID=0x1201\n" + extra;
}

// Counts the home page's tile builds while it lives.
class TileBuilds
{
public:
    // The hook in place when the object is made is saved, and the counting wrapper still calls it,
    // so tiles are built as before.
    TileBuilds() : m_build(HotPlugHooksInstance().BuildDeviceTiles)
    {
        // The lambda captures this, so the object must outlive every build that goes through the
        // hook; the destructor puts the saved hook back first.
        HotPlugHooksInstance().BuildDeviceTiles = [this] {
            ++m_count;
            m_build();
        };
    }
    // Restoring the saved hook rather than clearing it lets the bench's own hook keep working
    // after the counter is gone.
    ~TileBuilds() { HotPlugHooksInstance().BuildDeviceTiles = m_build; }
    // Copying is refused: each copy would restore the hook on its own destruction, while the
    // installed wrapper points at only one object.
    TileBuilds(const TileBuilds &) = delete;
    TileBuilds &operator=(const TileBuilds &) = delete;

    int count() const { return m_count; }
    // Lets a case count only the builds caused by the step it checks, not those of setup.
    void reset() { m_count = 0; }

private:
    const std::function<void()> m_build;
    int m_count = 0;
};

// Returns an empty style for a null widget, so a missing tile makes contains() fail instead of
// crashing the test.
QString styleOf(const QWidget *widget)
{
    return widget ? widget->styleSheet() : QString();
}

} // namespace

class TestDeviceTiles : public QObject
{
    Q_OBJECT

private slots:
    // With one tile the button sits at x=305. Its connection icon is at 530 (305 + 225) and its
    // badge at 312, both measured from the same parent.
    void oneReceiverShowsOneCentredTile()
    {
        HomeBench bench(OneReceiverSet);
        QVERIFY(bench.ok());
        DialogChange page;
        page.show();
        QVERIFY(waitForTiles(&page, 1));

        // Tile buttons are named btn followed by their index.
        QCOMPARE(tileButton(&page, 0)->objectName(), QStringLiteral("btn0"));
        QCOMPARE(tileButton(&page, 0)->pos(), QPoint(305, 0));
        QCOMPARE(tileButton(&page, 0)->size(), QSize(284, 360));
        QVERIFY(styleOf(tileButton(&page, 0)).contains(QStringLiteral("OnLine0.png")));
        QCOMPARE(connectionIcon(&page, 0)->pos(), QPoint(530, 20));
        QVERIFY(connectionIcon(&page, 0)->isVisible());
        QVERIFY(styleOf(connectionIcon(&page, 0)).contains(QStringLiteral("OnLineWifi.png")));
        QVERIFY(!offlineIcon(&page, 0)->isVisible());
        QCOMPARE(page.RateBadges.size(), 1);
        QCOMPARE(page.RateBadges.first()->pos(), QPoint(312, 10));
        QVERIFY(styleOf(page.RateBadges.first()).contains(QStringLiteral("4KHz.png")));

        // label_3 is the line under the tiles and label_2 is the no-device prompt; the arrows stay
        // hidden with a single page.
        QVERIFY(child<QLabel>(page, QStringLiteral("label_3"))->isVisible());
        QVERIFY(!child<QLabel>(page, QStringLiteral("label_2"))->isVisible());
        QVERIFY(!child<QToolButton>(page, QStringLiteral("RightButton"))->isVisible());
        QVERIFY(!child<QToolButton>(page, QStringLiteral("LeftButton"))->isVisible());
    }

    // The second receiver's mouse has Mid=99, which the unrecognised-model cases show gives the
    // unknown picture. Both a known tile and an unknown tile are built, so both pictures are
    // loaded.
    void everyPictureOfTheHomePageIsShipped()
    {
        HomeBench bench(OneReceiverSet + "[S]\nType=Receiver\nKind=0\nVID=0x3D7A\nPID=0x1210\n"
                                         "[SM]\nType=Mouse\nCid=12\nMid=99\nReceiver=S\n");
        QVERIFY(bench.ok());
        DialogChange page;
        page.show();
        QVERIFY(waitForTiles(&page, 2));
        // The hidden firmware panel takes its pictures when it first shows.
        auto *firmwarePanel = child<QFrame>(page, QStringLiteral("FindVer"));
        // An empty style before showing proves the panel loads its pictures lazily, on first show.
        QVERIFY(firmwarePanel->styleSheet().isEmpty());
        firmwarePanel->show();
        QVERIFY(firmwarePanel->styleSheet().contains(QLatin1String("Picture/WarningDialog/")));
        // missingPictures must report nothing for the pictures the page has loaded.
        QCOMPARE(missingPictures(&page), QStringList());
        // These pictures are not on screen in this set, so their files are checked directly under
        // HomePicturePath.
        for (const char *picture : {"OnLine0.png", "DisOnlin0.png", "Unknow.png", "OnLineUsb.png",
                                    "1KHz.png", "2KHz.png", "8KHz.png"})
            QVERIFY2(QFile::exists(page.HomePicturePath + QLatin1String(picture)), picture);
    }

    void withoutDevicesOnlyThePromptShows()
    {
        // The only receiver starts unplugged and has no mouse section.
        HomeBench bench("[R]\nType=Receiver\nKind=1\nVID=0x3D7A\nPID=0x1240\nPlugged=false\n");
        QVERIFY(bench.ok());
        DialogChange page;
        page.show();
        QVERIFY(waitForLibraryCallbacks()); // no device: no hot-plug call builds a tile
        QVERIFY(child<QLabel>(page, QStringLiteral("label_2"))->isVisible());
        QVERIFY(!child<QLabel>(page, QStringLiteral("label_3"))->isVisible());

        // Plugging in rebuilds: the tile and the line under it replace the prompt.
        QVERIFY(SimulationControl::plugReceiver(QStringLiteral("R"), true));
        // The plug-in arrives through the hot-plug callback, so the tile appears only after a
        // rebuild.
        QVERIFY(waitForTiles(&page, 1));
        QVERIFY(!child<QLabel>(page, QStringLiteral("label_2"))->isVisible());
        QVERIFY(child<QLabel>(page, QStringLiteral("label_3"))->isVisible());
    }

    void asleepMouseShowsItsOfflineTile()
    {
        // Online=false is appended to the one-receiver set so that its mouse reports asleep from
        // the start.
        HomeBench bench(OneReceiverSet + "Online=false\n");
        QVERIFY(bench.ok());
        DialogChange page;
        page.show();
        QVERIFY(waitForTiles(&page, 1));
        QVERIFY(styleOf(tileButton(&page, 0)).contains(QStringLiteral("DisOnlin0.png")));
        QVERIFY(offlineIcon(&page, 0)->isVisible());
        QVERIFY(!connectionIcon(&page, 0)->isVisible());
        // The offline icon's tooltip spans more than one line.
        QVERIFY(offlineIcon(&page, 0)->toolTip().contains(QLatin1Char('\n')));
    }

    void pointerEnteringATileRefreshesIt()
    {
        HomeBench bench(OneReceiverSet);
        QVERIFY(bench.ok());
        DialogChange page;
        page.show();
        QVERIFY(waitForTiles(&page, 1));
        // No hot-plug rebuild from here on: only the tile itself can notice the mouse sleeping.
        StopUsbChanged();
        // M is the mouse of the one-receiver set.
        QVERIFY(SimulationControl::setOnline(QStringLiteral("M"), false));
        QVERIFY(waitForLibraryCallbacks());
        // The tile still shows online: with rebuilds stopped, nothing has refreshed it yet.
        QVERIFY(styleOf(tileButton(&page, 0)).contains(QStringLiteral("OnLine0.png")));

        // sendEvent delivers the Enter event synchronously, so the refresh has happened by the
        // next check.
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(tileButton(&page, 0), &enter);
        QVERIFY(styleOf(tileButton(&page, 0)).contains(QStringLiteral("DisOnlin0.png")));
        QVERIFY(offlineIcon(&page, 0)->isVisible());
        QVERIFY(!connectionIcon(&page, 0)->isVisible());
    }

    void fourDevicesPageThroughTwoPages()
    {
        // Four receivers of kinds 0, 4, 1 and 5 with different PIDs, so none counts as identical
        // and all four get tiles.
        HomeBench bench(
            receiverWithMouse("A", 0, "0x1210", 10) + receiverWithMouse("B", 4, "0x1220", 10) +
            receiverWithMouse("C", 1, "0x1240", 10) + receiverWithMouse("D", 5, "0x1280", 10));
        QVERIFY(bench.ok());
        DialogChange page;
        page.show();
        QVERIFY(waitForTiles(&page, 4));

        auto *stack = child<QStackedWidget>(page, QStringLiteral("stackedWidget"));
        auto *right = child<QToolButton>(page, QStringLiteral("RightButton"));
        auto *left = child<QToolButton>(page, QStringLiteral("LeftButton"));
        // Four tiles need two pages, and the first one shows.
        QCOMPARE(stack->count(), 2);
        QCOMPARE(stack->currentIndex(), 0);
        for (int n = 0; n < 4; ++n)
            QCOMPARE(tileButton(&page, n)->objectName(), QStringLiteral("btn%1").arg(n));
        QCOMPARE(tileButton(&page, 0)->pos(), QPoint(0, 0));
        QCOMPARE(tileButton(&page, 2)->pos(), QPoint(600, 0));
        // Tile 3 has x=305, the same x as the lone tile of the one-receiver case.
        QCOMPARE(tileButton(&page, 3)->pos(), QPoint(305, 0));
        QCOMPARE(page.RateBadges.size(), 4);
        QVERIFY(right->isVisible());
        QVERIFY(!left->isVisible());

        // An arrow shows only while a further page exists in its direction, so the arrows swap on
        // each click.
        right->click();
        QCOMPARE(stack->currentIndex(), 1);
        QVERIFY(left->isVisible());
        QVERIFY(!right->isVisible());

        left->click();
        QCOMPARE(stack->currentIndex(), 0);
        QVERIFY(right->isVisible());
        QVERIFY(!left->isVisible());

        // Everything unplugged: no page, no arrows, the prompt.
        for (const char *receiver : {"A", "B", "C", "D"})
            QVERIFY(SimulationControl::plugReceiver(QLatin1String(receiver), false));
        // The stack is emptied once the rebuild has run, which may be later than the tile count
        // dropping, hence the retrying compare.
        QVERIFY(waitForTiles(&page, 0));
        QTRY_COMPARE_EXPECTED(stack->count(), 0);
        QVERIFY(!right->isVisible());
        QVERIFY(!left->isVisible());
        QVERIFY(child<QLabel>(page, QStringLiteral("label_2"))->isVisible());
    }

    void twoTilesSitOnTheirOwnRow()
    {
        HomeBench bench(receiverWithMouse("A", 0, "0x1210", 10) +
                        receiverWithMouse("B", 1, "0x1240", 10));
        QVERIFY(bench.ok());
        DialogChange page;
        page.show();
        QVERIFY(waitForTiles(&page, 2));
        // Two tiles sit at 135 and 445, 310 apart, which is a tile width of 284 plus a 26 px gap.
        // Their icons sit at 360 and 665.
        QCOMPARE(tileButton(&page, 0)->pos(), QPoint(135, 0));
        QCOMPARE(connectionIcon(&page, 0)->pos(), QPoint(360, 20));
        QCOMPARE(tileButton(&page, 1)->pos(), QPoint(445, 0));
        QCOMPARE(connectionIcon(&page, 1)->pos(), QPoint(665, 20));
    }

    void mouseOnCableAndReceiverShowsOnce()
    {
        // The mouse is reported both on its cable and through its receiver.
        HomeBench bench(OneReceiverSet + "Cable=true\n");
        QVERIFY(bench.ok());
        DialogChange page;
        page.show();
        QVERIFY(waitForTiles(&page, 1));
        // The list holds the mouse once, marked Wired. The tile then shows the USB icon and no
        // rate badge.
        const QList<DeviceAllInfo> listed = DeviceLists::instance()->HomeDeviceList.get();
        QCOMPARE(listed.size(), 1);
        QCOMPARE(listed.first().Wired, quint8(1));
        QVERIFY(styleOf(connectionIcon(&page, 0)).contains(QStringLiteral("OnLineUsb.png")));
        QVERIFY(page.RateBadges.isEmpty());
    }

    // A device of no configured model shows the unknown picture with the badge and connection
    // icon of the kind it reports, not those of a 1 kHz receiver.
    void unrecognisedModelShowsTheUnknownPicture_data()
    {
        // badge is the picture the one rate badge must show; an empty badge means no badge at all.
        // connection is the icon picture expected.
        QTest::addColumn<QByteArray>("devices");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QString>("connection");
        QTest::newRow("receiver kind 1") << receiverWithMouse("A", 1, "0x1240", 99) << "4KHz.png"
                                         << "OnLineWifi.png";
        QTest::newRow("receiver kind 5") << receiverWithMouse("A", 5, "0x1280", 99) << "8KHz.png"
                                         << "OnLineWifi.png";
        QTest::newRow("receiver kind 0") << receiverWithMouse("A", 0, "0x1210", 99) << "1KHz.png"
                                         << "OnLineWifi.png";
        // The cable string ends at CableKind=, so each row appends its own kind and a newline.
        const QByteArray cable = "[C]\nType=Mouse\nCid=12\nMid=99\nCable=true\n"
                                 "CableVID=0x3D7A\nCablePID=0x1201\nCableKind=";
        QTest::newRow("cable kind 2") << cable + "2\n" << QString() << "OnLineUsb.png";
        QTest::newRow("cable kind 3") << cable + "3\n"
                                      << "8KHz.png"
                                      << "OnLineUsb.png";
        QTest::newRow("cable of an unknown kind") << cable + "200\n"
                                                  << QString() << "OnLineUsb.png";
    }
    void unrecognisedModelShowsTheUnknownPicture()
    {
        QFETCH(QByteArray, devices);
        QFETCH(QString, badge);
        QFETCH(QString, connection);
        HomeBench bench(devices);
        QVERIFY(bench.ok());
        DialogChange page;
        page.show();
        QVERIFY(waitForTiles(&page, 1));
        QVERIFY(styleOf(tileButton(&page, 0)).contains(QStringLiteral("Unknow.png")));
        QVERIFY(connectionIcon(&page, 0)->isVisible());
        QVERIFY(styleOf(connectionIcon(&page, 0)).contains(connection));
        // An empty badge column means the page must build no badge.
        if (badge.isEmpty()) {
            QVERIFY(page.RateBadges.isEmpty());
        } else {
            QCOMPARE(page.RateBadges.size(), 1);
            QVERIFY(styleOf(page.RateBadges.first()).contains(badge));
        }
        // The screenshot is named by the data tag with spaces turned to dashes, for example
        // home-unknown-model-receiver-kind-1.
        ZR35_SAVE_SCREEN(&page, QStringLiteral("home-unknown-model-%1")
                                    .arg(QString::fromLatin1(QTest::currentDataTag())
                                             .replace(QLatin1Char(' '), QLatin1Char('-'))));
    }

    void identicalReceiversAreRefused()
    {
        // Same kind and PID, so receiverWithMouse also gives both the same ReceiverId.
        HomeBench bench(receiverWithMouse("A", 1, "0x1240", 10) +
                        receiverWithMouse("B", 1, "0x1240", 10));
        QVERIFY(bench.ok());
        // The driver closes the QuestiondialogB notice through its CloseButton once it opens;
        // fired() reports that it did.
        ModalDriver driver(ModalDriver::named(QStringLiteral("QuestiondialogB")),
                           QStringLiteral("CloseButton"));
        DialogChange page;
        page.show();
        QTRY_VERIFY_EXPECTED(driver.fired());
        // No tile is built while the receivers are identical, so the prompt shows. The device list
        // still holds both.
        QCOMPARE(page.TileButtons.size(), 0);
        QVERIFY(child<QLabel>(page, QStringLiteral("label_2"))->isVisible());
        QVERIFY(!child<QLabel>(page, QStringLiteral("label_3"))->isVisible());
        QCOMPARE(DeviceLists::instance()->HomeDeviceList.get().size(), 2);
    }

    // Back from the device page the tiles are built once, though registering the home page's
    // hot-plug watch makes the library report the devices present: with a second, identical
    // receiver plugged in meanwhile, the user is told of the identical devices once.
    void goingHomeBuildsTheTilesOnce()
    {
        // The mouse's level is the one the settled device page waits for.
        QByteArray devices = receiverWithMouse("A", 1, "0x1240", 10, "Battery=80\n") +
                             receiverWithMouse("B", 1, "0x1240", 10);
        // The replace inserts Plugged=false into B's receiver section only, so B arrives while the
        // device page is open.
        devices.replace("[B]\nType=Receiver\n", "[B]\nType=Receiver\nPlugged=false\n");
        HomeBench bench(devices);
        QVERIFY(bench.ok());
        DialogMain window;
        // Created after the window, so it wraps whatever hook the bench installed.
        TileBuilds builds;
        Dialog *page = openDevicePageSettled(window);
        QVERIFY(page);
        QVERIFY(SimulationControl::plugReceiver(QStringLiteral("B"), true));
        QVERIFY(waitForLibraryCallbacks());
        // Plugging B in while the device page is open does not send the window home.
        QCOMPARE(currentPage(window), 1);

        // Every warning that opens is closed as a user would, and counted.
        int warnings = 0;
        QPointer<QWidget> seen;
        QTimer poll;
        poll.setInterval(10);
        // seen is a QPointer, so it becomes null once the dialog is deleted. Checking against it
        // keeps a notice still open on the next tick from being counted twice.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *warning = qobject_cast<QuestiondialogB *>(QApplication::activeModalWidget());
            if (!warning || warning == seen)
                return;
            seen = warning;
            ++warnings;
            warning->close();
        });
        poll.start();
        // Clearing the log and the build count makes both checks below see only what the UpArrow
        // click causes.
        SimulationControl::clearLog();
        builds.reset();
        child<QToolButton>(page, "UpArrow")->click();
        QCOMPARE(currentPage(window), 0);
        // The registration's report has come and been handled.
        QTRY_VERIFY_EXPECTED(
            !SimulationControl::calls(QStringLiteral("hot-plug callback")).isEmpty());
        QVERIFY(waitForLibraryCallbacks());
        // Delivers work that the callbacks posted, so the warning they lead to can open.
        QCoreApplication::sendPostedEvents();
        QTRY_COMPARE_EXPECTED(warnings, 1);
        // A second settle and recount confirm that no later warning or build follows the first.
        QVERIFY(waitForLibraryCallbacks());
        QCOMPARE(warnings, 1);
        // Exactly one build on going home, even though registering the watch also reports the
        // devices.
        QCOMPARE(builds.count(), 1);
        ZR35_SAVE_SCREEN(&window, QStringLiteral("home_back_with_identical_receivers"));
    }

    // Two identical receivers: one notice says so, however often the devices change while it is
    // open (each change builds the tiles again, inside the notice's loop), and it goes by itself
    // once they no longer match: the receiver left shows its tile, which the build of the notice
    // leaves as it is when the notice's loop ends.
    void identicalDevicesNoticeShowsOnceWhileTheyMatch()
    {
        HomeBench bench(receiverWithMouse("A", 1, "0x1240", 10) +
                        receiverWithMouse("B", 1, "0x1240", 10));
        QVERIFY(bench.ok());
        DialogChange page;
        // Created before the page shows, so the first build, the one that opens the notice, is
        // counted.
        TileBuilds builds;
        // The changes, each once the build of the one before has run: the first mouse falls
        // asleep, wakes, and the second receiver is pulled out.
        const QList<std::function<bool()>> changes = {
            [] { return SimulationControl::setOnline(QStringLiteral("AM"), false); },
            [] { return SimulationControl::setOnline(QStringLiteral("AM"), true); },
            [] { return SimulationControl::plugReceiver(QStringLiteral("B"), false); }};
        // made counts the changes applied so far. buildsBefore holds the build count when the last
        // change was made. mostOpen is the highest number of visible notices seen at once.
        // leftOpen records that the timer had to close the notice.
        int made = 0;
        int buildsBefore = 0;
        int mostOpen = 0;
        bool leftOpen = false;
        QElapsedTimer sinceLast;
        QTimer poll;
        poll.setInterval(10);
        // Every tick counts the visible notices, but changes are made only while a notice is the
        // active modal widget.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            int open = 0;
            for (QWidget *window : QApplication::topLevelWidgets())
                open += qobject_cast<QuestiondialogB *>(window) && window->isVisible() ? 1 : 0;
            mostOpen = qMax(mostOpen, open);
            auto *notice = qobject_cast<QuestiondialogB *>(QApplication::activeModalWidget());
            if (!notice)
                return;
            // The first change goes in at once; each later change waits until a build has run
            // since the one before. For example, after change 0 with buildsBefore=1, ticks do
            // nothing until the count reaches 2, and then change 1 is made.
            if (made < changes.size() && (made == 0 || builds.count() > buildsBefore)) {
                buildsBefore = builds.count();
                QVERIFY(changes.at(made)());
                ++made;
                sinceLast.start();
            } else if (made == changes.size() && sinceLast.hasExpired(WaitLimit::ExpectedMs)) {
                // Closed, so that the test fails instead of waiting in it.
                leftOpen = true;
                notice->close();
            }
        });
        poll.start();
        // The poll starts before showing, so it sees the notice opened by the first build.
        page.show();
        QTRY_VERIFY2_EXPECTED(made == changes.size() && !QApplication::activeModalWidget(),
                              qPrintable(QStringLiteral("%1 of %2 device changes made while the "
                                                        "notice was open")
                                             .arg(made)
                                             .arg(changes.size())));
        // Stopped before the checks, so the lambda no longer touches the captured state.
        poll.stop();
        QVERIFY2(mostOpen == 1,
                 qPrintable(
                     QStringLiteral("%1 notices of identical devices open at once").arg(mostOpen)));
        QVERIFY2(!leftOpen, "the notice of identical devices stayed open once they no longer "
                            "matched");
        // With B pulled out only A is left, and its tile shows the online picture.
        QTRY_COMPARE_EXPECTED(page.TileButtons.size(), 1);
        QVERIFY(child<QLabel>(page, QStringLiteral("label_3"))->isVisible());
        QVERIFY(styleOf(tileButton(&page, 0)).contains(QStringLiteral("OnLine0.png")));
    }
};

ZR35_TEST_MAIN(TestDeviceTiles)
#include "tst_devicetiles.moc"
