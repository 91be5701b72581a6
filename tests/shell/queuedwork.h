#pragma once

#include <QObject>
#include <QSemaphore>

class QToolButton;
class QWidget;

// The device page left just after it queued work of its own (the service pass's announcement of a
// parameter update, the please-wait's work timed for an import). Two test programs:
// tst_leavingwithqueuedwork, the program closed meanwhile, and tst_backarrowwithqueuedwork, the
// back arrow clicked meanwhile.
namespace QueuedWork {

QToolButton *button(const QWidget *parent, const char *name);

// Any dialog at all: none is to show once the page has been left.
bool anyDialog(QWidget *);

// Counts the device service pass's announcements of a parameter update as the pass makes them,
// on its own thread: the announcement is then on its way to the page, queued for the GUI thread.
// Made before the window, gone after it: the window ends the service.
class Announcements
{
public:
    Announcements();
    // Blocks the GUI thread until the pass has announced: the page has not received it yet.
    bool madeAndQueued();

private:
    QObject m_context;
    QSemaphore m_made;
};

// What the two test programs share: the program's fixed pauses shortened, a notification area
// to keep the program in, and no file dialog answer left from an earlier function.
class QueuedWorkTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
};

} // namespace QueuedWork
