/*
 * Builds the macro page's form, its look and its texts. The constructor loads the picture and
 * macro folders, creates the keyboard hook, connects the message hub's button-page, import and
 * language signals, and fills the macro list. Local helpers fill theme picture URLs into Qt
 * style-sheet templates. ApplyTheme styles the fixed widgets once, while Save is restyled whenever
 * it is enabled or disabled, and its enabled state is what HasUnsavedChange reports.
 * SlotAllLanguage fetches every text by entry number. The event handlers clear held keys on
 * deactivation, retranslate without losing the user's choices, keep Escape and F12 from the
 * parent, and hold Tab while recording.
 */
#include "macro/macro.h"

#include "core/devicestate.h"
#include "core/languagetables.h"
#include "core/postmsg.h"
#include "core/throttleclock.h"
#include "macro/keyboardhook.h"
#include "macro/model/keyvocabulary.h"
#include "macro/model/macroname.h"
#include "macro/ui_macro.h"
#include "shell/widgets/myconmbobox.h"
#include "shell/widgets/theme.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

namespace {

// The event and macro lists: white rows on the page, the selected row on a flat green bar, a
// scroll bar with picture arrows. White on that green is hard to read, so the selected row's text
// is dark.
QString listStyle(const QString &folder)
{
    // %1 and %2 take the URLs of the up and down arrow pictures, and the 25px scroll bar margins
    // leave room for the arrow lines at each end.
    return QStringLiteral(
               "QListWidget{background:transparent;color:rgb(255,255,255);border:0px;outline:0px;}"
               "QListWidget::item:hover{background:transparent;}"
               "QListWidget::item:selected:active,QListWidget::item:selected:!active{"
               "background:qlineargradient(x1:0,y1:0,x2:1,y2:0,stop:0 #aadb1e,stop:1 #aadb1e);"
               "color:rgb(21,23,27);}"
               "QScrollBar:vertical{width:20px;background:rgb(30,30,30);"
               "margin:25px 0px 25px 0px;}"
               "QScrollBar::handle:vertical{background:rgb(117,117,117);border-radius:3px;"
               "min-height:30px;}"
               "QScrollBar::sub-line:vertical{height:25px;background:rgb(30,30,30);"
               "subcontrol-position:top;subcontrol-origin:margin;}"
               "QScrollBar::add-line:vertical{height:25px;background:rgb(30,30,30);"
               "subcontrol-position:bottom;subcontrol-origin:margin;}"
               "QScrollBar::up-arrow:vertical{image:%1;width:15px;height:15px;}"
               "QScrollBar::down-arrow:vertical{image:%2;width:15px;height:15px;}"
               "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:none;}")
        .arg(Theme::Url(folder, QStringLiteral("Up.png")),
             Theme::Url(folder, QStringLiteral("Down.png")));
}

// A picture button whose caption is in the theme's button colour, with a hover picture and, unless
// it is a record button (normal and hover only), a pressed one.
QString pictureButtonStyle(const QString &type, const QString &folder, const QString &base,
                           bool pressedPicture)
{
    // The selector %1 appears in every rule, so one template serves both QToolButton and
    // QPushButton; for base "Record" the pictures are Record.png and RecordHover.png.
    QString style =
        QStringLiteral("%1{border:0px;background-position:center;background-repeat:no-repeat;"
                       "color: %2;background-image: %3;}%1:hover{background-image: %4; }")
            .arg(type, Theme::Rgb(QStringLiteral("ButtonColor")), Theme::Url(folder, base + ".png"),
                 Theme::Url(folder, base + "Hover.png"));
    // Without a pressed rule, the hover picture stays while the button is held down.
    if (pressedPicture)
        style += QStringLiteral("%1:pressed{background-image: %2; }")
                     .arg(type, Theme::Url(folder, base + "Click.png"));
    return style;
}

// Uses the normal Button.png but grey text and no hover or pressed rule, so the disabled Save
// button does not react to the mouse.
QString inactiveButtonStyle(const QString &folder)
{
    return QStringLiteral("QToolButton{border:0px;background-position:center;"
                          "background-repeat:no-repeat;color: rgb(127,127,127);"
                          "background-image: %1;}")
        .arg(Theme::Url(folder, QStringLiteral("Button.png")));
}

} // namespace

