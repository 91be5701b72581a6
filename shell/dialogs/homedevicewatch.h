#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

class QDialog;

// A window opened on the home page for one device of its list is about that device: once the list
// no longer holds it (unplugged), the window goes, rejected as its Escape key would, so that
// whoever waits in it sees it cancelled. The home page keeps the watch of the plugs; the window
// only looks at the list that watch left, entries its tiles leave out (a receiver beside its
// mouse's cable) included. GUI thread only.
class HomeDeviceWatch : public QObject
{
public:
    // Watches the device at `path` for `window`, whose child it is. A device the list does not
    // hold as the watch begins is not watched: it never counts as gone.
    HomeDeviceWatch(QDialog *window, const QString &path);

    // Whether the device has left the list since the watch began. Once gone, it stays gone: a
    // device plugged in again is another start.
    bool Gone();

private:
    void look();

    QDialog *Window;
    QString Path;
    bool Watched = false;
    bool Lost = false;
    QTimer Look;
};
