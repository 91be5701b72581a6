#include "shell/widgets/controlpress.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QApplication>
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

// The user's input to a page that has been left. The toolkit sends a press's moves and its
// release to the widget that took the press, hidden or not, and while a close or the back arrow
// waits for the device the page still shows and takes clicks and keys: each would start the page's
// work again (a question, a file dialog, a write). Dropped here until the page shows again.
class LeftPage : public QObject
{
public:
    static constexpr const char *Name = "LeftPageWatch";

    explicit LeftPage(QWidget *page) : QObject(page), Page(page)
    {
        setObjectName(QLatin1String(Name));
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == Page && event->type() == QEvent::Show) {
            over();
            return false;
        }
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
            // The window gets each event before the widget it goes to; only the page's own
            // widgets lose it, not the windows (dialogs) above them.
            return onPage(qobject_cast<QWidget *>(watched));
        default:
            return false;
        }
    }

private:
    bool onPage(const QWidget *widget) const
    {
        return Page && widget && (widget == Page || Page->isAncestorOf(widget));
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
    // One watch for the page however often it is left before it shows again.
    if (!page->findChild<QObject *>(QLatin1String(LeftPage::Name), Qt::FindDirectChildrenOnly))
        new LeftPage(page);
}
