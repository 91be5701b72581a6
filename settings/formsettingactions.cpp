// What the user does on the settings page: the language, start with the desktop session, the
// receiver LED mode, the long-range mode, pairing, the link and the desktop's mouse settings.
#include "core/devicestate.h"
#include "core/devicewrite.h"
#include "core/languagetables.h"
#include "core/notstorednotice.h"
#include "core/postmsg.h"
#include "core/registryvalues.h"
#include "core/settingsstore.h"
#include "platform/desktop/urlopener.h"
#include "platform/devicelib/devicelib.h"
#include "platform/mousesettings.h"
#include "settings/formsetting.h"
#include "settings/match.h"
#include "settings/ui_formsetting.h"
#include "shell/dialogs/noticeframe.h"
#include "shell/dialogs/updatewarning.h"
#include "shell/widgets/controlpress.h"
#include "shell/widgets/mybutton.h"

#include <QCheckBox>
#include <QSignalBlocker>
#include <QUrl>

#include <utility>

namespace {

// The pairing dialog stands a little left of and above the page's centre, clear of the tabs.
constexpr QPoint PairingOffset{-70, -30};
// The page's text table: the notice when the desktop has no mouse settings program, the one
// when a choice could not be stored, and the one when the link could not be opened (no browser).
constexpr int NoMouseSettingsEntry = 8;
constexpr int NotStoredEntry = 44;
constexpr int LinkNotOpenedEntry = 45;
// The notices when the choice could not be stored because Macro.ini (%1) is far too large or
// cannot be read.
constexpr int NotStoredTooLargeEntry = 46;
constexpr int NotStoredUnreadableEntry = 47;

} // namespace

void FormSetting::on_comboBox_activated(int index)
{
    // Shown only once stored: the next start comes back in the language stored.
    if (!StoreLanguage(index)) {
        SlotLanguageSameB(State().CurrentLanguage.load());
        ShowNotStored();
        return;
    }
    State().CurrentLanguage = index;
    PostMsg *hub = PostMsg::GetInstance();
    emit hub->SigAllLanguage(index);
    emit hub->SigLanguageSameA(index);
}

void FormSetting::on_checkBox_clicked(bool checked)
{
    if (RegistryValues::SetStartWithSystem(checked))
        return;
    // Nothing changed: the box shows the stored choice again (set in code, it writes nothing).
    form->checkBox->setChecked(AutoStartEnabled());
    ShowNotStored();
}

void FormSetting::on_ReUntil_toggled(bool checked)
{
    LedModeToggled(1, checked);
}

void FormSetting::on_ReUntil_2_toggled(bool checked)
{
    LedModeToggled(2, checked);
}

void FormSetting::on_ReUntil_3_toggled(bool checked)
{
    LedModeToggled(3, checked);
}

// Also reached from inside SlotRGBValue, while the device-event callback waits: the receiver
// then gets back the mode it reported when another one was shown.
void FormSetting::LedModeToggled(int mode, bool checked)
{
    // A click changes two radios: the one that goes off tells only what was shown before it, and
    // the receiver is asked once, for the one that comes on.
    if (!checked) {
        LedModeBefore = mode;
        return;
    }
    const int before = std::exchange(LedModeBefore, 0);
    if (State().WriteEnabled.load() == 0)
        return;
    if (!CheckDeviceOnline()) {
        ShowLedModeAgain(before);
        return;
    }
    quint8 heldMode = 0;
    const DongleRGB rgb = State().CurrentDongleRGB.with([mode, &heldMode](DongleRGB &current) {
        heldMode = current.Mode;
        current.Mode = quint8(mode);
        return current;
    });
    const QByteArray path = State().DevicePath.get();
    if (!UsbFinderC_Set4KDongleRGB(path.constData(),
                                   reinterpret_cast<const unsigned char *>(&rgb))) {
        // Unless the receiver has reported its mode meanwhile.
        State().CurrentDongleRGB.with([mode, heldMode](DongleRGB &current) {
            if (current.Mode == quint8(mode))
                current.Mode = heldMode;
        });
        if (!ShowingReport) {
            ReportWriteRefused();
            ShowLedModeAgain(before);
        }
        return;
    }
    Receiver.KeepLedMode(mode);
}

void FormSetting::on_checkBox_2_toggled(bool on)
{
    if (State().WriteEnabled.load() == 0)
        return;
    if (!CheckDeviceOnline()) {
        ShowLongRangeAgain(!on);
        return;
    }
    const QByteArray path = State().DevicePath.get();
    if (!UsbFinderC_SetLongRangeMode(path.constData(), on ? 1 : 0)) {
        if (!ShowingReport) {
            ReportWriteRefused();
            ShowLongRangeAgain(!on);
        }
        return;
    }
    Receiver.KeepLongRange(on);
}

void FormSetting::ShowLongRangeAgain(bool before)
{
    ControlPress::End(form->checkBox_2);
    const QSignalBlocker quiet(form->checkBox_2);
    form->checkBox_2->setChecked(Receiver.LongRange().value_or(before));
}

void FormSetting::ShowLedModeAgain(int before)
{
    const QList<QCheckBox *> radios{form->ReUntil, form->ReUntil_2, form->ReUntil_3};
    const int mode = Receiver.LedMode().value_or(before);
    // Exclusive, the group would keep one radio checked whatever the mode.
    LedGroup->setExclusive(false);
    for (int i = 0; i < radios.size(); ++i) {
        ControlPress::End(radios.at(i));
        const QSignalBlocker quiet(radios.at(i));
        radios.at(i)->setChecked(mode == i + 1);
    }
    LedGroup->setExclusive(true);
}

void FormSetting::on_pushButton_2_clicked()
{
    // Closed, the dialog gives the page its hot-plug callback and device server back.
    Match pairing;
    pairing.PrepareMatch();
    NoticeFrame::place(&pairing, this, PairingOffset);
    pairing.exec();
}

void FormSetting::on_pushButton_3_clicked()
{
    const QUrl url(form->pushButton_3->text(), QUrl::TolerantMode);
    // Only a web address: the link table is a file beside the program, and a link to anything
    // else (a local file, a program's scheme) is not what the link is for.
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return;
    if (!UrlOpener::open(url))
        ShowUpdateWarning(
            FormSettingTexts.text(State().CurrentLanguage.load(), LinkNotOpenedEntry, QString()));
}

void FormSetting::on_pushButton_clicked()
{
    if (MouseSettings::open())
        return;
    ShowUpdateWarning(
        FormSettingTexts.text(State().CurrentLanguage.load(), NoMouseSettingsEntry, QString()));
}

void FormSetting::ShowNotStored()
{
    ShowUpdateWarning(NotStoredNotice{FormSettingTexts, NotStoredEntry, NotStoredTooLargeEntry,
                                      NotStoredUnreadableEntry}
                          .text(State().CurrentLanguage.load()));
}

// Shown without waiting for it: the page's own notice, modal over the program.
void FormSetting::ShowUpdateWarning(const QString &text)
{
    WarningDialog->SetText(text);
    WarningDialog->setWindowModality(Qt::ApplicationModal);
    NoticeFrame::place(WarningDialog.get(), this, NoticeOffset::UpDateWarningSettings);
    WarningDialog->show();
}
