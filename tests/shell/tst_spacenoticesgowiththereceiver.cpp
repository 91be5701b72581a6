#include "core/devicestate.h"
#include "core/firmwareimages.h"
#include "core/languagetables.h"
#include "core/registryvalues.h"
#include "core/settingsstore.h"
#include "platform/devicelib/simulationcontrol.h"
#include "shell/dialogchange.h"
#include "shell/dialogmain.h"
#include "tests/shell/homebench.h"
#include "tests/support/child.h"
#include "tests/support/modaldriver.h"
#include "tests/support/modalsweeper.h"
#include "tests/support/screens.h"
#include "tests/support/testmain.h"
#include "tests/support/waitlimit.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>
#include <QToolButton>

using namespace FirmwareImages;

namespace {

// Watches the notice opened on the home page for `receiver`: once it shows, the receiver is pulled
// out. A notice still open after the wait limit is answered with `answer`, as a
// user reading it would, so that the test fails, saying so, instead of waiting in it.
class UnplugUnderTheNotice : public QObject
{
public:
    UnplugUnderTheNotice(const QString &receiver, const QString &notice, const QString &answer,
                         const QString &screen)
        : m_receiver(receiver), m_notice(notice), m_answer(answer), m_screen(screen)
    {
        connect(&m_poll, &QTimer::timeout, this, &UnplugUnderTheNotice::poll);
        m_poll.start(10);
    }

    bool unplugged() const { return m_unplugged; }
    // What the notice said, as it showed.
    QString said() const { return m_said; }
    // Empty unless the notice stayed open with its receiver gone; then what it said.
    QString stayed() const { return m_stayed; }
    QString screenFailure() const { return m_screenFailure; }

private:
    void poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->inherits(m_notice.toLatin1().constData()))
            return;
        if (!m_unplugged) {
            m_said = child<QLabel>(modal, QStringLiteral("label"))->text();
            m_screenFailure = saveScreen(modal, m_screen);
            m_unplugged = SimulationControl::plugReceiver(m_receiver, false);
            m_sinceUnplug.start();
        } else if (m_stayed.isEmpty() && m_sinceUnplug.hasExpired(WaitLimit::ExpectedMs)) {
            m_stayed = ModalDriver::describe(modal);
            child<QToolButton>(modal, m_answer)->click();
        }
    }

    const QString m_receiver;
    const QString m_notice;
    const QString m_answer;
    const QString m_screen;
    bool m_unplugged = false;
    QString m_said;
    QString m_stayed;
    QString m_screenFailure;
    QElapsedTimer m_sinceUnplug;
    QTimer m_poll;
};

} // namespace