// Delays are measured with MonotonicMs unless SetDelayClock replaces the clock.
Macro::Macro(QWidget *parent) : QWidget(parent), ui(new Ui_Macro), DelayClock(MonotonicMs)
{
    ui->setupUi(this);
    Hook.reset(new KeyboardHook(KeyboardHook::MacroPage));
    // ImageFolder must be set before any style sheet below is built, because every helper takes
    // it.
    ImageFolder = Theme::PictureFolder(QStringLiteral("Macro"));
    MacroFolderPath = MacroFolder();

    PostMsg *hub = PostMsg::GetInstance();
    connect(hub, &PostMsg::SigButtonToMacro, this, &Macro::SlotButtonToMacro);
    connect(hub, &PostMsg::SigMacroDownLoadData, this, &Macro::SlotMacroDownLoadData);

    ui->listWidgetHong->setStyleSheet(listStyle(ImageFolder));
    ui->listWidgetKey->setStyleSheet(listStyle(ImageFolder));
    LoadMacroList();
    // Connected only after the list is filled, so the rows added while loading never reach
    // MacroChosen.
    connect(ui->listWidgetHong, &QListWidget::currentRowChanged, this, &Macro::MacroChosen);
    connect(hub, &PostMsg::SigSettingsImported, this, &Macro::SlotSettingsImported);

    DelayModeGroup = new QButtonGroup(this);
    // Exclusive: checking one box unchecks the other, so the boxes behave as radio choices.
    DelayModeGroup->setExclusive(true);
    DelayModeGroup->addButton(ui->AutoInsertDelay);
    DelayModeGroup->addButton(ui->DefaultDelay);
    RepeatModeGroup = new QButtonGroup(this);
    RepeatModeGroup->setExclusive(true);
    // The four repeat modes form one exclusive group, so exactly one can be checked once any is.
    for (QCheckBox *box : {ui->ReUntilLoose, ui->ReUntilClick, ui->ReNumber, ui->ReUntil})
        RepeatModeGroup->addButton(box);
    // Start takes no focus, so a Space or Enter typed after clicking it cannot press it again.
    ui->StartRecord->setFocusPolicy(Qt::NoFocus);

    ui->ChooseEvent->setStyleSheet(Theme::ComboBoxStyle(ImageFolder));
    Theme::UseComboList(ui->ChooseEvent);
    ui->ChooseEvent->setMaxVisibleItems(5);

    // The page starts idle, with only Start showing.
    ui->StopRecord->hide();
    // Recorded delays are the measured times unless the user asks for a fixed one.
    ui->AutoInsertDelay->setChecked(true);
    // Switching from one box to another emits once for the box that is unchecked and once for the
    // one that is checked, so RepeatModeChanged runs twice per switch.
    connect(RepeatModeGroup, QOverload<QAbstractButton *, bool>::of(&QButtonGroup::buttonToggled),
            this, &Macro::RepeatModeChanged);

    // A freshly built page has no unsaved change, so HasUnsavedChange is false from the start.
    SetSaveActive(false);
    ApplyTheme();

    connect(hub, &PostMsg::SigAllLanguage, this, &Macro::SlotAllLanguage);
    // Applies the language already chosen, without waiting for the next language signal.
    SlotAllLanguage(DeviceState::instance()->CurrentLanguage.load());
}

Macro::~Macro() = default;

void Macro::ApplyTheme()
{
    for (QLabel *label : {ui->label, ui->label_2, ui->label_3, ui->AutoInsertDelayLabel,
                          ui->ReUntilLabel, ui->ReUntilClickLabel, ui->ReUntilLooseLabel})
        label->setStyleSheet(Theme::LabelStyle());
    for (QCheckBox *box : {ui->AutoInsertDelay, ui->DefaultDelay, ui->ReUntilLoose,
                           ui->ReUntilClick, ui->ReUntil, ui->ReNumber})
        box->setStyleSheet(Theme::CheckBoxStyle(ImageFolder));
    // One style string is built and shared by the four tool buttons.
    const QString button = pictureButtonStyle(QStringLiteral("QToolButton"), ImageFolder,
                                              QStringLiteral("Button"), true);
    for (QToolButton *tool : {ui->NewHong, ui->DeleteHong, ui->Amend, ui->DeleteKey})
        tool->setStyleSheet(button);
    ui->StartRecord->setStyleSheet(pictureButtonStyle(QStringLiteral("QPushButton"), ImageFolder,
                                                      QStringLiteral("Record"), false));
    ui->StopRecord->setStyleSheet(pictureButtonStyle(QStringLiteral("QPushButton"), ImageFolder,
                                                     QStringLiteral("Stop"), false));
    const QString spinBox =
        QStringLiteral("QSpinBox{background-color: rgb(63, 63, 63);color: %1;border: none;}")
            .arg(Theme::Rgb(QStringLiteral("LinEditColorSecond")));
    ui->DelayTime->setStyleSheet(spinBox);
    ui->NumberEdit->setStyleSheet(spinBox);
}

bool Macro::HasUnsavedChange() const
{
    // Save's enabled state is the only record of an unsaved change, so it must be changed only
    // through SetSaveActive to keep its look matching.
    return ui->Save->isEnabled();
}

void Macro::SetSaveActive(bool active)
{
    ui->Save->setEnabled(active);
    // The style is swapped along with the state, because a style sheet alone would still show
    // hover and pressed pictures on a disabled button.
    ui->Save->setStyleSheet(active ? pictureButtonStyle(QStringLiteral("QToolButton"), ImageFolder,
                                                        QStringLiteral("Button"), true)
                                   : inactiveButtonStyle(ImageFolder));
}

