// The macro page's macros as files: the list filled from the macro folder, a macro loaded into
// the event list and the repeat choice, and the actions on whole macros (new, rename, delete,
// save). Files are written whole (macro/model/macrofile.h), from what the page shows when the user
// acts.
#include "macro/macro.h"

#include "core/devicestate.h"
#include "core/devicewrite.h"
#include "core/languagetables.h"
#include "core/macrofilenotice.h"
#include "core/postmsg.h"
#include "macro/eventitem.h"
#include "macro/macroimportmark.h"
#include "macro/macrosync.h"
#include "macro/model/macrofile.h"
#include "macro/model/macroname.h"
#include "macro/questiondialog.h"
#include "macro/samemacro.h"
#include "macro/ui_macro.h"
#include "shell/dialogs/deleteconfirm.h"
#include "shell/dialogs/exeisrun.h"
#include "shell/dialogs/noticeframe.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

#include <utility>

namespace {

bool stopSaveAfterTheFile = false;

// The repeat values of the three modes that are not a count.
constexpr int RepeatWhileHeld = 254;
constexpr int RepeatUntilPressedAgain = 255;
constexpr int RepeatUntilAnotherButton = 253;
constexpr int MinRepeatCount = 1;
constexpr int MaxRepeatCount = 250;

// The repeat value the choice shows for a file's `value`: a count out of range shows as 1.
int shownRepeatOf(int value)
{
    switch (value) {
    case RepeatWhileHeld:
    case RepeatUntilPressedAgain:
    case RepeatUntilAnotherButton:
        return value;
    default:
        return value >= MinRepeatCount && value <= MaxRepeatCount ? value : MinRepeatCount;
    }
}

} // namespace

void Macro::LoadMacroList()
{
    ui->listWidgetHong->addItems(MacroNamesInFolder(MacroFolderPath));
}

void Macro::PageOpened()
{
    ReloadMacroList();
}

void Macro::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    ShowFolderAgain();
}

void Macro::ShowFolderAgain()
{
    if (ui->Save->isEnabled() || DeviceState::instance()->MacroRecording.load() != 0)
        return;
    ReloadMacroList();
}

void Macro::TellMacroFolderChanged()
{
    emit PostMsg::GetInstance()->SigAddMacroButton();
}

QString Macro::CurrentMacroName() const
{
    const QListWidgetItem *item = ui->listWidgetHong->currentItem();
    return item ? item->text() : QString();
}

void Macro::SetCurrentMacroRow(int row)
{
    const QSignalBlocker blocker(ui->listWidgetHong);
    ui->listWidgetHong->setCurrentRow(row);
}

bool Macro::MacroNameTaken(const QString &name) const
{
    const QListWidget *list = ui->listWidgetHong;
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->text() == name)
            return true;
    }
    const std::optional<QString> path = MacroFilePath(MacroFolderPath, name);
    return path && QFileInfo::exists(*path);
}

bool Macro::StopIfRecording()
{
    if (DeviceState::instance()->MacroRecording.load() == 0)
        return false;
    ExeIsRun notice;
    notice.UsePleaseStopText();
    ShowNotice(&notice);
    return true;
}

namespace {
// Entries of the page's texts that its file notices show.
constexpr int NotMacroFileText = 25;
constexpr int NameNotAllowedText = 26;
constexpr int NotWrittenText = 27;
constexpr int NotKeptForMouseText = 28;
// The device page was not left, as the edit could not be written: the notice says how to leave.
constexpr int EditStaysText = 29;
// The device page was left all the same: the edit is lost, %1 the file.
constexpr int EditLostText = 30;
// The device page was not left, and the macro is no longer in the list (something that is no
// macro file stands in its place): there is nothing to choose, and the edit is gone with it.
constexpr int EditNotListedText = 32;

QString pageText(int entry, const QString &fallback)
{
    return MacroTexts.text(DeviceState::instance()->CurrentLanguage.load(), entry, fallback);
}

void showNotice(QWidget *over, const QString &text, const QPoint &offset)
{
    SameMacro notice;
    notice.SetText(text);
    NoticeFrame::place(&notice, over, offset);
    notice.exec();
}

void showTextNotice(QWidget *page, int entry, const QString &fallback, const QPoint &offset)
{
    showNotice(page, pageText(entry, fallback), offset);
}

const QString NotKeptForMouseFallback =
    QStringLiteral("The mouse may not get this change after a restart.");
} // namespace

void Macro::ShowNotMacroFile(const QPoint &offset)
{
    showTextNotice(this, NotMacroFileText,
                   QStringLiteral("This file is not a macro file or is damaged."), offset);
}

