#include "platform/desktop/openedwindows.h"

#include <QDialog>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace {

struct Opened
{
    QPointer<QWidget> window;
    QPointer<const QWidget> opener;
};

// Oldest first. A dialog built on its caller's stack leaves with its caller; its entry is dropped
// at the next look.
QList<Opened> &opened()
{
    static QList<Opened> windows;
    return windows;
}

void dropGone()
{
    QList<Opened> &windows = opened();
    windows.erase(std::remove_if(windows.begin(), windows.end(),
                                 [](const Opened &entry) { return !entry.window; }),
                  windows.end());
}

// Whether `opener` lies inside `page`, or inside a recorded window opened from there (a notice a
// page's dialog opens over itself). A window recorded as its own opener's would lead round in a
// circle: `hops` ends the walk.
bool openedFrom(const QWidget *opener, const QWidget *page, int hops)
{
    if (!opener || hops < 0)
        return false;
    if (page->isAncestorOf(opener))
        return true;
    const QWidget *window = opener->window();
    for (const Opened &entry : qAsConst(opened())) {
        if (entry.window == window)
            return openedFrom(entry.opener, page, hops - 1);
    }
    return false;
}

// The windows `window` opened over itself without recording them, a question of the toolkit's
// own dialog ("replace the file?", "delete it?"), each before the window that opened it: the
// newest first, and a question's own questions before it.
void addOwnWindows(QWidget *window, QList<QPointer<QWidget>> *closing)
{
    const QObjectList children = window->children();
    for (auto child = children.crbegin(); child != children.crend(); ++child) {
        auto *own = qobject_cast<QWidget *>(*child);
        if (!own || !own->isWindow() || own->isHidden())
            continue;
        addOwnWindows(own, closing);
        *closing << own;
    }
}

// A question is answered as its Escape key answers it ("No"): whoever asked it may take any
// other answer, none included, for a yes. One without such an answer, and any other dialog, is
// rejected; any other window is closed.
void closeWindow(QWidget *window)
{
    if (auto *question = qobject_cast<QMessageBox *>(window)) {
        question->close();
        if (question->isHidden())
            return;
    }
    if (auto *dialog = qobject_cast<QDialog *>(window))
        dialog->reject();
    else
        window->close();
}

} // namespace

void OpenedWindows::Record(QWidget *window, const QWidget *opener)
{
    dropGone();
    QList<Opened> &windows = opened();
    windows.erase(std::remove_if(windows.begin(), windows.end(),
                                 [window](const Opened &entry) { return entry.window == window; }),
                  windows.end());
    windows.append({window, opener});
}

void OpenedWindows::CloseOpenedFrom(const QWidget *page)
{
    dropGone();
    const QList<Opened> windows = opened();
    // Taken first: closing one may end another (a dialog whose caller waited in the one closed).
    QList<QPointer<QWidget>> closing;
    for (auto entry = windows.crbegin(); entry != windows.crend(); ++entry) {
        // Hidden: closed already, or recorded as it was placed and never shown.
        if (!entry->window->isHidden() && openedFrom(entry->opener, page, windows.size())) {
            addOwnWindows(entry->window, &closing);
            closing << entry->window;
        }
    }
    for (const QPointer<QWidget> &window : qAsConst(closing)) {
        if (window && !window->isHidden())
            closeWindow(window);
    }
}
