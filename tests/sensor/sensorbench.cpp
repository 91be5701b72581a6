/*
 * Helpers shared by the sensor panel tests: selecting the simulated mouse, swapping in a test
 * Config.ini, building model key text, emitting device signals from a worker thread, and finding
 * the report-rate buttons. ModelGroup keeps the shipped Config.ini text up to its [Drive1]
 * section, appends the test's own Drive1 keys and points ConfigIni at that file until it is
 * destroyed. PanelTest's init and cleanup bracket each test with the selected mouse, two signal
 * spies and a server shutdown.
 */
#include "tests/sensor/sensorbench.h"

#include "core/configini.h"
#include "core/devicestate.h"
#include "core/postmsg.h"
#include "platform/appdir.h"
#include "platform/devicelib/devicelib.h"
#include "platform/devicelib/simulationcontrol.h"
#include "tests/linksupport/linkfixture.h"
#include "tests/sensor/dpieditorhost.h"
#include "tests/support/child.h"
#include "tests/support/workerthread.h"

#include <QFile>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QToolButton>

namespace SensorBench {

namespace {
// Indexed 0..6 by rateButton and checkedRate; an index must lie in that range.
const char *const RateButtonNames[7] = {"Button125HZ",  "Button250HZ",  "Button500HZ",
                                        "Button1000HZ", "Button2000HZ", "Button4000HZ",
                                        "Button8000HZ"};
} // namespace

bool selectMouse(int kind, int driveIndex)
{
    return DpiEditorHost::selectShippedMouse(kind, driveIndex);
}

ModelGroup::ModelGroup(const QByteArray &drive1)
{
    QFile shipped(AppDir::filePath(QStringLiteral("usersetting/Config.ini")));
    QByteArray text;
    // When the shipped file cannot be opened the text stays empty, and the written file then holds
    // only the test's Drive1 section.
    if (shipped.open(QIODevice::ReadOnly))
        text = shipped.readAll();
    // The theme and the identifiers; the models are the test's.
    text.truncate(text.indexOf("[Drive1]"));
    const QString path = m_dir.filePath(QStringLiteral("Config.ini"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text + "[Drive1]\n" + drive1);
    file.close();
    // The file is written and closed before ConfigIni is pointed at it, so the whole text is there
    // when it is read; the destructor's empty path undoes this.
    ConfigIni::resetForTests(path);
}

ModelGroup::~ModelGroup()
{
    ConfigIni::resetForTests(QString());
}

// Only the chip, which is Base64-encoded, the DPIMaxGrade level count and XIn1 vary between
// groups; the ranges, the eight colours and the eight grades are the same text for every group.
QByteArray modelKeys(const QByteArray &chip, int maxGrade, int layout)
{
    return "MID=10\nSensor=" + chip.toBase64() + "\nDPIMaxGrade=" + QByteArray::number(maxGrade) +
           "\nXIn1=" + QByteArray::number(layout) +
           "\nDPIRange=50,12000,50,12100,24000,100,22"
           "\nDPIColor=255,0,0,0,255,0,0,0,255,255,255,0,0,255,255,255,0,255,255,128,0,255,255,"
           "255\nDPIGrade=400,800,1600,2400,3200,6400,10000,12000\n";
}

bool fromDevice(const std::function<void()> &emission)
{
    return runOnWorkerThread(emission);
}

bool showRecord(const FlashDataMap &record)
{
    // The record is captured by value, so the worker thread emits its own copy.
    return fromDevice([record] { emit PostMsg::GetInstance()->SigUpDataLightSensor(record); });
}

void asFilled(const std::function<void()> &setting)
{
    // Changes made while SensorFilling is set count as page fills, and clearing the log afterwards
    // makes sends() count only what follows.
    DeviceState::instance()->SensorFilling = 1;
    setting();
    DeviceState::instance()->SensorFilling = 0;
    SimulationControl::clearLog();
}

void letGo(QSlider *slider, int value)
{
    // The position is set while the slider counts as held, so the change ends in a release at
    // value, as a user drag does.
    slider->setSliderDown(true);
    slider->setSliderPosition(value);
    slider->setSliderDown(false);
}

FlashDataMap stored()
{
    return LinkFixture::storedRecord();
}

int sends()
{
    return DpiEditorHost::sends();
}

int checkedRate(const QWidget *panel)
{
    // The first checked button wins; -1 when none is checked.
    for (int i = 0; i < 7; ++i) {
        if (rateButton(panel, i)->isChecked())
            return i;
    }
    return -1;
}

QToolButton *rateButton(const QWidget *panel, int index)
{
    return child<QToolButton>(panel, QLatin1String(RateButtonNames[index]));
}

PanelTest::~PanelTest() = default;

void PanelTest::init()
{
    // The spies are made after the selection, so they count only signals raised by the test
    // itself.
    QVERIFY(selectMouse());
    offline.reset(new QSignalSpy(PostMsg::GetInstance(), &PostMsg::SigMouseOffLineo));
    hideModel.reset(new QSignalSpy(PostMsg::GetInstance(), &PostMsg::SigHideModel));
}

void PanelTest::cleanup()
{
    DeviceState &state = State();
    // The filling flags are cleared here as well, since a test that fails midway may leave them
    // set.
    state.SensorFilling = 0;
    state.ButtonFilling = 0;
    state.LightFilling = 0;
    offline.reset();
    hideModel.reset();
    UsbServer_Exit();
}

} // namespace SensorBench
