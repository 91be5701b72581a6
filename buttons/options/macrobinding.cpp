// Binding saved macros to rows, and keeping bound rows in step when the macro page deletes,
// renames or saves a macro; an import the mouse took writes the macro files it binds. A row is
// bound to macro M exactly when its label (NULs left out) is the macro prefix followed by M; the
// page keeps no other table of bindings.
#include "buttons/model/buttonlabel.h"
#include "buttons/model/buttonmodel.h"
#include "buttons/model/keysequencedefault.h"
#include "buttons/model/macrorepeat.h"
#include "buttons/options/macrolist.h"
#include "buttons/options/optionassignment.h"
#include "buttons/page/buttoninterface.h"
#include "buttons/page/ui_buttoninterface.h"
#include "core/configini.h"
#include "core/deviceanswers.h"
#include "core/devicecache.h"
#include "core/devicelink.h"
#include "core/devicestate.h"
#include "core/devicewrite.h"
#include "core/languagetables.h"
#include "core/macrofilenotice.h"
#include "core/pagepause.h"
#include "core/postmsg.h"
#include "macro/keynumberlimit.h"
#include "macro/macroimportmark.h"
#include "macro/macrosync.h"
#include "macro/model/macrofile.h"
#include "macro/model/macroname.h"
#include "platform/delayms.h"
#include "shell/dialogs/updatewarning.h"

#include <QButtonGroup>
#include <QDebug>
#include <QDir>
#include <QSet>
#include <QToolButton>

#include <algorithm>
#include <cstring>

namespace {

// The option each row returns to when its macro is deleted: its button's factory function.
constexpr std::array<const char *, RowCount> RowDefaultOptions = {
    "LeftKey_3",  "RightKey_3",  "MidKey", "ForWardKey", "BackKey_2", "VolumeUp_8",
    "VolumeUp_9", "VolumeUp_10", "DPI_2",  "DPI_2",      "DPI_6",     "DPI_5"};

// The macro page's text that the mouse holds an import whose macro files could not be written
// yet.
constexpr int ImportNotWrittenText = 31;
// Saved macros wait this long before the macro page is asked for their records, so that its own
// save has settled.
constexpr int MacroSaveSettleMs = 1500;

// The mice whose import mark is kept for macro files not written yet, and whose user has been
// told so in this run.
QSet<QString> &importNotWrittenTold()
{
    static QSet<QString> told;
    return told;
}

int repeatValue(const QString &name)
{
    return ReadMacroRepeat(name).toInt(nullptr, 10);
}

// The slots of the rows `record` binds to a macro, in row order.
QVector<int> macroSlots(const FlashDataMap &record)
{
    QVector<int> bound;
    for (int row = 0; row < RowCount; ++row) {
        const int slot = RowSlots[std::size_t(row)];
        if (record.ButtonFunctions[slot].Category == FunctionCategory::Macro)
            bound << slot;
    }
    return bound;
}

} // namespace

QVector<int> Buttoninterface::SlotsLabelled(const QString &label) const
{
    QVector<int> bound;
    const QList<QAbstractButton *> rows = RowGroup->buttons();
    for (int row = 0; row < RowCount && row < rows.size(); ++row) {
        QString text = rows.at(row)->text();
        if (text.remove(QChar(0)) == label)
            bound.append(RowSlots[std::size_t(row)]);
    }
    return bound;
}

void Buttoninterface::slotButtonClicked(bool checked)
{
    if (!checked)
        return;
    const auto *button = qobject_cast<QToolButton *>(sender());
    const QString name = button ? button->text() : QString();
    const QList<QAbstractButton *> rows = RowGroup->buttons();
    int row = -1;
    for (int i = 0; i < rows.size() && row < 0; ++i)
        row = rows.at(i)->isChecked() ? i : -1;
    MacroRecord record{};
    // The folder lost the macro since the list was made (it went outside the program), or its
    // file cannot be used: the row stays as it is, and the user learns why.
    const MacroFileFault fault = button && row >= 0 ? MacroFileFaultOf(name) : MacroFileFault::None;
    if (button && row >= 0 &&
        (!MacroListEntries(MacroFolder()).contains(name) || fault == MacroFileFault::Gone)) {
        CloseChooser();
        TellMacroGone();
        return;
    }
    if (fault != MacroFileFault::None) {
        CloseChooser();
        TellMacroUnusable(fault);
        return;
    }
    // A macro longer than the mouse holds is not cut short behind the user's back.
    if (button && row >= 0 && MacroFileKeyEvents(name) > int(MacroRecord::MaxEvents)) {
        CloseChooser();
        KeyNumberLimit notice;
        PlaceChoiceDialog(&notice);
        notice.exec();
        return;
    }
    if (button && row >= 0 && LoadMacroRecord(name, &record)) {
        const int slot = RowSlots[std::size_t(row)];
        const int repeat = repeatValue(name);
        const ButtonFunction function{FunctionCategory::Macro, std::uint8_t(slot),
                                      std::uint8_t(repeat & 0xFF)};
        if (WriteButtonMacro(slot, &function, &record)) {
            SetRowLabel(slot, MacroLabelPrefix + name);
            SetButtonFunction(slot, FunctionCategory::Macro, slot, repeat);
        } else {
            ShowStoredChoice(row);
        }
    }
    CloseChooser();
}

