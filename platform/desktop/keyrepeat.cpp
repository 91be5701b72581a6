#include "platform/desktop/keyrepeat.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QKeyEvent>
#include <QPointer>

namespace {

// The time stamp of each key's last release.
QHash<int, ulong> &lastReleases()
{
    static QHash<int, ulong> releases;
    return releases;
}

class ReleaseNotes : public QObject
{
public:
    using QObject::QObject;

protected:
    // A release passes here once for each widget it is handed to on its way up, with the same
    // time stamp each time.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        Q_UNUSED(watched);
        if (event->type() == QEvent::KeyRelease) {
            const auto *key = static_cast<QKeyEvent *>(event);
            lastReleases()[key->key()] = key->timestamp();
        }
        return false;
    }
};

} // namespace

void KeyRepeat::Watch()
{
    static QPointer<ReleaseNotes> filter;
    if (filter || !QCoreApplication::instance())
        return;
    // Owned by the application object, so it goes with it.
    filter = new ReleaseNotes(QCoreApplication::instance());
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
