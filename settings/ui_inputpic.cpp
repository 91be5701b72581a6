// The form, look and texts both screen picture panels share.
#include "core/languagetables.h"
#include "lighting/lightform.h"
#include "lighting/lightlook.h"
#include "settings/inputpica.h"
#include "shell/dialogs/noticeframe.h"
#include "shell/widgets/fontscaling.h"
#include "shell/widgets/formparts.h"
#include "shell/widgets/stylewhenpolished.h"
#include "shell/widgets/theme.h"

#include <QButtonGroup>
#include <QFrame>
#include <QLabel>
#include <QSlider>
#include <QToolButton>

namespace {

// Where the widgets that the two layouts place differently sit: upright, then wide.
struct Places
{
    // Captions carry their full geometry; the four tiles share one size and one top edge, and
    // their x positions come from the loop in setupUi.
    QRect brightnessCaption;
    QRect previewCaption;
    QSize tile;
    int tileY;
    QPoint input;
    QPoint output;
    int numberY;
};

// Upright tiles are 74x100 with the preview caption below the brightness caption; the wide layout
// uses 88x64 tiles and puts the preview caption above it.
const Places UprightPlaces{{50, 70, 291, 21}, {50, 135, 301, 21}, {74, 100}, 160,
                           {460, 180},        {460, 220},         265};
const Places WidePlaces{{50, 120, 291, 21}, {50, 75, 301, 21}, {88, 64}, 155,
                        {460, 160},         {460, 190},        225};

// A point size of zero or less keeps the default font size and sets only the theme's family, which
// is what the tile numbers use.
QLabel *label(QWidget *parent, const char *name, const QRect &geometry, int points)
{
    auto *text = FormParts::Make<QLabel>(parent, name, geometry);
    if (points > 0) {
        text->setFont(Theme::Font(points));
    } else {
        QFont font;
        font.setFamily(Theme::FontFamily());
        text->setFont(font);
    }
    return text;
}

QToolButton *button(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *tool = FormParts::Make<QToolButton>(parent, name, geometry);
    return tool;
}

} // namespace

// Must run before applyLook, groupSlots or applyLanguage, which all use the widget pointers set
// here; it calls retranslateUi itself, so the fixed texts are in place before any language is
// applied.
void Ui_InputPicA::setupUi(QDialog *dialog, Tiles tiles)
{
    const Places &at = tiles == Tiles::Upright ? UprightPlaces : WidePlaces;
    // A name the caller has already given the dialog is kept.
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(tiles == Tiles::Upright ? QStringLiteral("InputPicA")
                                                      : QStringLiteral("InputPicB"));
    dialog->resize(638, 318);
    // Both layouts name their frame after the first.
    InputPicAFrame = NoticeFrame::addPanel(dialog, QStringLiteral("InputPicAFrame"), {638, 318});
    QFrame *frame = InputPicAFrame;
    // Checkable, so it holds an on or off state for the switch style to show.
    CheckButton = button(frame, "CheckButton", {160, 35, 36, 18});
    CheckButton->setCheckable(true);
    label = ::label(frame, "label", {50, 33, 111, 21}, 11);
    label_3 = ::label(frame, "label_3", at.brightnessCaption, 10);
    // Same place in both layouts; five steps, one per page step, and without tracking valueChanged
    // is sent only when the handle is released, not while it is dragged.
    SpeedH = new QSlider(frame);
    SpeedH->setObjectName(QStringLiteral("SpeedH"));
    SpeedH->setGeometry(50, 90, 281, 25);
    SpeedH->setOrientation(Qt::Horizontal);
    SpeedH->setRange(1, 5);
    SpeedH->setPageStep(1);
    SpeedH->setTracking(false);
    SpeedH->setFocusPolicy(Qt::NoFocus);
    label_2 = ::label(frame, "label_2", at.previewCaption, 10);
    const char *slotNames[] = {"toolButtonA", "toolButtonB", "toolButtonC", "toolButtonD"};
    const char *numberNames[] = {"label_4", "label_5", "label_6", "label_7"};
    QToolButton **pictureSlots[] = {&toolButtonA, &toolButtonB, &toolButtonC, &toolButtonD};
    QLabel **numbers[] = {&label_4, &label_5, &label_6, &label_7};
    // Tiles sit 100 pixels apart: in the upright layout i = 2 gives a 74x100 tile at (250, 160)
    // and its number at (285, 265).
    for (int i = 0; i < 4; ++i) {
        *pictureSlots[i] = button(frame, slotNames[i], {QPoint(50 + 100 * i, at.tileY), at.tile});
        (*pictureSlots[i])->setCheckable(true);
        *numbers[i] = ::label(frame, numberNames[i], {85 + 100 * i, at.numberY, 16, 16}, 0);
    }
    // The import and export buttons keep a 96x26 size in both layouts; only their positions
    // change.
    Input = button(frame, "Input", {at.input, QSize(96, 26)});
    Input->setFont(Theme::Font(10));
    Output = button(frame, "Output", {at.output, QSize(96, 26)});
    Output->setFont(Theme::Font(10));
    CloseButton = LightForm::addPanelCloseButton(frame);
    retranslateUi(dialog);
    // Relies on the object names given above: slots on the dialog named on_<name>_<signal> get
    // connected.
    QMetaObject::connectSlotsByName(dialog);
}

