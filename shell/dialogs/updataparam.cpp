#include "shell/dialogs/updataparam.h"

#include "core/deviceanswers.h"
#include "core/devicecache.h"
#include "core/devicelink.h"
#include "core/devicestate.h"
#include "core/devicewrite.h"
#include "core/languagetables.h"
#include "core/postmsg.h"
#include "core/settingsfile.h"
#include "core/worker.h"
#include "platform/delayms.h"
#include "platform/devicelib/devicelib.h"
#include "platform/diagnostics.h"
#include "platform/sleep.h"
#include "shell/dialogs/inportfail.h"
#include "shell/dialogs/mouseoffline.h"
#include "shell/dialogs/noticeframe.h"
#include "shell/widgets/stylewhenpolished.h"
#include "shell/widgets/theme.h"

#include <QFrame>
#include <QLabel>
#include <QTimer>

namespace {

constexpr int WorkDelayMs = 2500;
// The pages get twelve chances of 500 ms to report that they show the device's record.
constexpr int RefreshAttempts = 12;
constexpr int RefreshStepMs = 500;
// After the refresh the notice stays a little, blocking, so the user sees the pages settle.
constexpr int WaitLingerMs = 2000;
// After an import the pages keep being served while the device takes the record.
constexpr int ImportLingerMs = 2500;

double DelayScale = 1.0;
int PagesWaitMs = 0;
UpDataParam::ImportStop StopImportAt = UpDataParam::ImportStop::Nowhere;

int scaled(int ms)
{
    return qRound(ms * DelayScale);
}

// The device page is not there to be refreshed: the home page shows, the page has been left (a
// close or the back arrow waits for the device), or a pairing holds it. Its refresh is no longer
// waited for, and nothing about it is reported.
bool DevicePageGone()
{
    return !DeviceState::instance()->DevicePageTakesWork();
}

void EmitRecordToPages(const FlashDataMap &record)
{
    PostMsg *hub = PostMsg::GetInstance();
    emit hub->SigUpDataLightUIA(record);
    emit hub->SigUpDataSensorUIB(record);
    emit hub->SigUpDataButtonUIC(record);
    emit hub->SigFormB();
}

} // namespace

void Ui_UpDataParam::setupUi(QDialog *dialog)
{
    NoticeFrame::setUpWindow(dialog, QStringLiteral("UpDataParam"));
    UpDataParamA = NoticeFrame::addPanel(dialog, QStringLiteral("UpDataParamA"));
    label = NoticeFrame::addLabel(UpDataParamA, {0, 30, 301, 61}, 11);
    retranslateUi(dialog);
    QMetaObject::connectSlotsByName(dialog);
}

void Ui_UpDataParam::retranslateUi(QDialog *dialog)
{
    dialog->setWindowTitle(QStringLiteral("Dialog"));
    label->setText(QStringLiteral("Please wait, we are updating the setting"));
}

UpDataParam::UpDataParam(QWidget *parent)
    : QDialog(parent), ui(new Ui_UpDataParam), timer(new QTimer(this)),
      ImageFolder(Theme::WarningFolder())
{
    ui->setupUi(this);
    // The notices' window: frameless, and left where its caller put it.
    setWindowFlags(Qt::SubWindow | Qt::BypassWindowManagerHint | Qt::FramelessWindowHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint);
    // The device page builds this notice at start-up; it shows only while settings are written.
    Theme::StyleWhenPolished(this, [this] {
        ui->UpDataParamA->setStyleSheet(
            Theme::PanelStyle(ui->UpDataParamA->objectName(), ImageFolder));
        ui->label->setStyleSheet(Theme::LabelStyle());
    });
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, &UpDataParam::onTimeupDestroy);
    connect(PostMsg::GetInstance(), &PostMsg::SigAllLanguage, this, &UpDataParam::SlotAllLanguage);
    SlotAllLanguage(DeviceState::instance()->CurrentLanguage.load());
    NoticeFrame::finish(this);
}

UpDataParam::~UpDataParam() = default;

void UpDataParam::StartUpData()
{
    NoticesBelow = MouseOffLine::NoticesOpen();
    timer->start(scaled(WorkDelayMs));
}

void UpDataParam::SetDelayScaleForTests(double scale)
{
    DelayScale = scale;
}

void UpDataParam::SetPagesWaitForTests(int milliseconds)
{
    PagesWaitMs = milliseconds;
}

void UpDataParam::StopImportForTests(ImportStop where)
{
    StopImportAt = where;
}

int UpDataParam::ReadImportFile(const QString &path, FlashDataMap *record)
{
    const SettingsFile::Result result = SettingsFile::Read(
        path, SettingsFile::CurrentModelSensor(), SettingsFile::CurrentModelDpiMaxGrade(),
        SettingsFile::CurrentModelKeyNumber(), record);
    if (result != SettingsFile::Accepted)
        qCDebug(lcDiagnostics) << "failed";
    return result;
}

void UpDataParam::SlotAllLanguage(int language)
{
    switch (DeviceState::instance()->ImportDialogOpen.load()) {
    case 0:
        NoticeFrame::setText(ui->label, UpDataParamTexts, language, 0);
        break;
    case 1:
        NoticeFrame::setText(ui->label, UpDataParamTexts, language, 1);
        break;
    default:
        break;
    }
}

