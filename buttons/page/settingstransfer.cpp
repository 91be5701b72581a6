// The button page's actions on the device's settings as a whole: export to a file, import from
// one, and the factory reset.
#include "buttons/page/buttoninterface.h"

#include "core/batteryoptimize.h"
#include "core/deviceanswers.h"
#include "core/devicestate.h"
#include "core/devicewrite.h"
#include "core/languagetables.h"
#include "core/postmsg.h"
#include "core/settingsfile.h"
#include "core/worker.h"
#include "macro/containreset.h"
#include "platform/desktop/filedialogs.h"
#include "platform/devicelib/devicelib.h"
#include "shell/dialogs/noticeframe.h"
#include "shell/dialogs/updataparam.h"
#include "shell/dialogs/updatewarning.h"

#include <QDir>
#include <QTimer>

namespace {

const QString FileFilter = QStringLiteral("File(*.bin)");
// The page's text table entry of the notice that an export could not be written.
constexpr int ExportFailedText = 0;

// The dialogs open in the user's home folder (there is no drive letter to start from).
QString StartFolder()
{
    return QDir::homePath();
}

} // namespace

void Buttoninterface::PlaceOverPage(QWidget *dialog) const
{
    NoticeFrame::place(dialog, this, NoticeOffset::ContainResetButtonPage);
}

bool Buttoninterface::ExportSettingsFile(const QString &path, const FlashDataMap &record)
{
    return SettingsFile::Write(path, record, SettingsFile::CurrentModelSensor());
}

void Buttoninterface::on_OutputData_clicked()
{
    // The export is of the device the page shows as the user asks for it: a name given once the
    // page was left (the device went away meanwhile) writes nothing. The page following the mouse
    // to its cable keeps the device, as for the import.
    const quint64 selection = State().Selection.generation();
    const QString path =
        FileDialogs::getSaveFileName(this, QStringLiteral("FileSave"), StartFolder(), FileFilter);
    if (path.isEmpty() || !State().Selection.continues(selection))
        return;
    // Works with the device offline too: the record shown is what is saved.
    if (ExportSettingsFile(path, DeviceState::instance()->CurrentFlashData.get()))
        return;
    // Nothing was written (an earlier file stays as it was): the user has to know.
    UpDateWarning notice;
    notice.SetText(ButtoninterfaceTexts.text(DeviceState::instance()->CurrentLanguage.load(),
                                             ExportFailedText,
                                             QStringLiteral("Could not write the settings file.")));
    PlaceOverPage(&notice);
    notice.exec();
}

void Buttoninterface::on_ImportData_clicked()
{
    DeviceState *state = DeviceState::instance();
    // Clicked while the page is being left (the back arrow waits for the device, events running):
    // there is no page to import into.
    if (state->DevicePageLeft.load())
        return;
    if (!SelectedDeviceAnswers()) {
        emit PostMsg::GetInstance()->SigMouseOffLineo(0);
        return;
    }
    // The import is for the device selected now: a file picked once the page was left (the
    // device went away) or another selection replaced it is imported nowhere. The page following
    // the mouse to its cable meanwhile keeps the device, as for the reset question.
    const quint64 selection = state->Selection.generation();
    // Keeps the device service from opening its own please-wait notice meanwhile.
    state->ImportBusy = 1;
    const QString path =
        FileDialogs::getOpenFileName(this, QStringLiteral("SelectFile"), StartFolder(), FileFilter);
    if (!path.isEmpty() && state->Selection.continues(selection)) {
        // Set before the notice is built: it picks its import text in its constructor.
        state->ImportDialogOpen = 1;
        UpDataParam dialog;
        dialog.StartUpData();
        dialog.ImportMode = 1;
        dialog.ImportPath = path;
        PlaceOverPage(&dialog);
        dialog.exec();
        state->ImportDialogOpen = 0;
    }
    state->ImportBusy = 0;
}

void Buttoninterface::on_Reset_clicked()
{
    DeviceState *state = DeviceState::instance();
    if (!SelectedDeviceAnswers()) {
        emit PostMsg::GetInstance()->SigMouseOffLineo(0);
        return;
    }
    // The question is about the device selected now. When the page is left while it is open (an
    // unplugged receiver takes the window home, which shows that the device has gone), or another
    // selection replaces it, an OK resets nothing and has nothing to tell. The page following the
    // mouse to its cable meanwhile keeps the device: the OK resets it there.
    const quint64 selection = state->Selection.generation();
    ContainReset question;
    PlaceOverPage(&question);
    question.exec();
    if (!question.Confirmed || !state->Selection.continues(selection))
        return;

    state->ImportBusy = 1;
    QTimer *onlineCheck = state->OnlineCheckTimer.load();
    if (onlineCheck)
        onlineCheck->stop();
    BatteryOptimize::SwitchOffForReset();
    // The device takes the record as it stands before it resets. When it does not (it stopped
    // answering, or its record has not been read yet) there is no reset: the user is told and
    // the device is read again once it answers.
    if (!SendCurrentRecord()) {
        BatteryOptimize::RestoreIfOwed();
        state->ImportBusy = 0;
        if (onlineCheck)
            onlineCheck->start();
        return;
    }
    // The refill after the reset sets these again; left set by the last filling they would let
    // the please-wait notice report success with no refill at all.
    state->ButtonUiUpdated = 0;
    state->SensorUiUpdated = 0;
    // An open chooser marks the function its row's button has now, which the reset replaces.
    CloseChooser();
    UsbServer_SetClearSetting();

    UpDataParam dialog;
    dialog.StartUpData();
    dialog.WaitMode = 1;
    dialog.OfflineNoticeToCaller = 1;
    // The device reports its factory state; one pass reads it all again.
    StartWorkerPass();
    PlaceOverPage(&dialog);
    dialog.exec();
    // A completed reset has switched it on again; one the device never finished has not. A
    // device that does not take it now gets it when it next answers with its record.
    BatteryOptimize::RestoreIfOwed();
    state->ImportBusy = 0;
    // Asked again: the service may have been replaced while the notice ran.
    if (QTimer *timer = state->OnlineCheckTimer.load())
        timer->start();
    // The device stopped answering before it sent the record that finishes the reset. Told only
    // now that the online check runs: the notice closes once the device answers, and that answer
    // finishes the reset.
    if (dialog.WaitTimedOut)
        emit PostMsg::GetInstance()->SigMouseOffLineo(0);
}