void Ui_InputPicA::retranslateUi(QDialog *dialog)
{
    dialog->setWindowTitle(QStringLiteral("Dialog"));
    label->setText(QStringLiteral("关闭屏幕"));
    label_2->setText(QStringLiteral("图片预览(1080x1920"));
    label_3->setText(QStringLiteral("屏幕亮度"));
    Input->setText(QStringLiteral("导入"));
    Output->setText(QStringLiteral("导出"));
    // Tiles are numbered 1 to 4 in the order A to D.
    const QList<QLabel *> numbers{label_4, label_5, label_6, label_7};
    for (int i = 0; i < numbers.size(); ++i)
        numbers.at(i)->setText(QString::number(i + 1));
    // These buttons are drawn by the picture style sheets of applyLook, so they carry no text.
    for (QToolButton *plain :
         {CheckButton, toolButtonA, toolButtonB, toolButtonC, toolButtonD, CloseButton})
        plain->setText(QString());
}

void Ui_InputPicA::applyLook(QDialog *dialog)
{
    // Every picture of the panel comes from this one theme folder, captured by value for the
    // deferred styling.
    const QString folder = Theme::PictureFolder(QStringLiteral("ScreeInfo"));
    dialog->setWindowFlags(Theme::FloatingPanelFlags);
    // The settings page builds both panels and never shows them: their sheets wait for their
    // polish.
    Theme::StyleWhenPolished(dialog, [this, folder] {
        // The widget pointers are read when this runs, so setupUi must have built them first.
        for (QLabel *text : {label, label_2, label_3, label_4, label_5, label_6, label_7})
            text->setStyleSheet(Theme::LabelStyle());
        // Tiles show PicHover.png while checked and the import and export buttons show
        // ButtonHover.png on hover, by the state each sheet is given.
        const QString tile =
            Theme::PictureButtonStyle(folder, QStringLiteral("Pic.png"), QStringLiteral("checked"),
                                      QStringLiteral("PicHover.png"));
        for (QToolButton *slot : {toolButtonA, toolButtonB, toolButtonC, toolButtonD})
            slot->setStyleSheet(tile);
        const QString picture =
            Theme::PictureButtonStyle(folder, QStringLiteral("Button.png"), QStringLiteral("hover"),
                                      QStringLiteral("ButtonHover.png"));
        Input->setStyleSheet(picture);
        Output->setStyleSheet(picture);
        CheckButton->setStyleSheet(Theme::SwitchStyle(QStringLiteral("CheckButton"), folder));
        SpeedH->setStyleSheet(LightLook::SliderStyle(folder, QStringLiteral("Slider.png"), 1));
        CloseButton->setStyleSheet(LightLook::CloseStyle(folder));
        InputPicAFrame->setStyleSheet(Theme::PanelStyle(QStringLiteral("InputPicAFrame"), folder,
                                                        QStringLiteral("Back.png")));
    });
    ScaleFormFont(dialog, ScreenFontFactor());
}

// Parented to the dialog, which deletes it; exclusive, so checking one tile unchecks the one
// checked before and at most one picture slot stays selected.
QButtonGroup *Ui_InputPicA::groupSlots(QDialog *dialog)
{
    auto *group = new QButtonGroup(dialog);
    group->setExclusive(true);
    for (QToolButton *slot : {toolButtonA, toolButtonB, toolButtonC, toolButtonD})
        group->addButton(slot);
    return group;
}

// Text indexes 0 to 4 of ScreenInfoTexts go to the three captions and the import and export
// buttons; the tile numbers keep the digits set by retranslateUi.
void Ui_InputPicA::applyLanguage(int language)
{
    NoticeFrame::setText(label, ScreenInfoTexts, language, 0);
    NoticeFrame::setText(label_2, ScreenInfoTexts, language, 1);
    NoticeFrame::setText(label_3, ScreenInfoTexts, language, 2);
    NoticeFrame::setText(Input, ScreenInfoTexts, language, 3);
    NoticeFrame::setText(Output, ScreenInfoTexts, language, 4);
}