void Macro::ShowNameNotAllowed()
{
    showTextNotice(this, NameNotAllowedText,
                   QStringLiteral("This name cannot be used for a macro."),
                   NoticeOffset::MacroPage);
}

void Macro::TellIfNotKeptForMouse(bool kept)
{
    if (kept)
        return;
    // Standard error has named the file of what waits for the mouse.
    if (Leaving == LeaveTell::StandardError)
        return;
    if (Leaving == LeaveTell::NoticeAfterwards) {
        TellOverWindowLater(pageText(NotKeptForMouseText, NotKeptForMouseFallback));
        return;
    }
    showTextNotice(this, NotKeptForMouseText, NotKeptForMouseFallback, NoticeOffset::MacroPage);
}

void Macro::ShowNotWritten(const QPoint &offset)
{
    // The way off the page says it in its own words (TellNotKeptOnLeaving).
    if (!Leaving)
        showTextNotice(this, NotWrittenText, QStringLiteral("The macro file could not be written."),
                       offset);
    ReloadMacroList();
    TellMacroFolderChanged();
}

void Macro::TellNotKeptOnLeaving(LeaveTell tell, const QString &name, const QString &path)
{
    const QString file = QDir::toNativeSeparators(path);
    switch (tell) {
    case LeaveTell::StayOnPage:
        // The page shows the folder as it is now: a macro whose file could not be written
        // because something else stands in its place is no longer in the list, and its edit
        // went with it. There is nothing to choose.
        if (!MacroSelected()) {
            showTextNotice(this, EditNotListedText,
                           QStringLiteral("The macro file could not be written: something that "
                                          "is not a macro file stands in its place. The macro is "
                                          "no longer in the list, and its edit is lost. To leave, "
                                          "try again."),
                           NoticeOffset::MacroPage);
            return;
        }
        showTextNotice(this, EditStaysText,
                       QStringLiteral("The macro file could not be written, so the page stays "
                                      "open with your edit. To leave, make the macro folder "
                                      "writable and try again, or choose the macro again to "
                                      "drop the edit."),
                       NoticeOffset::MacroPage);
        return;
    case LeaveTell::NoticeAfterwards:
        // The page goes with the device: it shows what the file holds.
        if (MacroSelected())
            SelectMacro();
        else
            SetSaveActive(false);
        // A long path wraps at its separators rather than run out of the notice.
        TellOverWindowLater(
            pageText(EditLostText, QStringLiteral("The device page was left and the macro edit is "
                                                  "lost: the file %1 could not be written."))
                .arg(QString(file).replace(QDir::separator(),
                                           QString(QDir::separator()) + QChar(0x200B))));
        return;
    case LeaveTell::StandardError:
        qWarning().noquote() << QStringLiteral("the program ends without the unsaved edit of the "
                                               "macro \"%1\": %2 could not be written")
                                    .arg(name, file);
        return;
    }
}

void Macro::TellOverWindowLater(const QString &text)
{
    QTimer::singleShot(0, this,
                       [this, text] { showNotice(window(), text, NoticeOffset::UpDateWarning); });
}

void Macro::ReloadMacroList()
{
    const QString shown = CurrentMacroName();
    QListWidget *list = ui->listWidgetHong;
    const QStringList names = MacroNamesInFolder(MacroFolderPath);
    {
        const QSignalBlocker blocker(list);
        list->clear();
        list->addItems(names);
    }
    const int row = shown.isEmpty() ? -1 : int(names.indexOf(shown));
    SetCurrentMacroRow(row);
    if (row < 0 && !shown.isEmpty()) {
        // The macro shown has no file any more: nothing is selected and nothing shown.
        ui->listWidgetKey->clear();
        CurrentMacroPath.clear();
        SetSaveActive(false);
    }
}

int Macro::RepeatValue() const
{
    if (ui->ReUntilLoose->isChecked())
        return RepeatWhileHeld;
    if (ui->ReUntilClick->isChecked())
        return RepeatUntilPressedAgain;
    if (ui->ReUntil->isChecked())
        return RepeatUntilAnotherButton;
    return ui->NumberEdit->value();
}

void Macro::ShowRepeatValue(int value)
{
    switch (value) {
    case RepeatWhileHeld:
        ui->ReUntilLoose->setChecked(true);
        break;
    case RepeatUntilPressedAgain:
        ui->ReUntilClick->setChecked(true);
        break;
    case RepeatUntilAnotherButton:
        ui->ReUntil->setChecked(true);
        break;
    default:
        ui->ReNumber->setChecked(true);
        ui->NumberEdit->setValue(shownRepeatOf(value));
        break;
    }
}

