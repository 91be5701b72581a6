#include "tests/shell/devicepagetest.h"

#include "core/postmsg.h"
#include "platform/devicelib/simulationcontrol.h"
#include "shell/dialog.h"
#include "shell/dialogmain.h"
#include "tests/shell/homebench.h"
#include "tests/support/child.h"
#include "tests/support/screens.h"
#include "tests/support/testmain.h"
#include "tests/support/waitlimit.h"
#include "tests/support/workerthread.h"

#include <QLabel>
#include <QProgressBar>

using namespace DevicePage;

namespace {} // namespace

// The device page's battery indicator (devicepagetest.h).
class TestDevicePageBattery : public DevicePageTest
{
    Q_OBJECT
private slots:
    void batteryIndicator_data()
    {
        QTest::addColumn<bool>("charging");
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("showPercent");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("bar");
        QTest::addColumn<QString>("fill");
        QTest::newRow("low") << false << 15 << true << "15%" << 15 << "rgb(152, 43, 34)";
        QTest::newRow("just above low") << true << 16 << false << "16" << 16 << "rgb(0, 255, 153)";
        // Out of the bar's range: the fill stays where it was, the text shows the number.
        QTest::newRow("above 100") << false << 120 << true << "120%" << 50 << "rgb(0, 255, 153)";
    }
    void batteryIndicator()
    {
        QFETCH(bool, charging);
        QFETCH(int, level);
        QFETCH(bool, showPercent);
        QFETCH(QString, text);
        QFETCH(int, bar);
        QFETCH(QString, fill);
        HomeBench bench(OneReceiverSet);
        Dialog page;
        // No level before the device reports one, not a full battery.
        QCOMPARE(child<QProgressBar>(&page, "progressBar")
                     ->styleSheet()
                     .contains(QLatin1String("rgb(191, 191, 191)")),
                 true);
        QCOMPARE(child<QLabel>(&page, "label_2")->text(), QString());
        QCOMPARE(child<QProgressBar>(&page, "progressBar")->value(), 100);
        // The device-event callback reports the battery from a library thread and waits.
        QVERIFY(runOnWorkerThread([] { emit PostMsg::GetInstance()->SigBattery(true, 50, true); }));
        QVERIFY(runOnWorkerThread(
            [=] { emit PostMsg::GetInstance()->SigBattery(charging, level, showPercent); }));
        QCOMPARE(child<QLabel>(&page, "label_2")->text(), text);
        QCOMPARE(child<QProgressBar>(&page, "progressBar")->value(), bar);
        QVERIFY(child<QProgressBar>(&page, "progressBar")->styleSheet().contains(fill));
        QCOMPARE(child<QLabel>(&page, "label")->isHidden(), !charging);

        // A language change keeps the level; opening a device drops it until that device reports.
        QEvent languageChange(QEvent::LanguageChange);
        QCoreApplication::sendEvent(&page, &languageChange);
        QCOMPARE(child<QLabel>(&page, "label_2")->text(), text);
        emit PostMsg::GetInstance()->SigSelectMouseInfo(DeviceAllInfo());
        QCOMPARE(child<QLabel>(&page, "label_2")->text(), QString());
        QCOMPARE(child<QProgressBar>(&page, "progressBar")->value(), 100);
        QVERIFY(child<QProgressBar>(&page, "progressBar")
                    ->styleSheet()
                    .contains(QLatin1String("rgb(191, 191, 191)")));
        QVERIFY(child<QLabel>(&page, "label")->isHidden());
    }

    // A mouse that falls asleep or leaves its receiver while its page shows has no level any more:
    // the indicator looks as it did before the first report. Back and awake, the mouse is asked
    // for its level and the indicator shows it again.
    void batteryLevelGoesWithTheMouse_data()
    {
        QTest::addColumn<QByteArray>("withoutLevel");
        QTest::newRow("falls asleep")
            << QByteArray(OneReceiverSet).replace("Receiver=R\n", "Receiver=R\nOnline=false\n");
        QTest::newRow("leaves its receiver") << OneReceiverSet.left(OneReceiverSet.indexOf("[M]"));
    }
    void batteryLevelGoesWithTheMouse()
    {
        QFETCH(QByteArray, withoutLevel);
        HomeBench bench(OneReceiverSet);
        const QString devices = bench.writeFile(QStringLiteral("devices.ini"), OneReceiverSet);
        QVERIFY(SimulationControl::followDeviceSet(devices));
        const auto changeDevices = [&](const QByteArray &set) {
            const int readings = SimulationControl::deviceSetReadings();
            bench.writeFile(QStringLiteral("devices.ini"), set);
            return QTest::qWaitFor(
                [&] { return SimulationControl::deviceSetReadings() > readings; },
                WaitLimit::ExpectedMs);
        };
        DialogMain window;
        Dialog *page = openDevicePageSettled(window);
        QVERIFY(page);
        auto *bar = child<QProgressBar>(page, "progressBar");
        auto *text = child<QLabel>(page, "label_2");
        QVERIFY(bar->styleSheet().contains(QLatin1String("rgb(0, 255, 153)")));

        QVERIFY2(changeDevices(withoutLevel), "the device set without the level was not read");
        QTRY_COMPARE_EXPECTED(text->text(), QString());
        QCOMPARE(bar->value(), 100);
        QVERIFY(bar->styleSheet().contains(QLatin1String("rgb(191, 191, 191)")));
        QVERIFY(child<QLabel>(page, "label")->isHidden());
        QCOMPARE(currentPage(window), 1);
        ZR35_SAVE_SCREEN(&window, QStringLiteral("device_page_no_level"));

        QVERIFY2(changeDevices(OneReceiverSet), "the device set with the level again was not read");
        QTRY_COMPARE_EXPECTED(text->text(), QStringLiteral("80%"));
        QCOMPARE(bar->value(), 80);
        QVERIFY(bar->styleSheet().contains(QLatin1String("rgb(0, 255, 153)")));
    }
};

ZR35_TEST_MAIN(TestDevicePageBattery)
#include "tst_devicepagebattery.moc"