void Buttoninterface::TellMacroGone()
{
    UpDateWarning notice;
    notice.SetText(MacroFileNotice::gone(State().CurrentLanguage.load()));
    PlaceChoiceDialog(&notice);
    notice.exec();
    // The list shows the folder as it is now. Once the click is over: the rebuild deletes the
    // button that was clicked.
    QMetaObject::invokeMethod(this, &Buttoninterface::SlotAddMacroButton, Qt::QueuedConnection);
}

void Buttoninterface::TellMacroUnusable(MacroFileFault fault)
{
    const int language = State().CurrentLanguage.load();
    UpDateWarning notice;
    notice.SetText(fault == MacroFileFault::TooLarge ? MacroFileNotice::tooLarge(language)
                                                     : MacroFileNotice::unreadable(language));
    PlaceChoiceDialog(&notice);
    notice.exec();
}

void Buttoninterface::SlotDeleteMacroButton(const QString &label)
{
    const QVector<int> bound = SlotsLabelled(label);
    const ConfigIni *config = ConfigIni::instance();
    const QString group =
        QStringLiteral("Drive%1").arg(State().CurrentDeviceInfo.get().DriveIndex + 1);
    QVector<int> keysCleared;
    for (int row = 0; row < RowCount; ++row) {
        const int slot = RowSlots[std::size_t(row)];
        if (!bound.contains(slot))
            continue;
        const char *option = RowDefaultOptions[std::size_t(row)];
        RowGroup->buttons().at(row)->setChecked(true);
        if (auto *optionButton = findChild<QToolButton *>(QLatin1String(option)))
            optionButton->setChecked(true);
        KeySequenceDefault keys;
        if (slot < KeySequenceDefaultSlots)
            keys = ParseKeySequenceDefault(
                config->valueList(group, QStringLiteral("KeyParam%1").arg(slot + 1)));
        switch (keys.What) {
        case KeySequenceDefault::Multimedia:
            SetMultimediaKey(slot, keys.UsageByte);
            continue; // keeps the key record it wrote
        case KeySequenceDefault::Combination:
            SetKeyCombination(slot, keys.Text);
            continue;
        case KeySequenceDefault::Unusable:
            break;
        case KeySequenceDefault::None:
            AssignOption(option, true);
            break;
        }
        keysCleared.append(slot);
    }
    RowGroup->setExclusive(false);
    for (QAbstractButton *row : RowGroup->buttons())
        row->setChecked(false);
    RowGroup->setExclusive(true);
    CloseChooser();
    // The freed key records go with one last send of the whole record, made whether or not a row
    // matched.
    DeviceLink::WriteRecord([keysCleared](FlashDataMap &record) {
        for (int slot : keysCleared)
            std::memset(&record.KeyRecords[slot], 0, sizeof(KeyRecord));
    });
}

bool Buttoninterface::SendMacroFile(int slot, const QString &name)
{
    MacroRecord record{};
    // Without its file there is nothing of the user's to send.
    if (!LoadMacroRecord(name, &record))
        return true;
    const FlashDataMap stored = State().CurrentFlashData.get();
    ButtonFunction function = stored.ButtonFunctions[slot];
    function.Param = std::uint8_t(repeatValue(name) & 0xFF);
    const bool inStep = function.Param == stored.ButtonFunctions[slot].Param &&
                        std::memcmp(&record, &stored.Macros[slot], sizeof record) == 0;
    if (!inStep && !WriteButtonMacro(slot, &function, &record))
        return false;
    SetRowLabel(slot, MacroLabelPrefix + name);
    SetButtonFunction(slot, function.Category, function.Code, function.Param);
    return true;
}

