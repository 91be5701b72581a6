/*
 * Records, in arrival order, what the hub singleton emits to the pages: short event texts, plus
 * the records that the record signals carry. The constructor connects each signal once. The slots
 * append under m_mutex, so events(), count() and records() return consistent copies while
 * emissions go on. For each blocking signal, a direct connection to SlotEmissionBegins releases a
 * permit of m_emissions on the emitting thread. armEmissionProbe drains those permits and
 * waitForBlockingEmission takes one.
 */
#include "tests/linksupport/hubrecorder.h"

#include "core/blockingconnect.h"
#include "core/postmsg.h"

#include <QMutexLocker>
#include <QThread>

HubRecorder::HubRecorder()
{
    PostMsg *hub = PostMsg::GetInstance();
    // SlotEmissionBegins is connected first. Qt invokes a signal's connections in the order they
    // were made, so the permit is released on the emitting thread before that thread starts
    // waiting in the blocking connection that ConnectBlocking adds.
    const auto blocking = [this, hub](auto signal, auto slot) {
        connect(hub, signal, this, &HubRecorder::SlotEmissionBegins, Qt::DirectConnection);
        ConnectBlocking(signal, this, slot);
    };
    blocking(&PostMsg::SigUpDataLightUIButton, &HubRecorder::SlotButton);
    blocking(&PostMsg::SigUpDataLightLight, &HubRecorder::SlotLight);
    blocking(&PostMsg::SigUpDataLightSensor, &HubRecorder::SlotSensor);
    blocking(&PostMsg::SigUpDataDPILed, &HubRecorder::SlotDpiLed);
    blocking(&PostMsg::SigForm, &HubRecorder::SlotForm);
    blocking(&PostMsg::SigFormReset, &HubRecorder::SlotFormReset);
    blocking(&PostMsg::SigUpDataReportRate, &HubRecorder::SlotReportRate);
    blocking(&PostMsg::SigUpDataDPI, &HubRecorder::SlotDpi);
    blocking(&PostMsg::SigBattery, &HubRecorder::SlotBattery);
    blocking(&PostMsg::SigUpDataConfigUI, &HubRecorder::SlotConfigUI);
    blocking(&PostMsg::SigRGBValue, &HubRecorder::SlotRgb);
    blocking(&PostMsg::SigLongRangeMode, &HubRecorder::SlotLongRange);

    // These use default automatic connections: direct when the hub emits on this object's thread,
    // queued otherwise. None of these signals releases a probe permit.
    connect(hub, &PostMsg::SigUpDataParam, this, &HubRecorder::SlotUpDataParam);
    connect(hub, &PostMsg::SigMouseOffLineo, this, &HubRecorder::SlotMouseOffLine);
    connect(hub, &PostMsg::SigCloseOffOnline, this, &HubRecorder::SlotCloseOffOnline);
    connect(hub, &PostMsg::SigSetver, this, &HubRecorder::SlotSetver);
    connect(hub, &PostMsg::SigChangeMainDialog, this, &HubRecorder::SlotChangeMainDialog);
    connect(hub, &PostMsg::SigLabelTextB, this, &HubRecorder::SlotLabelTextB);
    connect(hub, &PostMsg::SigCheckUpdate, this, &HubRecorder::SlotCheckUpdate);
    connect(hub, &PostMsg::SigRepairCheckUpdate, this, &HubRecorder::SlotRepairCheckUpdate);
}

QStringList HubRecorder::events() const
{
    // Returns a copy taken under the lock, so the caller's list stays fixed while slots keep
    // appending.
    QMutexLocker lock(&m_mutex);
    return m_events;
}

int HubRecorder::count(const QString &event) const
{
    QMutexLocker lock(&m_mutex);
    // Counts exact matches only: "Param(1)" and "Param(2)" are different events.
    return int(m_events.count(event));
}

QList<FlashDataMap> HubRecorder::records() const
{
    QMutexLocker lock(&m_mutex);
    return m_records;
}

void HubRecorder::armEmissionProbe()
{
    // Takes every permit left from earlier emissions, so a later waitForBlockingEmission succeeds
    // only on a release made after arming.
    m_emissions.tryAcquire(m_emissions.available());
}

