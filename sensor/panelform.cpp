/*
 * Builds and styles the widgets that the sensor panels' forms share. Each factory places a widget
 * with FormParts::Make at a given geometry and sets its size, font and focus rules. Each style
 * function only returns a style sheet built from Theme's pictures and colours for the caller to
 * apply. FitTitle and TitleExtra share a dynamic property on the label that records its width as
 * the form made it. Repeated fits therefore measure against that first width and move the
 * followers only by the change since the last fit.
 */
#include "sensor/panelform.h"

#include "shell/widgets/formparts.h"
#include "shell/widgets/myconmbobox.h"
#include "shell/widgets/theme.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>

void PanelForm::SetUp(QFrame *panel, const char *name, const QSize &size, bool fixed)
{
    // A name already set is kept; only an unnamed panel gets `name`.
    if (panel->objectName().isEmpty())
        panel->setObjectName(QLatin1String(name));
    panel->resize(size);
    if (fixed)
        panel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Raised);
}

MyConmboBox *PanelForm::AddList(QFrame *panel, const char *name, const QRect &geometry)
{
    auto *list = FormParts::Make<MyConmboBox>(panel, name, geometry);
    list->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    list->setMinimumSize(131, 34);
    list->setMaximumSize(220, 34);
    list->setFont(Theme::Font(11));
    list->setFocusPolicy(Qt::NoFocus);
    return list;
}

void PanelForm::StyleList(QComboBox *list, const QString &folder)
{
    // The disabled rule comes after the theme's sheet, so at equal specificity it wins over any
    // disabled colour the theme sets.
    list->setStyleSheet(Theme::ComboBoxStyle(folder) +
                        QStringLiteral("QComboBox:disabled{color: rgb(141,148,158);}"));
    Theme::UseComboList(list);
}

namespace {
// The label's width as the form made it, kept on the label the first time it is fitted.
const char *const FormWidthProperty = "zr35FormWidth";

// Before the first fit the label has no such property, so its current width counts as the form's
// width.
int formWidth(const QLabel *label)
{
    const QVariant width = label->property(FormWidthProperty);
    return width.isValid() ? width.toInt() : label->width();
}
} // namespace

// For example, a form width of 80 and a label now 100 wide give 20.
int PanelForm::TitleExtra(const QLabel *label)
{
    return label->width() - formWidth(label);
}

void PanelForm::FitTitle(QLabel *label, QFrame *panel, const QVector<QWidget *> &followers)
{
    // The width is stored before anything is resized, so the first call records the form's width
    // and later calls keep it. Example: form 80 and a text needing 100 give extra 20 and delta 20;
    // the label becomes 100 and the followers and panel move or widen by 20. A later text needing
    // 70 gives extra 0 and delta -20, which restores the form's places.
    const int form = formWidth(label);
    label->setProperty(FormWidthProperty, form);
    // The label's own margin and frame take a few pixels of its width.
    const int needed = label->fontMetrics().horizontalAdvance(label->text()) + 4;
    const int extra = qMax(0, needed - form);
    const int delta = extra - TitleExtra(label);
    // Nothing has changed since the last fit, so a repeated call with the same text moves nothing.
    if (delta == 0)
        return;
    label->resize(form + extra, label->height());
    for (QWidget *follower : followers)
        follower->move(follower->x() + delta, follower->y());
    panel->resize(panel->width() + delta, panel->height());
}

QCheckBox *PanelForm::AddChoiceBox(QFrame *panel, const char *name, const QRect &geometry)
{
    auto *box = FormParts::Make<QCheckBox>(panel, name, geometry);
    box->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Expanding);
    box->setMinimumSize(20, 10);
    box->setFont(Theme::Font(11));
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

QString PanelForm::ChoiceBoxStyle(const QString &folder)
{
    return Theme::CheckBoxStyle(folder, QStringLiteral("LODCheck.png"), QStringLiteral("LOD.png"));
}