MacroEvents Macro::ShownEvents() const
{
    MacroEvents events;
    const QListWidget *list = ui->listWidgetKey;
    for (int row = 0; row < list->count(); ++row) {
        if (const std::optional<MacroEvent> event = EventItem::ToEvent(list->item(row)))
            events.append(*event);
    }
    return events;
}

void Macro::LoadMacroFile()
{
    if (ui->listWidgetHong->currentRow() < 0)
        return;
    ui->listWidgetKey->clear();
    const std::optional<QString> path = MacroFilePath(MacroFolderPath, CurrentMacroName());
    CurrentMacroPath = path.value_or(QString());
    MacroFileContent content;
    LoadedFileFound = WholeFile::Found::Missing;
    if (!path || !ReadShownMacro(CurrentMacroName(), *path, &content, &LoadedFileFound))
        return;
    // A file without its first line (a new macro's) leaves the repeat choice as it is.
    if (content.hasRepeat)
        ShowRepeatValue(RepeatValueOf(content.repeat));
    for (const MacroEvent &event : content.events)
        ui->listWidgetKey->addItem(EventItem::FromEvent(event));
    // The lines that did not read stay in the file until the macro is saved.
    if (content.unreadableLines > 0)
        ShowNotMacroFile(NoticeOffset::MacroPage);
}

void Macro::ShowFileIfReplaced()
{
    if (ui->Save->isEnabled() || DeviceState::instance()->MacroRecording.load() != 0)
        return;
    const std::optional<QString> path = MacroFilePath(MacroFolderPath, CurrentMacroName());
    MacroFileContent content;
    if (!path || !ReadShownMacro(CurrentMacroName(), *path, &content))
        return;
    const bool sameRepeat =
        !content.hasRepeat || shownRepeatOf(RepeatValueOf(content.repeat)) == RepeatValue();
    // Shown again only when it differs: a refill of the same file leaves the page alone.
    if (!sameRepeat || content.events != ShownEvents())
        SelectMacro();
}

bool Macro::ReadShownMacro(const QString &name, const QString &path, MacroFileContent *content,
                           WholeFile::Found *found)
{
    // The file stays older until the mouse's next answer writes it from the import's mark.
    if (const std::optional<MacroImportMark::UnwrittenMacro> imported =
            MacroImportMark::UnwrittenOnSelectedMouse(name)) {
        *content = MacroFileContent();
        content->hasRepeat = true;
        content->repeat = QString::number(imported->repeat);
        content->events = imported->events;
        if (found)
            *found = WholeFile::Found::File;
        return true;
    }
    return ReadMacroFile(path, content, found);
}

void Macro::SelectMacro()
{
    SetSaveActive(false);
    ui->listWidgetKey->clear();
    {
        // Showing the file's repeat value is no change of it.
        const QSignalBlocker group(RepeatModeGroup);
        const QSignalBlocker count(ui->NumberEdit);
        LoadMacroFile();
    }
}

void Macro::on_listWidgetHong_clicked(const QModelIndex &index)
{
    const int chosen = JustChosenRow;
    JustChosenRow = -1;
    // Shown already as it became current, unless its file has gone since.
    if (index.row() == chosen && !ShownMacroGone())
        return;
    ShowChosenMacro();
}

void Macro::MacroChosen(int row)
{
    // The keyboard moves through the list as the mouse does: whatever is current is shown, so
    // the actions on the current macro never meet another macro's events, and one whose file has
    // gone is told gone.
    JustChosenRow = row;
    if (row >= 0)
        ShowChosenMacro();
}

bool Macro::ShownMacroGone() const
{
    const QString name = CurrentMacroName();
    const std::optional<QString> path = MacroFilePath(MacroFolderPath, name);
    // What the selected mouse took of an import is shown while its file cannot be written yet.
    return path && !QFileInfo::exists(*path) &&
           !MacroImportMark::UnwrittenOnSelectedMouse(name).has_value();
}

void Macro::ShowChosenMacro()
{
    if (!ShownMacroGone()) {
        SelectMacro();
        // A file the page cannot use shows no events: the user is told why, as the button page's
        // chooser tells it.
        switch (LoadedFileFound) {
        case WholeFile::Found::TooLarge:
            TellChosenMacroFault(ChosenMacroFault::TooLarge);
            return;
        case WholeFile::Found::NotAFile:
        case WholeFile::Found::Unreadable:
            TellChosenMacroFault(ChosenMacroFault::Unreadable);
            return;
        case WholeFile::Found::File:
        case WholeFile::Found::Missing:
            return;
        }
        return;
    }
    // Removed or renamed outside the program: nothing of it is shown, and the user is told, as
    // the button page's chooser tells it.
    ui->listWidgetKey->clear();
    CurrentMacroPath.clear();
    SetSaveActive(false);
    TellChosenMacroFault(ChosenMacroFault::Gone);
}

