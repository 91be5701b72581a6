#pragma once

#include "core/record/flashdatamap.h"
#include "macro/macrosync.h"
#include "macro/model/macroevents.h"
#include "platform/wholefile.h"

#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class KeyboardHook;
struct MacroFileContent;
class QButtonGroup;
class QListWidgetItem;
class QMenu;
class QModelIndex;
class Ui_Macro;

// How a way off the device page tells that an edit or recording not saved yet could not be written
// as the page was left (Macro::LeavePage).
enum class LeaveTell
{
    // The user chose to leave (the back arrow, the close button, the notification area's Exit, a
    // close by the desktop): the edit stays on the page, Save active, and a notice says so and
    // how to leave.
    StayOnPage,
    // The page is left whatever happens (the device went away, a firmware update closed
    // unfinished): the page shows the file again, and a notice over the window that follows says
    // that the edit is lost and names the file.
    NoticeAfterwards,
    // The program ends on a signal: nobody is there to answer a notice, so standard error names
    // the file.
    StandardError
};

// The macro page: the user's macros in listWidgetHong, the selected macro's events in
// listWidgetKey (key presses, key releases and delays, see macro/eventitem.h), and the recorder
// that fills the event list from the keyboard.
//
// Each macro is a file of the macro folder (macro/model/macrofile.h); the list shows them by name,
// and the events of the one selected stay on the page until Save, or leaving the device page (the
// program's end included), writes them whole. The button page asks for a macro's device record by
// name (SigMacroDownLoadData) and hands back macros it finds in a device record
// (SigButtonToMacro); both go through the one record builder.
//
// While a recording runs, MacroRecording is 1 (the main window then ignores keys), the device
// page's tabs are locked (SigStartRecord 0, unlocked by SigStartRecord 1), and the page itself
// holds the keyboard focus so that no recorded key can press one of its buttons or change one of
// its boxes.
class Macro : public QWidget
{
    Q_OBJECT
public:
    explicit Macro(QWidget *parent = nullptr);
    ~Macro() override;

    // Appending, as recording does: a press or release item, or a delay item (which leaves the
    // row before it current). Nothing happens while no macro is selected.
    void InsertEventItem(const QString &name, bool down);
    void AddDelayItem(double milliseconds);
    // Inserting at the user's position, keeping key items separated by 10 ms delays.
    void InsertKeyEvent(const QString &name, bool down);
    void InsertClick(const QString &name);
    void InsertDelay(double milliseconds);

    // Tests: the clock, in milliseconds, the recorder measures delays by.
    void SetDelayClock(std::function<qint64()> clock);
    // Tests only: a save stops right after the macro's file was replaced, as when the program is
    // killed there (SaveShownMacro then reports nothing written). Never in the program.
    static void StopSaveAfterTheFileForTests(bool stop);

    // The macro list, filled from the macro folder when the page is built.
    void LoadMacroList();
    // The device page opens: the list shows what the macro folder holds now, whatever changed it
    // while the page was closed (ReloadMacroList).
    void PageOpened();
    // The selected macro's file into the event list and the repeat choice.
    void LoadMacroFile();
    // The repeat value the choice shows: 254, 255, 253 or the count.
    int RepeatValue() const;
    // The events the list shows, as files and records take them.
    MacroEvents ShownEvents() const;

    // The context menu of the macro list at `position` (a macro's actions over one, new and
    // import over empty space); the caller runs it.
    QMenu *MacroListMenu(const QPoint &position);
    // Whether the macro shown differs from its file (Save is active). Right after the device
    // page was left, only when its edit could not be written.
    bool HasUnsavedChange() const;

    // The device page is left, or the program ends from it: a recording ends as Stop ends it (the
    // key hook goes and the tabs are given back), and what was recorded or edited and not saved
    // yet goes into its file as Save writes it, its name waiting for `mouse`, the mouse the page
    // was left from; the button page is not asked now, the mouse gets it when it next answers.
    // False when the file could not be written; `tell` says what then becomes of the edit and
    // who is told.
    bool LeavePage(const std::optional<MacroSync::OpenMouse> &mouse, LeaveTell tell);

public slots:
    // The button page: the device record of the macro `name` for button `slot`, built from the
    // events shown and written with the button's stored function. Only for the selected macro,
    // and only while writes are enabled.
    void SlotMacroDownLoadData(const QString &name, int slot);
    // The button page shows a button whose macro is in `record`'s slot `slot` (and has written
    // the macro's file if there was none): a macro the list does not show yet joins it. What the
    // page shows, the selection and unsaved edits stay as they are.
    void SlotButtonToMacro(const FlashDataMap &record, int slot);
    // The mouse took an imported `record`: an unsaved edit of a macro it binds to one of the button
    // page's rows is dropped, and the page shows the macro as imported with Save inactive.
    void SlotSettingsImported(const FlashDataMap &record);
    void SlotAllLanguage(int language);