// The questions and the notices that Space or a tile opens on the home page for a receiver are
// about that receiver: pulled out, they go with it, as the pairing window does.
class TestSpaceNoticesGoWithTheReceiver : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { shortenFixedDelays(); }
    void init() { RegistryValues::RemoveUpdateFailInfo(); }
    void cleanup() { StoreLanguage(0); }

    // A receiver image newer than the receiver: the question whether to update it. A mouse image
    // only: the notice to connect the mouse's cable. The receiver pulled out while either shows:
    // it goes, nothing follows it (no repair, no "no device" notice), and the home page asks for a
    // device.
    void noticeGoesWithItsReceiver_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<bool>("receiverImage"); // else a mouse image
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QString>("answer"); // what a user reading it would press
        for (const int language : {0, 1}) {
            QTest::addRow("update question, language %d", language)
                << language << true << "ContainReset"
                << "OK";
            QTest::addRow("cable notice, language %d", language)
                << language << false << "UpDateWarning"
                << "NewHong";
        }
    }
    void noticeGoesWithItsReceiver()
    {
        QFETCH(int, language);
        QFETCH(bool, receiverImage);
        QFETCH(QString, notice);
        QFETCH(QString, answer);
        QVERIFY(StoreLanguage(language));
        HomeBench bench(OneReceiverSet);
        QVERIFY2(bench.ok(), "the simulated devices could not be set up");
        HomeBench::storeMouseVersion(QStringLiteral("v1.05"));
        bench.makeFirmwareFolder();
        // The receiver is of kind 1: its image is the model's D4M.
        if (receiverImage)
            bench.writeImage(QStringLiteral("receiver.bin"), ReceiverTarget, 0x0301, "ZR35_RX4K");
        else
            bench.writeImage(QStringLiteral("mouse.bin"), MouseTarget, 0x0106, "ZR35_M10");
        DialogMain window;
        window.show();
        QVERIFY2(waitForTiles(window.homePage(), 1), "the home page shows no tile of the receiver");
        const QString expected =
            receiverImage ? State().HomeNoticeText.get() : State().UpdateWarningText.get();

        // Whatever opens once the notice has gone is closed and named.
        ModalSweeper after([](QWidget *) { return true; }, 1);
        UnplugUnderTheNotice watch(QStringLiteral("R"), notice, answer,
                                   QStringLiteral("space-%1-before-the-unplug-%2")
                                       .arg(receiverImage ? "question" : "cable-notice")
                                       .arg(language));
        QTest::keyClick(&window, Qt::Key_Space);

        QVERIFY2(watch.unplugged(),
                 qPrintable(QStringLiteral("Space opened no %1, or the receiver stayed plugged in")
                                .arg(notice)));
        QVERIFY2(watch.screenFailure().isEmpty(), qPrintable(watch.screenFailure()));
        QVERIFY2(watch.said() == expected,
                 qPrintable(QStringLiteral("the %1 said \"%2\", not \"%3\"")
                                .arg(notice, watch.said(), expected)));
        QVERIFY2(watch.stayed().isEmpty(),
                 qPrintable(QStringLiteral("still open %1 ms after its receiver was pulled out: "
                                           "%2")
                                .arg(WaitLimit::ExpectedMs)
                                .arg(watch.stayed())));
        QVERIFY2(after.swept().isEmpty(),
                 qPrintable("opened after the notice went: " + after.sweptText()));
        QVERIFY2(waitForTiles(window.homePage(), 0),
                 "the home page still shows a tile with its receiver gone");
        const QWidget *open = QApplication::activeModalWidget();
        QVERIFY2(!open, qPrintable("still open over the home page: " +
                                   (open ? ModalDriver::describe(open) : QString())));
        QCOMPARE(currentPage(window), 0);
        QVERIFY2(SimulationControl::calls(QStringLiteral("UsbUpgrade_Start")).isEmpty(),
                 "a firmware transfer began for the receiver pulled out");
    }

    // A tile whose mouse does not answer (the receiver "A" of TwinSet) decides by the images:
    // with both or neither newer, the question whether to pair again; with a mouse image only,
    // the notice to connect the mouse's cable. The receiver pulled out while either shows: it
    // goes, nothing follows it (no pairing window), and the home page keeps the other receiver.
    void tileNoticeGoesWithItsReceiver_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<bool>("mouseImage"); // else neither image
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QString>("answer"); // what a user reading it would press
        for (const int language : {0, 1}) {
            QTest::addRow("pairing question, language %d", language)
                << language << false << "RePair"
                << "OK";
            QTest::addRow("cable notice, language %d", language)
                << language << true << "UpDateWarning"
                << "NewHong";
        }
    }
    void tileNoticeGoesWithItsReceiver()
    {
        QFETCH(int, language);
        QFETCH(bool, mouseImage);
        QFETCH(QString, notice);
        QFETCH(QString, answer);
        QVERIFY(StoreLanguage(language));
        HomeBench bench(TwinSet);
        QVERIFY2(bench.ok(), "the simulated devices could not be set up");
        HomeBench::storeMouseVersion(QStringLiteral("v1.05"));
        bench.makeFirmwareFolder();
        if (mouseImage)
            bench.writeImage(QStringLiteral("mouse.bin"), MouseTarget, 0x0106, "ZR35_M10");
        DialogMain window;
        window.show();
        QVERIFY2(waitForTiles(window.homePage(), 2),
                 "the home page shows no tile of each receiver");
        const QString expected =
            mouseImage ? State().UpdateWarningText.get() : RePairTexts.text(language, 0, QString());

        State().PairDeviceSet = 0;
        ModalSweeper after([](QWidget *) { return true; }, 1);
        UnplugUnderTheNotice watch(QStringLiteral("A"), notice, answer,
                                   QStringLiteral("tile-%1-before-the-unplug-%2")
                                       .arg(mouseImage ? "cable-notice" : "pairing-question")
                                       .arg(language));
        clickTile(window, tileOf(QStringLiteral("A")));

        QVERIFY2(watch.unplugged(),
                 qPrintable(QStringLiteral("the tile opened no %1, or its receiver stayed plugged "
                                           "in")
                                .arg(notice)));
        QVERIFY2(watch.screenFailure().isEmpty(), qPrintable(watch.screenFailure()));
        QVERIFY2(watch.said() == expected,
                 qPrintable(QStringLiteral("the %1 said \"%2\", not \"%3\"")
                                .arg(notice, watch.said(), expected)));
        QVERIFY2(watch.stayed().isEmpty(),
                 qPrintable(QStringLiteral("still open %1 ms after its receiver was pulled out: "
                                           "%2")
                                .arg(WaitLimit::ExpectedMs)
                                .arg(watch.stayed())));
        QVERIFY2(after.swept().isEmpty(),
                 qPrintable("opened after the notice went: " + after.sweptText()));
        QVERIFY2(waitForTiles(window.homePage(), 1),
                 "the home page still shows a tile of the receiver pulled out");
        const QWidget *open = QApplication::activeModalWidget();
        QVERIFY2(!open, qPrintable("still open over the home page: " +
                                   (open ? ModalDriver::describe(open) : QString())));
        QCOMPARE(currentPage(window), 0);
        QVERIFY2(State().PairDeviceSet.load() == 0, "a pairing began for the receiver pulled out");
    }
};

ZR35_TEST_MAIN(TestSpaceNoticesGoWithTheReceiver)
#include "tst_spacenoticesgowiththereceiver.moc"
