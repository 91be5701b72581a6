#include "shell/widgets/controlpress.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QSignalBlocker>
#include <QTimer>
#include <QWidget>

namespace {

void endSlider(QAbstractSlider *slider)
{
    // A disabled slider neither repeats nor holds its handle.
    if (!slider->isEnabled())
        return;
    const QSignalBlocker quiet(slider);
    // The handle is let go where the value is: letting it go elsewhere would take that value.
    slider->setSliderPosition(slider->value());
    // The toolkit ends a slider's repeat only on its release or when it is disabled. A release
    // made up here would reach the widgets under the slider when the slider has none to end.
    slider->setEnabled(false);
    slider->setEnabled(true);
}

void endNow(QWidget *control)
{
    QList<QWidget *> controls = control->findChildren<QWidget *>();
    controls.prepend(control);
    for (QWidget *widget : qAsConst(controls)) {
        if (auto *slider = qobject_cast<QAbstractSlider *>(widget))
            endSlider(slider);
        else if (auto *button = qobject_cast<QAbstractButton *>(widget); button && button->isDown())
            button->setDown(false);
        if (auto *holder = dynamic_cast<ControlPress::Holder *>(widget))
            holder->EndPress();
    }
}

} // namespace

void ControlPress::End(QWidget *control)
{
    if (!control)
        return;
    endNow(control);
    QTimer::singleShot(0, control, [control] { endNow(control); });
}