    // The whole-macro actions of the buttons and the context menu.
    void on_NewHong_clicked();
    void CreateMewMacro();
    void RenameMacro();
    void on_DeleteHong_clicked();
    void DeleteMacro();
    void on_Save_clicked();
    void ExPortMacro();
    void InPortMacro();

private slots:
    void on_Amend_clicked();
    void on_ChooseEvent_activated(int index);
    void on_DeleteKey_clicked();
    void on_StartRecord_clicked();
    void on_StopRecord_clicked();
    // The recorder, called by the keyboard hook for every key message.
    void UpdateCapslockTip(int vk, bool down, bool repeat);
    void on_listWidgetKey_itemChanged(QListWidgetItem *item);
    void on_NumberEdit_valueChanged(int value);
    void on_listWidgetHong_clicked(const QModelIndex &index);
    void on_listWidgetHong_customContextMenuRequested(const QPoint &position);
    void on_DelayTime_valueChanged(int value);
    // Any change of the repeat choice.
    void RepeatModeChanged();
    // The current macro changed, by the mouse or the keyboard.
    void MacroChosen(int row);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
    // The tab shows: the list shows what the macro folder holds now (ShowFolderAgain).
    void showEvent(QShowEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void ApplyTheme();
    bool MacroSelected() const;
    void AppendKeyItem(QListWidgetItem *item);
    void InsertAt(int row, QListWidgetItem *item);
    // Leaves the recording state: buttons, boxes and lists back to idle.
    void ShowIdle();
    void SetSaveActive(bool active);
    void RestartDelayTimer();
    // While recording, the page holds the keyboard focus and its widgets take none.
    void HoldKeyboardFocus(bool hold);
    void ShowNotice(QWidget *notice);
    // Places an input dialog by the entry rule and runs it.
    int RunEntryDialog(QDialog *dialog);
    // Tells that a file is not a macro file or is damaged, placed by `offset`.
    void ShowNotMacroFile(const QPoint &offset);
    // Tells that a name cannot be a macro's (the list would not show it).
    void ShowNameNotAllowed();
    // Tells that a macro file (or an export) could not be written, renamed or removed, then shows
    // the macro folder as it is on disk.
    void ShowNotWritten(const QPoint &offset);
    // The macro list rebuilt from the folder; the macro shown stays selected while its file is
    // there, with its events as they are shown.
    void ReloadMacroList();
    // As the tab shows: the list is read again from the folder, files added or removed outside
    // the program included, unless a recording runs or the macro shown has an edit not saved yet
    // (its Save writes the file again, wherever it went).
    void ShowFolderAgain();
    // A macro file was made, saved, renamed, removed or imported, or the list read again: the
    // button page's chooser lists the folder's macros again (SigAddMacroButton).
    void TellMacroFolderChanged();
    // Inserts a click of a mouse button (press, release and the delays its place needs).
    void InsertClickItems(const std::function<QListWidgetItem *(bool down)> &key);
    // The user chose a macro: its file is shown, and loading it counts as no change.
    void SelectMacro();
    // The user chose the current macro in the list, by a click or the keyboard: it shows as
    // SelectMacro shows it; a notice says why when its file has gone outside the program (the list
    // is then read again from the folder) or cannot be used (TellChosenMacroFault).
    void ShowChosenMacro();
    bool ShownMacroGone() const;
    // Why the macro chosen shows no events.
    enum class ChosenMacroFault
    {
        Gone,
        TooLarge,
        Unreadable
    };
    void TellChosenMacroFault(ChosenMacroFault fault);
    void TellDueFault();
    // Makes `row` current without loading the macro it names.
    void SetCurrentMacroRow(int row);
    QString CurrentMacroName() const;
    // Whether a macro of this name exists: in the list, or as a file the list does not show.
    bool MacroNameTaken(const QString &name) const;
    void ShowRepeatValue(int value);
    // The macro shown, with nothing unsaved, shows its file again when the file was replaced.
    void ShowFileIfReplaced();
    // Writes the shown macro's file with `events` and the repeat shown (a notice when it cannot);
    // the mouse is to get it too (macro/macrosync.h), `mouse` being the one the user acted on.
    // *keptForMouse: whether what waits for the mouse could be kept for the next run, for the
    // caller to tell (TellIfNotKeptForMouse) once the mouse has been sent the change. False when
    // nothing was written.
    bool SaveShownMacro(
        const MacroEvents &events, bool *keptForMouse,
        const std::optional<MacroSync::OpenMouse> &mouse = MacroSync::CurrentOpenMouse());
    // What the page shows of the macro `name`, whose file is at `path`: the file, or what the
    // selected mouse took of an import while that file could not be written (the newer copy until
    // it is). False, with `content` empty, when there is neither.
    // *found (when given): what was found at `path`, as ReadMacroFile says it.
    static bool ReadShownMacro(const QString &name, const QString &path, MacroFileContent *content,
                               WholeFile::Found *found = nullptr);
    // The device page is left: an edit or recording of the shown macro not saved yet goes into
    // its file, and the page shows what the file holds. False when the file could not be written:
    // the edit is still shown, Save active.
    bool KeepLeftMacro(bool recording, bool edited,
                       const std::optional<MacroSync::OpenMouse> &mouse);
    // Tells, the way `tell` says, that the edit of the macro `name` could not be written to `path`
    // as the page was left.
    void TellNotKeptOnLeaving(LeaveTell tell, const QString &name, const QString &path);
    // A notice of the page's texts over the window, once the event loop runs again: the page is
    // being left and the window shows another page by then.
    void TellOverWindowLater(const QString &text);
    // Tells that the mouse may miss a change after a restart: what waits for it could not be kept.
    void TellIfNotKeptForMouse(bool kept);
    // An edit of the events: Save becomes active.
    void MarkEventsChanged();
    bool StopIfRecording();
    // Whether `added` more key items keep the macro within a device record's events; if not, the
    // limit notice is shown.
    bool RoomForKeys(int added);

    std::unique_ptr<Ui_Macro> ui;
    QString MacroFolderPath;
    std::unique_ptr<KeyboardHook> Hook;
    QButtonGroup *DelayModeGroup = nullptr;
    QButtonGroup *RepeatModeGroup = nullptr;
    // Keys pressed and not yet released in this recording: a further press of one is the
    // keyboard's auto-repeat and is not recorded.
    QSet<int> HeldKeys;
    std::function<qint64()> DelayClock;
    qint64 DelayStart = 0;
    bool FirstEventPending = false;
    int RecordedCount = 0;
    // The recording as it stood before the last key message, when that was a release: the
    // keyboard may repeat the key as a release and a press that the hook cannot tell from the
    // user's, and then that press takes the release back.
    struct BeforeRelease
    {
        int Key;
        int Items;
        qint64 DelayStart;
        bool FirstEventPending;
        int RecordedCount;
    };
    std::optional<BeforeRelease> LastRelease;
    // Puts the recording back as it stood before a release.
    void TakeBackRelease(const BeforeRelease &before);
    QString ImageFolder;
    bool EventsChanged = false;
    bool RepeatChanged = false;
    QString CurrentMacroPath;
    // The row the current-row change has just loaded, so that the click which made it current
    // does not load it again.
    int JustChosenRow = -1;
    // What the file of the macro shown was found to be as it was last loaded.
    WholeFile::Found LoadedFileFound = WholeFile::Found::File;
    // The notice of why the macro chosen shows no events is on its way.
    std::optional<ChosenMacroFault> FaultNoticeDue;
    // Entries 19 to 24 of the page's texts: the prefix that names a macro's buttons, and the
    // context menu's export, rename and delete (on a macro) and new and import (on empty space).
    QString DeletePrefix;
    QString ExportText;
    QString RenameText;
    QString DeleteText;
    QString NewText;
    QString ImportText;
    QVector<QPair<QPointer<QWidget>, Qt::FocusPolicy>> HeldFocusPolicies;
    bool FocusHeld = false;
    // While the device page is being left: how its file notices are told. The way off the page
    // tells in its own words that an edit could not be written, and a notice that the mouse may
    // miss a change waits until the page is left when it is left whatever happens.
    std::optional<LeaveTell> Leaving;
};
