// The macro page and the button page: a macro's device record built for a button, and a macro
// found in a device record taken back as a macro file. Both go through the one record builder and
// reader (macro/model/macroevents.h), so a macro reaches the device alike however it got there. An
// import the mouse took replaces what the page shows of its macros, unsaved edits included.
#include "macro/macro.h"

#include "core/devicestate.h"
#include "core/devicewrite.h"
#include "core/postmsg.h"
#include "core/record/recordcodes.h"
#include "macro/model/boundmacros.h"
#include "macro/model/macrofile.h"
#include "macro/model/macroname.h"
#include "macro/ui_macro.h"

#include <QDebug>
#include <QFileInfo>
#include <QListWidget>
#include <QSignalBlocker>

namespace {
bool validSlot(int slot)
{
    return slot >= 0 && slot < int(FlashDataMap::ButtonSlots);
}
} // namespace

void Macro::SlotMacroDownLoadData(const QString &name, int slot)
{
    if (!validSlot(slot))
        return;
    const ButtonFunction function =
        DeviceState::instance()->CurrentFlashData.get().ButtonFunctions[slot];
    if (ui->listWidgetHong->currentRow() < 0)
        return;
    QString requested = name;
    requested.remove(QChar(0));
    // Only the macro shown is built: the button page asks right after a save, for the macro saved.
    if (requested != CurrentMacroName() || DeviceState::instance()->WriteEnabled.load() == 0)
        return;
    const MacroRecord record = BuildMacroRecord(requested, ShownEvents());
    WriteButtonMacro(slot, &function, &record);
}

void Macro::SlotButtonToMacro(const FlashDataMap &record, int slot)
{
    if (!validSlot(slot))
        return;
    const std::optional<TakenOverMacro> macro = MacroFromRecord(record.Macros[slot]);
    if (!macro) {
        qWarning() << "a button's macro has a name no macro file can have; it is not taken over";
        return;
    }
    // The button page has written the macro's file if it had none, and replaced it only with an
    // import the mouse took (whose arrival dropped an edit of it, SlotSettingsImported). So the
    // selection and any edit not saved yet stay as they are: a macro the list does not show yet
    // joins it, when its file is there, and the macro shown with nothing unsaved shows its file
    // as it is now.
    QListWidget *list = ui->listWidgetHong;
    if (!list->findItems(macro->name, Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty()) {
        if (macro->name == CurrentMacroName())
            ShowFileIfReplaced();
        return;
    }
    const std::optional<QString> path = MacroFilePath(MacroFolderPath, macro->name);
    if (!path || !QFileInfo::exists(*path))
        return;
    const int current = list->currentRow();
    {
        const QSignalBlocker blocker(list);
        list->insertItem(current >= 0 ? current + 1 : list->count(), macro->name);
    }
    TellMacroFolderChanged();
}

void Macro::SlotSettingsImported(const FlashDataMap &record)
{
    if (!HasUnsavedChange())
        return;
    // The import the mouse took is the user's newest word on every macro it binds: an edit of
    // the one shown, made before it, must reach neither its file nor the mouse. The page shows
    // the file, which the button page replaces on the same signal (until then, or while it cannot
    // be written, what the mouse took: ReadShownMacro); should it come later, the refill that
    // follows shows it (SlotButtonToMacro). Only the rows' slots count: the button page writes no
    // file for a macro bound beyond them, and an edit of a macro of that name stays.
    const QString shown = CurrentMacroName();
    for (int slot = 0; slot < MacroRowSlots; ++slot) {
        if (BoundMacroName(record, slot) == shown) {
            EventsChanged = false;
            RepeatChanged = false;
            SelectMacro();
            return;
        }
    }
}
