#include "shell/leftpageinput.h"

#include "shell/userinput.h"
#include "shell/widgets/controlpress.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace {

// Drops the user's input to the page and its widgets until the page shows again, then goes.
class InputDrop : public QObject
{
public:
    static constexpr const char *Name = "LeftPageInputDrop";

    explicit InputDrop(QWidget *page) : QObject(page), Page(page)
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
        // The window gets each event before the widget it goes to; only the page's own widgets
        // lose it, not the windows (dialogs) above them.
        return UserInput::IsInput(event->type()) && onPage(qobject_cast<QWidget *>(watched));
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

void LeftPageInput::DropUntilShown(QWidget *page)
{
    ControlPress::End(page);
    // One drop for the page however often it is left before it shows again.
    if (!page->findChild<QObject *>(QLatin1String(InputDrop::Name), Qt::FindDirectChildrenOnly))
        new InputDrop(page);
}