QSpinBox *PanelForm::AddValueBox(QFrame *panel, const QRect &geometry, int minimum, int maximum,
                                 const char *name)
{
    auto *box = FormParts::Make<QSpinBox>(panel, name, geometry);
    box->setFont(Theme::Font(10));
    box->setFocusPolicy(Qt::NoFocus);
    // With no buttons and read-only, only code sets the value; the user can neither type nor step
    // it.
    box->setReadOnly(true);
    box->setButtonSymbols(QAbstractSpinBox::NoButtons);
    box->setWrapping(false);
    box->setAccelerated(false);
    box->setAlignment(Qt::AlignCenter);
    // setRange also clamps the current value into minimum..maximum.
    box->setRange(minimum, maximum);
    return box;
}

QString PanelForm::ValueBoxStyle()
{
    // Both %1 markers take the same colour, because arg replaces every occurrence of the lowest
    // marker.
    return QStringLiteral("QSpinBox{background-color: transparent;color: %1;"
                          "border: 1px  solid gray;}"
                          "QSpinBox:hover{background-color: transparent;color: %1;"
                          "border: 1px  solid gray;}")
        .arg(Theme::Rgb(QStringLiteral("LinEditColorSecond")));
}

QSlider *PanelForm::AddValueSlider(QFrame *panel, const char *name, const QRect &geometry,
                                   int minimum, int maximum)
{
    auto *slider = FormParts::Make<QSlider>(panel, name, geometry);
    slider->setOrientation(Qt::Horizontal);
    slider->setRange(minimum, maximum);
    slider->setPageStep(1);
    slider->setTracking(false);
    slider->setFocusPolicy(Qt::NoFocus);
    return slider;
}

QString PanelForm::ThinSliderStyle(const QString &folder)
{
    // %1 is the handle picture and %2 the filled colour; the negative margins let the 50-pixel
    // handle stand out above and below the 2-pixel groove.
    return QStringLiteral("QSlider:groove:horizontal{height:2px;left: 0px;right: 0px;border:0px;"
                          "border-radius:6px;background:rgba(0,0,0,50);}"
                          "QSlider:handle:horizontal{ width:  5px;height: 50px;  margin-top: -20px;"
                          "margin-left: 0px; margin-bottom: -20px;margin-right: 0px; "
                          "border-image: %1;} "
                          "QSlider:sub-page:horizontal{background-color: %2;}"
                          "QSlider:add-page:horizontal{background-color: rgb(255, 255, 255);}")
        .arg(Theme::Url(folder, QStringLiteral("HuaKuai.png")),
             Theme::Rgb(QStringLiteral("SliderColor")));
}

QString PanelForm::StepSliderStyle(const QString &folder)
{
    // The margins of -9 let the 18-pixel handle overhang the 5-pixel groove evenly.
    return QStringLiteral(
               "QSlider::groove:horizontal { border-radius: 2px;  height: 5px;background:#ffffff}"
               "QSlider:handle:horizontal{ border-radius: 2px;width:  6px;height: 18px;  "
               "margin-top: -9px;margin-left: 0px; margin-bottom: -9px;margin-right: 0px; "
               "border-image: %1;} "
               "QSlider:sub-page:horizontal{border-radius: 2px;background-color: %2;}"
               "QSlider:add-page:horizontal{border-radius: 2px;"
               "background-color: rgb(255, 255, 255);}")
        .arg(Theme::Url(folder, QStringLiteral("HuaKuai.png")),
             Theme::Rgb(QStringLiteral("SliderColor")));
}

QString PanelForm::StepButtonStyle(const QString &name, const QString &folder,
                                   const QString &picture)
{
    // The "#name" selector applies only to the widget whose object name is exactly `name`.
    return QStringLiteral("#%1{background-image: %2;border:0px;"
                          "background-position:center;background-repeat:no-repeat;}")
        .arg(name, Theme::Url(folder, picture));
}