void Buttoninterface::BringMacrosInStep()
{
    const QString device = SelectedDeviceCacheName();
    // Only while the mouse answers with a record read from it: that record says what it holds.
    if ((MacroSync::Names(device).isEmpty() && !MacroImportMark::Waits(device)) ||
        State().WriteEnabled.load() == 0 || !SelectedDeviceAnswers() || !DeviceLink::RecordIsRead())
        return;
    // Before anything is sent: an import the mouse took is newer than what waited before it, and
    // a macro of it whose file could not be written yet stays on the mouse as imported.
    const QStringList importedOnly = FinishStoppedImport(device);
    QStringList removed;
    bool sent = true;
    for (int row = 0; row < RowCount && sent; ++row) {
        const int slot = RowSlots[std::size_t(row)];
        const FlashDataMap stored = State().CurrentFlashData.get();
        if (stored.ButtonFunctions[slot].Category != FunctionCategory::Macro)
            continue;
        const QString name = MacroNameOfSlot(stored, slot);
        if (importedOnly.contains(name))
            continue;
        if (MacroSync::IsRemoved(name, device)) {
            if (!removed.contains(name))
                removed.append(name);
        } else if (const std::optional<QString> now = MacroSync::RenamedTo(name, device)) {
            // The renamed file is the user's newest word on the macro, events and all.
            sent = SendMacroFile(slot, *now);
        } else if (MacroSync::IsChanged(name, device)) {
            sent = SendMacroFile(slot, name);
        }
    }
    for (const QString &name : qAsConst(removed)) {
        if (sent)
            SlotDeleteMacroButton(MacroLabelPrefix + name);
    }
    // What the mouse holds now settles every name it holds nothing pending for.
    const FlashDataMap stored = State().CurrentFlashData.get();
    QStringList bound;
    for (int slot : macroSlots(stored))
        bound << MacroNameOfSlot(stored, slot);
    for (const QString &name : MacroSync::Names(device)) {
        const bool waiting =
            bound.contains(name) &&
            (!sent || importedOnly.contains(name) || MacroSync::IsRemoved(name, device) ||
             MacroSync::RenamedTo(name, device).has_value());
        if (!waiting)
            MacroSync::Taken(name, device);
    }
}

QVector<int> Buttoninterface::WriteImportedMacros(const FlashDataMap &record, const QString &device,
                                                  const MacroImportMarkFile::Mark *mark,
                                                  bool *allWritten)
{
    *allWritten = true;
    QVector<int> written;
    for (int slot : macroSlots(record)) {
        const std::optional<TakenOverMacro> macro = MacroFromRecord(record.Macros[slot]);
        // A name no macro file can have labels the row and reaches no file; a file the user
        // wrote after the import was marked is newer than the import.
        if (!macro || (mark && !MacroImportMark::FileAsMarked(*mark, macro->name)))
            continue;
        bool done = false;
        ReplaceMacroFromRecord(record.Macros[slot], record.ButtonFunctions[slot].Param, &done);
        *allWritten = *allWritten && done;
        // The file's new version is the mouse's; every other mouse that binds the name gets it.
        // A file not written holds an older version than the mouse: nothing of it is taken, and
        // the mark finishes it once it can be written.
        if (done) {
            MacroSync::Changed(macro->name);
            MacroSync::Taken(macro->name, device);
            written << slot;
        }
    }
    return written;
}

void Buttoninterface::TellImportedMacrosNotWritten()
{
    qWarning().noquote() << "the imported macros could not all be written to their files in"
                         << QDir::toNativeSeparators(MacroFolder());
    // Not a failed import: the mouse took it, and the files follow once they can be written.
    UpDateWarning notice;
    notice.SetText(MacroTexts.text(
        State().CurrentLanguage.load(), ImportNotWrittenText,
        QStringLiteral("The mouse has the imported macros, but their files could not be written. "
                       "They will be written once the macro folder can be written.")));
    PlaceOverPage(&notice);
    notice.exec();
}