void Macro::TellChosenMacroFault(ChosenMacroFault fault)
{
    // The click that made the macro current finds it again: told once. Once the list's own
    // handling of the click or the key is over: a macro gone takes the list made again from the
    // folder.
    if (FaultNoticeDue)
        return;
    FaultNoticeDue = fault;
    QTimer::singleShot(0, this, &Macro::TellDueFault);
}

void Macro::TellDueFault()
{
    const std::optional<ChosenMacroFault> fault = std::exchange(FaultNoticeDue, std::nullopt);
    if (!fault)
        return;
    const int language = DeviceState::instance()->CurrentLanguage.load();
    // A device page left meanwhile tells nothing more: the notice would stay over the home page.
    if (!DeviceState::instance()->DevicePageLeft.load()) {
        switch (*fault) {
        case ChosenMacroFault::Gone:
            showNotice(this, MacroFileNotice::gone(language), NoticeOffset::MacroPage);
            break;
        case ChosenMacroFault::TooLarge:
            showNotice(this, MacroFileNotice::tooLarge(language), NoticeOffset::MacroPage);
            break;
        case ChosenMacroFault::Unreadable:
            showNotice(this, MacroFileNotice::unreadable(language), NoticeOffset::MacroPage);
            break;
        }
    }
    if (*fault != ChosenMacroFault::Gone)
        return;
    ReloadMacroList();
    TellMacroFolderChanged();
}

void Macro::RepeatModeChanged()
{
    RepeatChanged = true;
    SetSaveActive(true);
}

void Macro::on_NumberEdit_valueChanged(int value)
{
    Q_UNUSED(value);
    RepeatModeChanged();
}

void Macro::on_NewHong_clicked()
{
    if (StopIfRecording())
        return;
    QuestionDialog question;
    question.SetQuestionText(0);
    ShowNotice(&question);
    const QString name = question.EnteredName;
    if (name.isEmpty())
        return;
    // A name the list would not show again is refused here, where it is entered.
    if (!IsMacroNameAllowed(name)) {
        ShowNameNotAllowed();
        return;
    }
    if (MacroNameTaken(name)) {
        SameMacro notice;
        ShowNotice(&notice);
        return;
    }
    const std::optional<QString> path = MacroFilePath(MacroFolderPath, name);
    // Only a file that did not exist: nothing is ever emptied.
    if (!path || !CreateEmptyMacroFile(*path)) {
        qWarning() << "cannot create the macro file of" << name;
        ShowNotWritten(NoticeOffset::MacroPage);
        return;
    }
    ui->listWidgetHong->addItem(name);
    SetCurrentMacroRow(ui->listWidgetHong->count() - 1);
    CurrentMacroPath = *path;
    ui->listWidgetKey->clear();
    ui->ReNumber->setChecked(true);
    ui->NumberEdit->setValue(MinRepeatCount);
    TellMacroFolderChanged();
}

void Macro::CreateMewMacro()
{
    on_NewHong_clicked();
}

void Macro::RenameMacro()
{
    QListWidgetItem *item = ui->listWidgetHong->currentItem();
    if (!item)
        return;
    QuestionDialog question;
    question.SetQuestionText(1);
    question.SetCurrentName(item->text());
    ShowNotice(&question);
    const QString newName = question.EnteredName;
    const QString oldName = item->text();
    if (newName.isEmpty())
        return;
    if (!IsMacroNameAllowed(newName)) {
        ShowNameNotAllowed();
        return;
    }
    if (MacroNameTaken(newName)) {
        SameMacro notice;
        ShowNotice(&notice);
        return;
    }
    const std::optional<QString> oldPath = MacroFilePath(MacroFolderPath, oldName);
    const std::optional<QString> newPath = MacroFilePath(MacroFolderPath, newName);
    // The rename waits for the mice before the file has its new name (MacroSync::RenameFile). A
    // rename the file system refuses leaves the macro as it is on disk, and the button page is
    // told nothing.
    const MacroSync::RenameOutcome renamed =
        oldPath && newPath ? MacroSync::RenameFile(oldName, newName) : MacroSync::RenameOutcome();
    if (!renamed.renamed) {
        qWarning() << "cannot rename the macro" << oldName << "to" << newName;
        ShowNotWritten(NoticeOffset::MacroPage);
        return;
    }
    item->setText(newName);
    if (CurrentMacroPath == *oldPath)
        CurrentMacroPath = *newPath;
    // The list shows the other macro under the name its file has now.
    if (renamed.earlierFinished)
        ReloadMacroList();
    // Told once the mouse has been sent the change: a program ended under the notice leaves
    // file and mouse in step.
    const bool kept = renamed.kept;
    {
        // The rename is done and waits for the mouse (MacroSync): the notice of a mouse asleep,
        // for the rows bound to the macro, says so.
        const OfflineNoticeMode renamedNotice(OfflineNotice::MacroRenamed);
        emit PostMsg::GetInstance()->SigMacroRename(oldName, newName);
    }
    TellMacroFolderChanged();
    TellIfNotKeptForMouse(kept);
}

