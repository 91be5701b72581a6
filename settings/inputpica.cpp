/*
 * Sends the clock to the screen on a timer and handles the dialog's language and close. Once the
 * screen check is started, it counts 200 ms ticks and asks ScreenClockSender for a send on every
 * 50th one. A small thread type next to it only logs when run.
 */
#include "settings/inputpica.h"

#include "core/devicestate.h"
#include "core/hotplug.h"
#include "core/postmsg.h"
#include "platform/devicelib/devicelib.h"
#include "platform/diagnostics.h"
#include "settings/screenclock.h"
#include "shell/widgets/theme.h"

#include <QTimer>

namespace {

// A packet goes out every 50th tick of 200 ms: every 10 seconds, the first 10 seconds after
// the start.
constexpr int TickMs = 200;
constexpr int TicksPerPacket = 50;

} // namespace

MyThread::~MyThread()
{
    // Blocks until run() returns, so the thread object is never destroyed while it still runs.
    wait();
}

void MyThread::run()
{
    qCDebug(lcDiagnostics, "Thread is running");
}

InputPicA::InputPicA(QWidget *parent) : QDialog(parent), ui(new Ui_InputPicA)
{
    ui->setupUi(this);
    Timer = new QTimer(this);
    connect(Timer, &QTimer::timeout, this, &InputPicA::onEraseChipTimeTimer);
    Timer->setInterval(TickMs);
    Group = ui->groupSlots(this);
    ImageFolder = Theme::PictureFolder(QStringLiteral("ScreeInfo"));
    ui->applyLook(this);
}

InputPicA::~InputPicA() = default;

void InputPicA::StartScreenCheck(bool start)
{
    // A false argument returns at once: it neither stops a running timer nor resets the count.
    if (!start)
        return;
    // Resetting makes every start wait a full period. Without it, a leftover count would send
    // early.
    TickCount = 0;
    Timer->start();
    StartUsbChangedFor(ScreenUsbChanged);
}

void InputPicA::onEraseChipTimeTimer()
{
    // Pre-increment: the 50th tick makes the count 50, so the send goes out after 50 × 200 ms = 10
    // s. The reset then starts the next period.
    if (++TickCount < TicksPerPacket)
        return;
    TickCount = 0;
    // With no screen found yet the tick does nothing.
    ScreenClockSender::SendClockToScreen();
}

void InputPicA::UpDataLanguage()
{
    SlotAllLanguage(DeviceState::instance()->CurrentLanguage.load());
}

void InputPicA::SlotAllLanguage(int language)
{
    ui->applyLanguage(language);
}

void InputPicA::on_CloseButton_clicked()
{
    emit PostMsg::GetInstance()->SigButtonCheck();
    close();
}
