// The row selectors of the button page: a click on a row opens the chooser on the function stored
// for its button, and a write the device refused shows it again. They only show; nothing is
// written.
#include "buttons/model/functionoptions.h"
#include "buttons/model/rowdecode.h"
#include "buttons/page/buttoninterface.h"
#include "buttons/page/ui_buttoninterface.h"
#include "core/devicestate.h"
#include "shell/dialogs/leftbuttononly.h"
#include "shell/dialogs/noticeframe.h"

#include <QButtonGroup>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>

namespace {

// Converts a step count into a slider position of ChooserScrollStep times `steps`. Step 0 puts the
// list back at its top.
void scrollTo(QScrollArea *list, int steps)
{
    list->verticalScrollBar()->setSliderPosition(ChooserScrollStep * steps);
}

} // namespace

// `row` is a position in RowGroup (0..11). It indexes the labels gathered here, RowListBarWidths
// and RowSlots, so it must lie within each of them.
void Buttoninterface::ShowRow(int row)
{
    // The labels come in RowGroup's order, the order SetupButtonGroups added the selectors, so
    // label `row` is the clicked selector's text.
    QStringList labels;
    for (QAbstractButton *selector : RowGroup->buttons())
        labels << selector->text();
    // When the guard holds, the chooser goes back to its first pages and the rows are cleared. The
    // notice then shows in place of the chooser.
    if (IsLastLeftClickRow(labels, row, ui->LeftKey_3->text())) {
        ui->stackedWidget->setCurrentWidget(ui->page);
        ui->stackedWidget_2->setCurrentWidget(ui->page_9);
        ClearRows();
        LeftButtonOnly notice;
        PlaceChoiceDialog(&notice);
        // exec blocks until the notice is dismissed. The return then skips the stored function, so
        // the chooser stays closed.
        notice.exec();
        return;
    }
    ui->scrollArea_11->verticalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar {width:%1px;}").arg(RowListBarWidths[std::size_t(row)]));
    // ReadAgain lists the macro folder again as the panel shows, because macros change outside the
    // program too.
    ShowStoredFunction(row, MacroListing::ReadAgain);
}

// AsListed keeps the panel's buttons as they are. This may run inside a macro button's click,
// where listing again would delete the clicked button.
void Buttoninterface::ShowStoredChoice(int row)
{
    ClearFunctionChecks();
    // An exclusive group keeps its checked button checked.
    CategoryGroup->setExclusive(false);
    for (QAbstractButton *category : CategoryGroup->buttons())
        category->setChecked(false);
    // Exclusivity comes back so that later clicks again leave only one category checked.
    CategoryGroup->setExclusive(true);
    ShowStoredFunction(row, MacroListing::AsListed);
}

void Buttoninterface::ShowStoredFunction(int row, MacroListing listing)
{
    // DecodeRow reads row `row`'s device slot through RowSlots, from the page's Mirrors and the
    // current flash record. The lambda converts DPI-lock codes by the current sensor.
    const RowView view =
        DecodeRow(Mirrors, DeviceState::instance()->CurrentFlashData.get(),
                  RowSlots[std::size_t(row)], [this](int code) { return CodeToDpi(code); });
    if (view.Known) {
        ui->stackedWidget->setCurrentWidget(ui->page_2);
        ui->stackedWidget_2->setCurrentWidget(
            ui->stackedWidget_2->findChild<QWidget *>(QLatin1String(view.OptionPage)));
        // Either name may be null. A null name, or one no child button carries, checks nothing.
        for (const char *name : {view.CategoryButton, view.Option}) {
            if (auto *button = name ? findChild<QToolButton *>(QLatin1String(name)) : nullptr)
                button->setChecked(true);
        }
    }
    if (view.MatchMacro) {
        // The list is made again before the check, so the match is made against the buttons just
        // created.
        if (listing == MacroListing::ReadAgain)
            SlotAddMacroButton();
        CheckRowMacro(row);
    }
    if (view.MultimediaStep)
        scrollTo(ui->scrollArea_3, *view.MultimediaStep);
    if (view.DpiStep)
        scrollTo(ui->scrollArea_10, *view.DpiStep);
    // Unlike the multimedia and DPI lists, the category list is always scrolled, even for a row
    // that decodes to no known function.
    scrollTo(ui->scrollArea_4, view.CategoryStep);
}

void Buttoninterface::CheckRowMacro(int row)
{
    const QList<QAbstractButton *> rows = RowGroup->buttons();
    int match = -1;
    // A row outside the group, such as -1 for no row, keeps match at -1. Every macro button is
    // then unchecked.
    if (row >= 0 && row < rows.size()) {
        QStringList macros;
        for (const QToolButton *macro : qAsConst(MacroButtons))
            macros << macro->text();
        match = MatchingMacroButton(macros, MacroLabelPrefix, rows.at(row)->text());
    }
    // The group keeps a check it was given for another row, or before the list was made again.
    OptionGroup->setExclusive(false);
    for (int i = 0; i < MacroButtons.size(); ++i)
        MacroButtons.at(i)->setChecked(i == match);
    OptionGroup->setExclusive(true);
    // The scroll is one step past the match: match 0 scrolls one step, match 2 scrolls three.
    // Without a match the list stays where it is.
    if (match >= 0)
        scrollTo(ui->scrollArea_7, match + 1);
}

// Each selector passes its position in RowGroup. Button7 to Button12 and BackMusic are hidden by
// the constructor but keep their rows.
void Buttoninterface::on_FireKey_clicked()
{
    ShowRow(0);
}
void Buttoninterface::on_RightKey_clicked()
{
    ShowRow(1);
}
void Buttoninterface::on_BackKey_clicked()
{
    ShowRow(2);
}
void Buttoninterface::on_StartPause_clicked()
{
    ShowRow(3);
}
void Buttoninterface::on_TopMusic_clicked()
{
    ShowRow(4);
}
void Buttoninterface::on_BackMusic_clicked()
{
    ShowRow(5);
}
void Buttoninterface::on_Button7_clicked()
{
    ShowRow(6);
}
void Buttoninterface::on_Button8_clicked()
{
    ShowRow(7);
}
void Buttoninterface::on_Button9_clicked()
{
    ShowRow(8);
}
void Buttoninterface::on_Button10_clicked()
{
    ShowRow(9);
}
void Buttoninterface::on_Button11_clicked()
{
    ShowRow(10);
}
void Buttoninterface::on_Button12_clicked()
{
    ShowRow(11);
}
