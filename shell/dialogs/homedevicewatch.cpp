#include "shell/dialogs/homedevicewatch.h"

#include "core/devicediscovery.h"

#include <QDialog>

namespace {

// Often enough that a window never outlives its device by a noticeable moment.
constexpr int LookIntervalMs = 100;

bool homePageLists(const QString &path)
{
    bool listed = false;
    for (const DeviceAllInfo &entry : DeviceLists::instance()->HomeDeviceMirror.get())
        listed = listed || (!path.isEmpty() && entry.Path == path);
    return listed;
}

} // namespace

HomeDeviceWatch::HomeDeviceWatch(QDialog *window, const QString &path)
    : QObject(window), Window(window), Path(path), Watched(homePageLists(path))
{
    if (!Watched)
        return;
    connect(&Look, &QTimer::timeout, this, &HomeDeviceWatch::look);
    Look.start(LookIntervalMs);
}

bool HomeDeviceWatch::Gone()
{
    if (Watched && !Lost)
        Lost = !homePageLists(Path);
    return Lost;
}

void HomeDeviceWatch::look()
{
    // Only a window on screen goes: one already closed has given its answer.
    if (!Gone() || !Window->isVisible())
        return;
    Look.stop();
    Window->reject();
}