void UpDataParam::onTimeupDestroy()
{
    // Started for a device page that has been left since (the leaving rejected this notice, and
    // its timer ran out while a close or the back arrow waited for the device): nobody is there
    // to be refreshed, imported into or told.
    if (DeviceState::instance()->DevicePageLeft.load()) {
        close();
        return;
    }
    // An offline notice opened over this one holds the work: run inside the notice's modal run,
    // the work would wait for pages that the device's answer cannot reach before the notice has
    // gone (the notice may hold the device link's thread, as a page showing a device's setting
    // raised it). The work starts once the notice has gone, by the device's answer or the user.
    if (MouseOffLine::NoticesOpen() > NoticesBelow) {
        timer->start(scaled(RefreshStepMs));
        return;
    }
    emit PostMsg::GetInstance()->SigSetver(4);
    if (WaitMode) {
        RunWait();
        return;
    }
    qCDebug(lcDiagnostics) << "z";
    if (ImportMode)
        RunImport();
    else if (DeviceState::instance()->OnlineAtLastRead.load() == 0)
        RunReload();
    else
        RunRefresh();
}

bool UpDataParam::WaitForPagesRefreshed(bool *toldOffline)
{
    DeviceState *state = DeviceState::instance();
    *toldOffline = false;
    quint64 noticesEnded = MouseOffLine::NoticesEnded();
    const int step = qMax(1, scaled(RefreshStepMs));
    const int attempts = PagesWaitMs > 0 ? (PagesWaitMs + step - 1) / step : RefreshAttempts;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        if (state->SensorUiUpdated.load() && state->ButtonUiUpdated.load())
            return true;
        if (DevicePageGone())
            return false;
        DelayMs(step);
        if (MouseOffLine::NoticesEnded() == noticesEnded)
            continue;
        // An offline notice over this one held the wait while it showed. Closed by the device's
        // answer, which the online check reads, the pages get the whole wait again for the
        // record it brings; closed by the user with the device still away, the user knows, and
        // the device is read once it answers (the notice asked for that).
        noticesEnded = MouseOffLine::NoticesEnded();
        if (!SelectedDeviceAnswers()) {
            *toldOffline = true;
            return false;
        }
        attempt = -1;
    }
    return false;
}

void UpDataParam::RunWait()
{
    WaitTimedOut = false;
    bool toldOffline = false;
    const bool refreshed = WaitForPagesRefreshed(&toldOffline);
    if (DevicePageGone()) {
        close();
        return;
    }
    Sleep(scaled(WaitLingerMs));
    close();
    WaitTimedOut = !refreshed && !toldOffline;
    if (WaitTimedOut && !OfflineNoticeToCaller)
        emit PostMsg::GetInstance()->SigMouseOffLineo(0);
}

void UpDataParam::RunImport()
{
    FlashDataMap record{};
    const int result = ReadImportFile(ImportPath, &record);
    DeviceState::instance()->ImportResult = result;
    if (result != SettingsFile::Accepted) {
        InportFail notice;
        NoticeFrame::place(&notice, this, NoticeOffset::InportFail);
        notice.exec();
    } else {
        ApplyImport(record);
    }
    ImportMode = 0;
    close();
}

void UpDataParam::ApplyImport(const FlashDataMap &record)
{
    PostMsg *hub = PostMsg::GetInstance();
    // The macro files are written only once the device has taken the record. What a stop in
    // between would leave undone is marked before the device is written, so that the device's
    // next answer finishes it.
    emit hub->SigSettingsImporting(record);
    if (StopImportAt == ImportStop::BeforeTheDevice)
        return;
    if (!WriteWholeRecord(record)) {
        // The device did not take the record (it does not answer, or has not been read yet): the
        // program keeps the record the device has, the user has been told, and the device is
        // read again once it answers.
        DeviceState *state = DeviceState::instance();
        state->ImportResult = ImportNotTaken;
        RereadOnceItAnswers(state->Selection.generation());
        return;
    }
    if (StopImportAt == ImportStop::BeforeTheFiles)
        return;
    // Before the pages show it: their fill reads the macro files this brings in step.
    emit hub->SigSettingsImported(record);
    EmitRecordToPages(record);
    DelayMs(scaled(ImportLingerMs));
}

void UpDataParam::RunReload()
{
    qCDebug(lcDiagnostics) << "x";
    FlashDataMap cached;
    if (LoadDeviceCache(DeviceState::instance()->DeviceCacheName.get(), &cached))
        EmitRecordToPages(cached);
    emit PostMsg::GetInstance()->SigMouseOffLineo(0);
    close();
}

void UpDataParam::RunRefresh()
{
    DeviceState *state = DeviceState::instance();
    qCDebug(lcDiagnostics) << "v";
    bool toldOffline = false;
    const bool refreshed = WaitForPagesRefreshed(&toldOffline);
    if (refreshed) {
        state->SensorUiUpdated = 0;
        state->ButtonUiUpdated = 0;
    }
    close();
    if (!refreshed && DevicePageGone())
        return;
    qCDebug(lcDiagnostics) << "vvv";
    if (!refreshed && !toldOffline)
        emit PostMsg::GetInstance()->SigMouseOffLineo(1);
    qCDebug(lcDiagnostics) << "vv";
    FlashDataMap cached;
    if (state->DeviceOnline.load() && !LoadDeviceCache(state->DeviceCacheName.get(), &cached))
        DeviceLink::SaveRecordToCache();
}
