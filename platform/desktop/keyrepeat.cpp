#include "platform/desktop/keyrepeat.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace {

// The time stamp of each key's last release.
QHash<int, ulong> &lastReleases()
{
    static QHash<int, ulong> releases;
    return releases;
}

bool answeredKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape ||
           key == Qt::Key_Space;
}

class HeldKeys : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A release passes here once for each receiver it is handed to on its way up, with the
        // same time stamp each time.
        if (event->type() == QEvent::KeyRelease) {
            const auto *key = static_cast<QKeyEvent *>(event);
            lastReleases()[key->key()] = key->timestamp();
            return false;
        }
        // The widgets only: the window's copy comes first, and what reads it sees every press.
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        auto *press = static_cast<QKeyEvent *>(event);
        if (!answeredKey(press->key()) || !KeyRepeat::IsRepeat(*press))
            return false;
        // Typing, not answering.
        if (press->key() == Qt::Key_Space &&
            static_cast<QWidget *>(watched)->testAttribute(Qt::WA_InputMethodEnabled))
            return false;
        // Taken: it goes on to no widget, and up to no parent.
        press->accept();
        return true;
    }
};

} // namespace

void KeyRepeat::Watch()
{
    static QPointer<HeldKeys> filter;
    if (filter || !QCoreApplication::instance())
        return;
    // Owned by the application object, so it goes with it.
    filter = new HeldKeys(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter);
}

bool KeyRepeat::IsRepeat(const QKeyEvent &press)
{
    if (press.isAutoRepeat())
        return true;
    // A time stamp of 0 is an event made without one: it repeats nothing.
    const auto release = lastReleases().constFind(press.key());
    return press.timestamp() != 0 && release != lastReleases().constEnd() &&
           *release == press.timestamp();
}