void Macro::on_DeleteHong_clicked()
{
    if (StopIfRecording())
        return;
    const int row = ui->listWidgetHong->currentRow();
    if (row < 0)
        return;
    DeleteConfirm confirm;
    NoticeFrame::place(&confirm, this, NoticeOffset::DeleteConfirm);
    confirm.exec();
    if (!confirm.Confirmed)
        return;
    const QString name = CurrentMacroName();
    const std::optional<QString> path = MacroFilePath(MacroFolderPath, name);
    // A file already gone counts as removed; one that stays keeps its macro.
    if (!path || (QFileInfo::exists(*path) && !QFile::remove(*path))) {
        qWarning() << "cannot remove the macro file of" << name;
        ShowNotWritten(NoticeOffset::MacroPage);
        return;
    }
    const bool kept = MacroSync::Removed(name);
    {
        // As for a rename: the deletion is done and waits for the mouse.
        const OfflineNoticeMode deletedNotice(OfflineNotice::MacroDeleted);
        emit PostMsg::GetInstance()->SigDeleteMacroButton(DeletePrefix + name);
    }
    TellIfNotKeptForMouse(kept);
    {
        const QSignalBlocker blocker(ui->listWidgetHong);
        delete ui->listWidgetHong->takeItem(row);
    }
    ui->listWidgetKey->clear();
    SetCurrentMacroRow(-1);
    CurrentMacroPath.clear();
    TellMacroFolderChanged();
}

void Macro::DeleteMacro()
{
    on_DeleteHong_clicked();
}

void Macro::on_Save_clicked()
{
    if (StopIfRecording())
        return;
    SetSaveActive(false);
    if (ui->listWidgetHong->currentRow() < 0)
        return;
    const QString name = CurrentMacroName();
    const bool eventsChanged = EventsChanged;
    const bool repeatChanged = RepeatChanged;
    bool keptForMouse = true;
    if (!SaveShownMacro(ShownEvents(), &keptForMouse)) {
        // The edit stays on the page, to be saved again.
        SetSaveActive(true);
        return;
    }
    // A file removed outside the program is there again.
    TellMacroFolderChanged();
    // The button page reads the file on these: only now is it there to read.
    if (eventsChanged)
        emit PostMsg::GetInstance()->SigUpDataMacro(name, 0);
    if (repeatChanged)
        emit PostMsg::GetInstance()->SigUpDataMacro(name, 1);
    // Told once the mouse has been sent the change: a program ended under the notice leaves file
    // and mouse in step.
    TellIfNotKeptForMouse(keptForMouse);
}

void Macro::StopSaveAfterTheFileForTests(bool stop)
{
    stopSaveAfterTheFile = stop;
}

bool Macro::SaveShownMacro(const MacroEvents &events, bool *keptForMouse,
                           const std::optional<MacroSync::OpenMouse> &mouse)
{
    // What the page shows now is what is written, whatever happens while the signals are handled.
    const QString name = CurrentMacroName();
    const std::optional<QString> path = MacroFilePath(MacroFolderPath, name);
    if (!path) {
        qWarning() << "cannot save the macro" << name << "(a name no macro file can have)";
        ShowNotWritten(NoticeOffset::MacroPage);
        return false;
    }
    // The mouse gets this version when it answers, should the button page's send not reach it.
    // Recorded before the file is replaced: a run that stops in between, or a file that cannot be
    // written, leaves a wait that sends the mouse what the file holds, never a new file that no
    // wait remembers.
    *keptForMouse = MacroSync::Changed(name, mouse);
    if (!WriteMacroFile(*path, QString::number(RepeatValue()), events)) {
        qWarning() << "cannot save the macro" << name << "to" << *path;
        ShowNotWritten(NoticeOffset::MacroPage);
        return false;
    }
    if (stopSaveAfterTheFile)
        return false;
    CurrentMacroPath = *path;
    EventsChanged = false;
    RepeatChanged = false;
    return true;
}
