#pragma once

#include <QMetaType>
#include <QObject>
#include <QStringList>
#include <QTimer>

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
    // The release has been handed over and the toolkit has handled every event of the key.
    bool released() const;
    // The windows the key's events were sent to, by object name, in order; a window that got
    // several events in a row is named once for them.
    QStringList reached() const { return m_reached; }
    // Events sent while no window of the program had the keyboard: they reached nothing.
    int lost() const { return m_lost; }

private:
    void send(bool press, bool marked);
    void tick();

    const int m_key;
    const int m_repeats;
    const Marks m_marks;
    int m_sentRepeats = 0;
    bool m_releaseSent = false;
    QStringList m_reached;
    int m_lost = 0;
    unsigned long m_time = 0;
    QTimer m_timer;
};

Q_DECLARE_METATYPE(HeldKey::Marks)
