/*
 * Builds the sleep-time list and keeps its selection in step with the device. SetIndex and
 * ShowHeldRecord select an entry with the list's signals blocked. Only the user's activation turns
 * the entry into a code through SensorCodes::SleepTime and writes it.
 */
#include "sensor/stopclosetime.h"

#include "core/devicestate.h"
#include "core/devicewrite.h"
#include "sensor/model/sensorcodes.h"
#include "sensor/panelform.h"
#include "shell/widgets/myconmbobox.h"
#include "shell/widgets/theme.h"

void Ui_StopCloseTime::setupUi(QFrame *frame)
{
    PanelForm::SetUp(frame, "StopCloseTime", {145, 34}, false);
    StopClose = PanelForm::AddList(frame, "StopClose", {0, 0, 131, 34});
    retranslateUi(frame);
    QMetaObject::connectSlotsByName(frame);
}

void Ui_StopCloseTime::retranslateUi(QFrame *frame)
{
    frame->setWindowTitle(QStringLiteral("Frame"));
    // Cleared first, so a second translation replaces the eleven entries instead of appending
    // eleven more.
    StopClose->clear();
    StopClose->addItems({QStringLiteral("10秒"), QStringLiteral("30秒"), QStringLiteral("1分钟"),
                         QStringLiteral("5分钟"), QStringLiteral("10分钟"),
                         QStringLiteral("15分钟"), QStringLiteral("20分钟"),
                         QStringLiteral("25分钟"), QStringLiteral("30分钟"),
                         QStringLiteral("35分钟"), QStringLiteral("40分钟")});
}

StopCloseTime::StopCloseTime(QWidget *parent) : QFrame(parent), ui(new Ui_StopCloseTime)
{
    ui->setupUi(this);
    PanelForm::StyleList(ui->StopClose, Theme::PictureFolder(QStringLiteral("Light")));
    ui->StopClose->setCurrentIndex(0);
}

StopCloseTime::~StopCloseTime() = default;

void StopCloseTime::SetIndex(int index)
{
    if (index < 0 || index >= ui->StopClose->count())
        return;
    // blockSignals returns the earlier state; restoring that state rather than unblocking keeps
    // any block a caller set in force.
    const bool blocked = ui->StopClose->blockSignals(true);
    ui->StopClose->setCurrentIndex(index);
    ui->StopClose->blockSignals(blocked);
}

void StopCloseTime::SetItemText(int index, const QString &text)
{
    ui->StopClose->setItemText(index, text);
}

void StopCloseTime::ShowHeldRecord(const FlashDataMap &record)
{
    const QSignalBlocker blocker(ui->StopClose);
    ui->StopClose->setCurrentIndex(SensorCodes::SleepIndex(record.SleepTime));
}

// Only the user's own choice is written (activation, also of the entry already shown), never
// while the button page fills its widgets.
void StopCloseTime::on_StopClose_activated(int index)
{
    const DeviceState &state = *DeviceState::instance();
    // With writes disabled the pick stays shown but nothing is sent.
    if (state.WriteEnabled.load() == 0)
        return;
    const int time = SensorCodes::SleepTime(index);
    // A negative time is an entry without a code, and nothing is written for it.
    if (time < 0 || state.ButtonFilling.load() != 0)
        return;
    // A refused write hands the panel back to HeldRecord, so it shows the stored time again
    // instead of the rejected pick.
    if (!WriteSleepTime(time))
        HeldRecord::ShowAgain(this);
}
