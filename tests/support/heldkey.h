#pragma once

#include <QElapsedTimer>
#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <functional>
#include <initializer_list>
#include <utility>

class QWindow;

// A key held down as the X server sends it: a press, then a release and a press with one time
// stamp for each repeat, and at last the release. Each event goes through the window system's
// queue to the window that has the keyboard as it is sent, as the server's do: a window the press
// opens gets the repeats. The toolkit marks a release and press as a repeat only when it finds the
// press already queued as it reads the release; `marks` says which of them it marked.
class HeldKey : public QObject
{
public:
    enum class Marks
    {
        All,       // every pair marked: the toolkit found each press queued
        None,      // no pair marked: each press came after its release had been read
        EveryOther // as on a busy machine: some marked, some not
    };

    // The repeats come every `intervalMs`, as the keyboard's repeat rate sends them.
    HeldKey(int key, int repeats, Marks marks, int intervalMs = 40);

    // Presses the key; the repeats and the release follow from the event loop.
    void press();
    // Presses the key with every event of it sent to `window`, whichever window has the keyboard
    // meanwhile: as the events the X server sent to the window that had the keyboard when the key
    // went down, which the toolkit hands to that window after a dialog has taken the keyboard
    // and blocks it.
    void pressIn(QWindow *window);
    // Before it is pressed: the repeats go on until `condition` holds, and the repeats counted
    // follow; the key is let go at the latest after the shared wait limit.
    void holdUntil(std::function<bool()> condition) { m_until = std::move(condition); }
    // The window under the pointer: it gets the events sent while no window has the keyboard, as
    // the X server sends them once the window that had it has gone and no window manager gives
    // the keyboard to another.
    void setPointerWindow(QWindow *window) { m_pointerWindow = window; }
    // The release has been handed over and the toolkit has handled every event of the key.
    bool released() const;
    // The windows the key's events were sent to, by object name, in order; a window that got
    // several events in a row is named once for them.
    QStringList reached() const { return m_reached; }
    // Events sent while no window of the program had the keyboard, nor was under the pointer:
    // they reached nothing.
    int lost() const { return m_lost; }

private:
    void send(bool press, bool marked);
    void tick();
    void repeat();

    const int m_key;
    const int m_repeats;
    const Marks m_marks;
    // The repeats counted, and all of them.
    int m_sentRepeats = 0;
    int m_allRepeats = 0;
    std::function<bool()> m_until;
    QElapsedTimer m_held;
    // The window all events go to; none: the one with the keyboard.
    bool m_fixed = false;
    QPointer<QWindow> m_window;
    QPointer<QWindow> m_pointerWindow;
    bool m_releaseSent = false;
    QStringList m_reached;
    int m_lost = 0;
    unsigned long m_time = 0;
    QTimer m_timer;
};

Q_DECLARE_METATYPE(HeldKey::Marks)

namespace HeldKeyRows {

// The ways the toolkit may mark a hold's repeats, each with its name in a row.
const QList<std::pair<const char *, HeldKey::Marks>> &markings();

// Adds the columns `column` (where the key is held) and "marks", and a row for each place with
// each way of marking the repeats.
template <typename Place>
void add(const char *column, std::initializer_list<std::pair<const char *, Place>> places)
{
    QTest::addColumn<Place>(column);
    QTest::addColumn<HeldKey::Marks>("marks");
    for (const auto &place : places) {
        for (const auto &marking : markings())
            QTest::addRow("%s, %s", place.first, marking.first) << place.second << marking.second;
    }
}

} // namespace HeldKeyRows
