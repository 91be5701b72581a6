/*
 * Locates a QSlider's handle by asking the slider's style, through an option filled from the
 * slider's current settings, and finds a point on it that a real press would reach. The rectangle
 * and the grip both use this same option, so a setting left out of it shifts both.
 */
#include "tests/support/sliderhandle.h"

#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>

namespace {

QStyleOptionSlider optionOf(const QSlider *slider)
{
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    option.singleStep = slider->singleStep();
    option.pageStep = slider->pageStep();
    option.upsideDown = slider->invertedAppearance();
    option.direction = slider->layoutDirection();
    option.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
    option.tickPosition = slider->tickPosition();
    option.tickInterval = slider->tickInterval();
    // A style sheet's rules for ":horizontal" apply only with it.
    if (slider->orientation() == Qt::Horizontal)
        option.state |= QStyle::State_Horizontal;
    return option;
}

} // namespace

QRect sliderHandleRect(const QSlider *slider)
{
    const QStyleOptionSlider option = optionOf(slider);
    return slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle,
                                           slider);
}

QPoint sliderHandleCentre(const QSlider *slider)
{
    return sliderHandleRect(slider).center();
}

QPoint sliderHandleGrip(const QSlider *slider)
{
    const QStyleOptionSlider option = optionOf(slider);
    // Clipping to the slider's rect drops any part of the handle outside the widget, where a press
    // would not reach the slider.
    const QRect drawn = sliderHandleRect(slider) & slider->rect();
    const QWidget *window = slider->window();
    // From the middle of the handle outwards, row by row.
    for (int dy = 0; dy <= drawn.height() / 2; ++dy) {
        // At dy 0 both candidates are the centre row; after that, the row above is tried before
        // the row below.
        for (const int y : {drawn.center().y() - dy, drawn.center().y() + dy}) {
            const QPoint point(drawn.center().x(), y);
            if (drawn.contains(point) &&
                slider->style()->hitTestComplexControl(QStyle::CC_Slider, &option, point, slider) ==
                    QStyle::SC_SliderHandle &&
                window->childAt(slider->mapTo(window, point)) == slider)
                return point;
        }
    }
    // Also reached when the handle lies wholly outside the slider, since drawn is then empty.
    return {-1, -1};
}
