#include "shell/widgets/controlpress.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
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

// The rest of a press begun on a page that has gone. The toolkit sends a press's moves and its
// release to the widget that took the press, hidden or not; they are dropped here until the last
// button is released, or until the next press (the release never came: the grab was lost).
class LeftPress : public QObject
{
public:
    explicit LeftPress(QWidget *page) : QObject(page), Page(page)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The window gets each event before the widget it goes to.
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget)
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            over();
            return false;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent *>(event)->buttons() == Qt::NoButton)
                over();
            return onPage(widget);
        case QEvent::MouseMove:
        case QEvent::MouseButtonDblClick:
            return onPage(widget);
        default:
            return false;
        }
    }

private:
    bool onPage(const QWidget *widget) const
    {
        return Page && (widget == Page || Page->isAncestorOf(widget));
    }

    void over()
    {
        QCoreApplication::instance()->removeEventFilter(this);
        deleteLater();
    }

    QPointer<QWidget> Page;
};

} // namespace

void ControlPress::End(QWidget *control)
{
    if (!control)
        return;
    endNow(control);
    QTimer::singleShot(0, control, [control] { endNow(control); });
}

void ControlPress::EndWithPage(QWidget *page)
{
    End(page);
    if (QGuiApplication::mouseButtons() != Qt::NoButton)
        new LeftPress(page);
}