bool HubRecorder::waitForBlockingEmission(int timeoutMs)
{
    return m_emissions.tryAcquire(1, timeoutMs);
}

void HubRecorder::SlotEmissionBegins()
{
    m_emissions.release();
}

void HubRecorder::clear()
{
    QMutexLocker lock(&m_mutex);
    m_events.clear();
    m_records.clear();
}

void HubRecorder::add(const QString &event)
{
    QMutexLocker lock(&m_mutex);
    m_events.append(event);
}

void HubRecorder::addRecord(const QString &event, const FlashDataMap &record)
{
    // Sleeps before locking, so the simulated slow page does not hold m_mutex and readers are not
    // held up by the delay.
    if (slotDelayMs > 0)
        QThread::msleep(ulong(slotDelayMs));
    QMutexLocker lock(&m_mutex);
    // Both appends happen under one lock, so a reader never sees the event without its record.
    m_events.append(event);
    m_records.append(record);
}

void HubRecorder::SlotButton(const FlashDataMap &record)
{
    addRecord(QStringLiteral("Button"), record);
}

void HubRecorder::SlotLight(const FlashDataMap &record)
{
    addRecord(QStringLiteral("Light"), record);
}

void HubRecorder::SlotSensor(const FlashDataMap &record)
{
    addRecord(QStringLiteral("Sensor"), record);
}

void HubRecorder::SlotDpiLed(const FlashDataMap &record)
{
    addRecord(QStringLiteral("DpiLed"), record);
}

void HubRecorder::SlotForm()
{
    add(QStringLiteral("Form"));
}

void HubRecorder::SlotFormReset()
{
    add(QStringLiteral("FormReset"));
}

void HubRecorder::SlotReportRate(int rate)
{
    add(QStringLiteral("ReportRate(%1)").arg(rate));
}

void HubRecorder::SlotDpi(int stage)
{
    add(QStringLiteral("Dpi(%1)").arg(stage));
}

void HubRecorder::SlotBattery(bool charging, int level, bool showPercent)
{
    // Booleans are written as words, so a charging mouse at 80 with the percentage hidden logs
    // "Battery(true,80,false)".
    add(QStringLiteral("Battery(%1,%2,%3)")
            .arg(charging ? "true" : "false")
            .arg(level)
            .arg(showPercent ? "true" : "false"));
}

void HubRecorder::SlotConfigUI(int kind, int profile, bool valid)
{
    add(QStringLiteral("ConfigUI(%1,%2,%3)").arg(kind).arg(profile).arg(valid ? "true" : "false"));
}

void HubRecorder::SlotRgb(const DongleRGB &record)
{
    // Kept for lastDongleRgb(); the event text carries only the Mode field.
    m_dongle = record;
    add(QStringLiteral("Rgb(%1)").arg(record.Mode));
}

void HubRecorder::SlotLongRange(bool on)
{
    add(QStringLiteral("LongRange(%1)").arg(on ? "true" : "false"));
}

void HubRecorder::SlotUpDataParam(int mode)
{
    add(QStringLiteral("Param(%1)").arg(mode));
}

void HubRecorder::SlotMouseOffLine(int mode)
{
    add(QStringLiteral("OffLine(%1)").arg(mode));
}

void HubRecorder::SlotCloseOffOnline()
{
    add(QStringLiteral("CloseOffOnline"));
}

void HubRecorder::SlotSetver(int what)
{
    add(QStringLiteral("Setver(%1)").arg(what));
}

void HubRecorder::SlotChangeMainDialog(int page)
{
    add(QStringLiteral("ChangeMainDialog(%1)").arg(page));
}

void HubRecorder::SlotLabelTextB(const QString &version, const QString &flag)
{
    // The two-argument arg() fills %1 and %2 in one pass, so a "%" sign inside version is not
    // replaced by flag.
    add(QStringLiteral("LabelTextB(%1,%2)").arg(version, flag));
}

void HubRecorder::SlotCheckUpdate()
{
    add(QStringLiteral("CheckUpdate"));
}

void HubRecorder::SlotRepairCheckUpdate()
{
    add(QStringLiteral("RepairCheckUpdate"));
}