void Macro::SlotAllLanguage(int language)
{
    const TextTable &t = MacroTexts;
    // Each text is looked up by language and entry number, with the widget's current text passed
    // as the default.
    const auto show = [&](auto *widget, int entry) {
        widget->setText(t.text(language, entry, widget->text()));
    };
    show(ui->label, 0);
    show(ui->label_2, 1);
    show(ui->NewHong, 2);
    // The New button shows no tooltip in any language.
    ui->NewHong->setToolTip(QString());
    show(ui->DeleteHong, 3);
    show(ui->Amend, 4);
    show(ui->DeleteKey, 5);
    show(ui->StartRecord, 6);
    show(ui->StopRecord, 7);
    show(ui->AutoInsertDelayLabel, 8);
    show(ui->DefaultDelay, 9);
    show(ui->ReUntilLooseLabel, 10);
    show(ui->ReUntilClickLabel, 11);
    show(ui->ReUntilLabel, 12);
    show(ui->ReNumber, 13);
    show(ui->label_3, 14);
    // Event items 1 to 3 take entries 15 to 17; for example, item 2 takes entry 16. Item 0 is left
    // unchanged.
    for (int item = 1; item <= 3; ++item)
        ui->ChooseEvent->setItemText(item,
                                     t.text(language, 14 + item, ui->ChooseEvent->itemText(item)));
    // The button page's names of the five mouse buttons name them in macros too.
    QStringList mouseNames = MouseButtonNames();
    // Items 4 to 8 use the button page's entries of the same number; for example, i = 0 gives item
    // 4 and mouse name 0 entry 4. MouseButtonNames must hold at least five names for the indexing
    // below.
    for (int i = 0; i < 5; ++i) {
        const int item = 4 + i;
        ui->ChooseEvent->setItemText(
            item, ButtoninterfaceTexts.text(language, item, ui->ChooseEvent->itemText(item)));
        mouseNames[i] = ButtoninterfaceTexts.text(language, item, mouseNames.at(i));
    }
    // The translated mouse names are handed back so that they name the buttons wherever else they
    // are shown.
    SetMouseButtonNames(mouseNames);
    show(ui->Save, 18);
    // These strings are not widget texts, so each one keeps its previous value as the default.
    DeletePrefix = t.text(language, 19, DeletePrefix);
    ExportText = t.text(language, 20, ExportText);
    RenameText = t.text(language, 21, RenameText);
    DeleteText = t.text(language, 22, DeleteText);
    NewText = t.text(language, 23, NewText);
    ImportText = t.text(language, 24, ImportText);
}

void Macro::changeEvent(QEvent *event)
{
    // Keys released while another window is in front never reach the recorder: a key held when
    // the window lost the front is not held any more when it comes back.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        HeldKeys.clear();
    // Otherwise only a language change is acted on: the form's own texts come back, and the
    // choices the user made in the event box and the two number boxes stay.
    if (event->type() != QEvent::LanguageChange)
        return;
    // The event choice and both numbers are saved first, because retranslateUi rewrites the form
    // and may reset them.
    const int chosen = ui->ChooseEvent->currentIndex();
    const int delay = ui->DelayTime->value();
    const int count = ui->NumberEdit->value();
    // Signals are blocked so that restoring the numbers does not reach the valueChanged slots as
    // if the user had edited them. The earlier block states are put back afterwards, so an outer
    // blocker keeps working.
    const bool eventsBlocked = ui->ChooseEvent->blockSignals(true);
    const bool delayBlocked = ui->DelayTime->blockSignals(true);
    const bool countBlocked = ui->NumberEdit->blockSignals(true);
    ui->retranslateUi(this);
    ui->ChooseEvent->setCurrentIndex(chosen);
    ui->DelayTime->setValue(delay);
    ui->NumberEdit->setValue(count);
    ui->ChooseEvent->blockSignals(eventsBlocked);
    ui->DelayTime->blockSignals(delayBlocked);
    ui->NumberEdit->blockSignals(countBlocked);
}

void Macro::keyPressEvent(QKeyEvent *event)
{
    // Returning without calling the base handler leaves these keys accepted, so they do not travel
    // on to the parent widget.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_F12)
        return;
    QWidget::keyPressEvent(event);
}

bool Macro::focusNextPrevChild(bool next)
{
    // While recording, Tab is a recorded key: it moves nothing, and the window does not get to
    // move the focus off the page either.
    if (FocusHeld)
        return true;
    // When no recording holds the focus, Tab moves it as usual.
    return QWidget::focusNextPrevChild(next);
}

void Macro::SetDelayClock(std::function<qint64()> clock)
{
    // The recorder's later delay measurements use the new clock.
    DelayClock = std::move(clock);
}
