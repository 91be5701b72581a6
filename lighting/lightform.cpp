/*
 * Builds and styles the lighting controls: step sliders, red, green and blue number boxes, minus
 * and plus buttons, the preset buttons, a panel close button and the mode list. The add functions
 * create each widget through FormParts::Make and set its behaviour. The Style functions later give
 * those widgets pictures from a folder, and find each preset's picture by the same letter that
 * named its button. ColourBoxes reads and writes one colour across its three boxes, and ShowMode
 * takes its visibility from LightLook::ModeLookOf.
 */
#include "lighting/lightform.h"

#include "lighting/lightlook.h"
#include "shell/dialogs/noticeframe.h"
#include "shell/widgets/formparts.h"
#include "shell/widgets/theme.h"

#include <QComboBox>
#include <QListView>

#include <QFrame>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>

QSlider *LightForm::addStepSlider(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *slider = FormParts::Make<QSlider>(parent, name, geometry);
    slider->setOrientation(Qt::Horizontal);
    // Ten whole steps with a page step of one, so a click on the groove moves the handle by one
    // step instead of jumping across the range.
    slider->setRange(1, 10);
    slider->setPageStep(1);
    // A drag is written once, when the handle is let go.
    slider->setTracking(false);
    slider->setFocusPolicy(Qt::NoFocus);
    QFont font = slider->font();
    font.setFamily(QStringLiteral("Microsoft YaHei UI Light"));
    slider->setFont(font);
    return slider;
}

QSpinBox *LightForm::addColourBox(QWidget *parent, const char *name, const QRect &geometry,
                                  int points)
{
    auto *box = FormParts::Make<QSpinBox>(parent, name, geometry);
    box->setRange(0, 255);
    box->setButtonSymbols(QAbstractSpinBox::NoButtons);
    box->setAlignment(Qt::AlignCenter);
    box->setFocusPolicy(Qt::ClickFocus);
    // With keyboard tracking on, valueChanged fires on every typed digit: typing 128 gives 1, then
    // 12, then 128.
    box->setKeyboardTracking(true);
    box->setFont(Theme::Font(points));
    return box;
}

QToolButton *LightForm::addStepButton(QWidget *parent, const char *name, const QRect &geometry,
                                      bool minus)
{
    auto *button = FormParts::Make<QToolButton>(parent, name, geometry);
    button->setFixedSize(geometry.size());
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(true);
    if (minus)
        button->setText(QStringLiteral("..."));
    return button;
}

QList<QToolButton *> LightForm::addPresets(QWidget *parent, const QPoint &first, int size,
                                           int columnStep, int rowStep)
{
    QList<QToolButton *> presets;
    for (int i = 0; i < LightLook::Presets; ++i) {
        // Seven buttons to a row: i % 7 picks the column and i / 7 the row. Index 9 sits in column
        // 2 of row 1, at first.x() + 2 * columnStep, first.y() + rowStep. The name ends in the
        // preset's letter.
        auto *button = FormParts::Make<QToolButton>(
            parent, QStringLiteral("toolButtonColor") + LightLook::PresetLetter(i),
            {first.x() + (i % 7) * columnStep, first.y() + (i / 7) * rowStep, size, size});
        button->setFixedSize(size, size);
        button->setCheckable(true);
        button->setFocusPolicy(Qt::NoFocus);
        presets.append(button);
    }
    presets.first()->setIconSize(QSize(30, 30));
    return presets;
}

QColor LightForm::ColourBoxes::colour() const
{
    return QColor(Red->value(), Green->value(), Blue->value());
}

void LightForm::ColourBoxes::setColour(const QColor &colour) const
{
    // Each setValue emits valueChanged when that box's value changes, so a listener on the boxes
    // can see a partly set colour, with red already new and green and blue still old.
    Red->setValue(colour.red());
    Green->setValue(colour.green());
    Blue->setValue(colour.blue());
}

void LightForm::ColourBoxes::releaseFocusOutside(const QPoint &at, QWidget *taker) const
{
    // at must be in the coordinates of the boxes' parent, because geometry() is relative to it. A
    // press on a box keeps the focus where it is; a press anywhere else clears all three boxes and
    // hands the focus to taker.
    if (Red->geometry().contains(at) || Green->geometry().contains(at) ||
        Blue->geometry().contains(at))
        return;
    for (QSpinBox *box : {Red, Green, Blue})
        box->clearFocus();
    taker->setFocus(Qt::OtherFocusReason);
}

bool LightForm::ShowMode(int mode, QWidget *line, QWidget *line2, const QList<QWidget *> &colours,
                         const QList<QWidget *> &brightness, const QList<QWidget *> &speed)
{
    LightLook::ModeLook look;
    // Returns before any setVisible runs, so a false result means no widget was changed.
    if (!LightLook::ModeLookOf(mode, &look))
        return false;
    line->setVisible(look.Line);
    line2->setVisible(look.Line2);
    for (QWidget *widget : colours)
        widget->setVisible(look.Colours);
    for (QWidget *widget : brightness)
        widget->setVisible(look.Brightness);
    for (QWidget *widget : speed)
        widget->setVisible(look.Speed);
    return true;
}

QToolButton *LightForm::addPanelCloseButton(QFrame *panel)
{
    QToolButton *close = NoticeFrame::addCloseButton(panel, {610, 10});
    close->setFixedSize(20, 20);
    close->setFocusPolicy(Qt::NoFocus);
    close->setIconSize(QSize(30, 30));
    close->setAutoRaise(true);
    return close;
}

void LightForm::AddModeListView(QComboBox *list)
{
    // The popup shows at most five entries and scrolls to reach the rest.
    Theme::SetComboView(list, new QListView);
    list->setMaxVisibleItems(5);
}

void LightForm::StyleModeList(QComboBox *list, const QString &folder)
{
    list->setStyleSheet(Theme::ComboBoxStyle(folder));
    // view() is whatever view the list holds at this call, so a view set later would not carry
    // this style.
    list->view()->setStyleSheet(Theme::ComboListStyle());
}

void LightForm::StyleColourSection(const QString &folder, const ColourBoxes &boxes,
                                   const QList<QToolButton *> &minus,
                                   const QList<QToolButton *> &plus,
                                   const QList<QToolButton *> &presets, QLabel *board,
                                   QLabel *preview)
{
    for (QSpinBox *box : {boxes.Red, boxes.Green, boxes.Blue})
        box->setStyleSheet(LightLook::ColourBoxStyle());
    for (QToolButton *button : minus)
        button->setStyleSheet(
            Theme::PanelStyle(button->objectName(), folder, QStringLiteral("Reduce.png")));
    for (QToolButton *button : plus)
        button->setStyleSheet(
            Theme::PanelStyle(button->objectName(), folder, QStringLiteral("Add.png")));
    // The picture follows the index: index 2 loads ColorC.png, matching the toolButtonColorC name
    // that addPresets gave that button. presets must therefore be in index order.
    for (int i = 0; i < presets.size(); ++i)
        presets.at(i)->setStyleSheet(
            Theme::PanelStyle(presets.at(i)->objectName(), folder,
                              QStringLiteral("Color%1.png").arg(LightLook::PresetLetter(i))));
    board->setStyleSheet(
        Theme::PanelStyle(board->objectName(), folder, QStringLiteral("ColorBoard.png")));
    preview->setStyleSheet(LightLook::PreviewPictureStyle(folder));
}