QStringList Buttoninterface::FinishStoppedImport(const QString &device)
{
    const std::optional<MacroImportMark::Mark> mark = MacroImportMark::Read(device);
    if (!mark)
        return {};
    // The mouse took the import when every macro binding of it is there as imported; a mouse that
    // holds anything else never took it, or has been given something newer since.
    const FlashDataMap stored = State().CurrentFlashData.get();
    const QVector<int> bound = macroSlots(mark->record);
    const bool taken = std::all_of(bound.cbegin(), bound.cend(), [&](int slot) {
        return MacroImportMark::HoldsAsImported(*mark, stored, slot);
    });
    bool allWritten = true;
    if (taken) {
        // The macro page shows the files as written, as after an import that ran to its end.
        for (int slot : WriteImportedMacros(mark->record, device, &*mark, &allWritten))
            emit PostMsg::GetInstance()->SigButtonToMacro(stored, slot);
    }
    if (!taken || allWritten) {
        EndImportMark(device);
        return {};
    }
    // Kept for the next answer; the user has been told once in this run.
    if (!importNotWrittenTold().contains(device)) {
        importNotWrittenTold().insert(device);
        TellImportedMacrosNotWritten();
    }
    QStringList unwritten;
    for (const MacroImportMark::UnwrittenMacro &macro :
         MacroImportMark::UnwrittenMacros(*mark, stored))
        unwritten << macro.name;
    return unwritten;
}

void Buttoninterface::EndImportMark(const QString &device)
{
    MacroImportMark::Drop(device);
    importNotWrittenTold().remove(device);
}

void Buttoninterface::SlotSettingsImporting(const FlashDataMap &record)
{
    // A mark the next answer of the mouse finishes, should the run stop before the files are
    // written. One that cannot be written is warned of, and the import still goes on: only such a
    // stop needs it. Only for a mouse whose record was read: the import is sent to no other, and
    // a mark under no mouse's name would never be finished or dropped.
    if (!DeviceLink::RecordIsRead())
        return;
    MacroImportMark::Keep(SelectedDeviceCacheName(), record, macroSlots(record));
}

void Buttoninterface::SlotSettingsImported(const FlashDataMap &record)
{
    // The fill that follows writes only the files of macros the folder lacks; the import replaces
    // them, so that the macro page shows what the buttons run. Sent with the import: a version
    // waiting under one of these names for this mouse would undo it.
    const QString device = SelectedDeviceCacheName();
    bool allWritten = true;
    WriteImportedMacros(record, device, nullptr, &allWritten);
    if (allWritten) {
        EndImportMark(device);
        return;
    }
    // The mark stays: the mouse's next answer writes the files once they can be written, and
    // until then nothing older is sent over the import (FinishStoppedImport).
    importNotWrittenTold().insert(device);
    TellImportedMacrosNotWritten();
}

void Buttoninterface::SlotMacroRename(const QString &oldName, const QString &newName)
{
    for (int slot : SlotsLabelled(MacroLabelPrefix + oldName)) {
        SetRowLabel(slot, MacroLabelPrefix + newName);
        const FlashDataMap stored = State().CurrentFlashData.get();
        MacroRecord renamed = stored.Macros[slot];
        const QByteArray bytes = MacroNameBytes(CutToBytes(newName, MacroNameMaxBytes));
        renamed.setName(bytes.constData(), std::size_t(bytes.size()));
        // Offline the device keeps the old name; the label shows the new one all the same.
        WriteButtonMacro(slot, &stored.ButtonFunctions[slot], &renamed);
    }
}

void Buttoninterface::SlotUpDataMacro(const QString &name, int mode)
{
    // The rows are those bound before the wait: the page may change while it runs.
    const QVector<int> bound = SlotsLabelled(MacroLabelPrefix + name);
    if (mode == 0)
        DelayMs(PagePause::Scaled(MacroSaveSettleMs));
    // The macro page has saved the file, and the mouse gets it when it next answers (MacroSync):
    // the notice of a mouse asleep says so. Not over the wait, where other writes may come.
    const OfflineNoticeMode savedNotice(OfflineNotice::MacroWaits);
    if (mode == 0) {
        // The macro page writes its record, built from the events it shows, to each slot.
        for (int slot : bound)
            emit PostMsg::GetInstance()->SigMacroDownLoadData(name, slot);
    } else if (mode == 1) {
        for (int slot : bound) {
            const FlashDataMap stored = State().CurrentFlashData.get();
            ButtonFunction function = stored.ButtonFunctions[slot];
            function.Param = std::uint8_t(repeatValue(name) & 0xFF);
            WriteButtonMacro(slot, &function, &stored.Macros[slot]);
        }
    }
}
