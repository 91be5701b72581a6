#pragma once

#include "core/deviceallinfo.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QThread>
#include <QTimer>

// The device service. Each start runs one pass on the object's own thread: when the device page
// shows a selection the last refreshing pass did not (every opening of the page is a selection of
// its own), or the selected device, its kind or its online state changed since the last pass (or
// a re-read was asked for), it shows the device's state at once (an online device announces a
// parameter update, an offline one fills the pages from its cached record or resets them), then
// starts the device library's server for the device with the device-event callback, tells the
// device the program is attached and asks for the whole configuration.
//
// The object itself lives on the GUI thread: its slots and its 1300 ms online-check timer, which
// waits for a device found offline and starts a pass when a re-read is due, run there.
class Worker : public QThread
{
    Q_OBJECT

public:
    // Waits for a running pass to end (see FinishPass) before the thread object goes.
    ~Worker() override;

    // Waits up to timeoutMs for a running pass to end while the GUI thread keeps delivering the
    // blocking hub emissions the pass may be waiting on; true when no pass runs any more. GUI
    // thread only.
    bool FinishPass(int timeoutMs);

    // Tests only: how long the end of the service waits for a running pass before it drops the
    // calls the pass waits in (FinishPass); 0 (the program) waits 5000 ms. A test of an end that
    // must not take that long stretches it past anything the end takes on a busy machine, so that
    // only an end that sits it out runs into it. GUI thread, before the service ends.
    static void SetFinishLimitForTests(int milliseconds);

public slots:
    void SlotSelectMouseInfo(const DeviceAllInfo &device);
    void SlotCheckOnline();

protected:
    // Runs on the worker's own thread: passes while passes are requested.
    void run() override;

private slots:
    // A request made after the last round checked for one, while the thread was ending, found it
    // still running: the thread starts again for it. GUI thread.
    void RestartForLateRequest();

private:
    // Only the owner creates the one object.
    friend class WorkerThreadOwner;
    Worker();

    // One pass. Runs on the worker's own thread.
    void Pass();

    // What DevicePath holds until a device path is known; it names no device.
    const QByteArray PathPlaceholder = QByteArrayLiteral("a");
    // The device at the last refreshing pass, and the selection it was shown for; only run()
    // touches them.
    int LastPassKind = 0;
    QString LastPassPath;
    quint64 LastPassSelection = 0;
};

// Asks the online check, for the selection of generation `selection` only, to wait until the
// device answers (then to close the offline notice) and to read it again. Any thread.
void RereadOnceItAnswers(quint64 selection);

// Keeps the online check running while it lives, also where a factory reset holds it stopped, and
// stops again at its end a check it started: the offline notice is closed by the check once the
// device answers, and that answer is what finishes a reset the device's sleep cut short. GUI
// thread only.
class OnlineCheckKept
{
public:
    OnlineCheckKept();
    ~OnlineCheckKept();
    OnlineCheckKept(const OnlineCheckKept &) = delete;
    OnlineCheckKept &operator=(const OnlineCheckKept &) = delete;

private:
    QPointer<QTimer> m_started;
};

// Every pass requested so far counts as served, so that a start that is still to come does
// nothing.
void ClearReadAllPending();

// Asks WorkerThread for a pass: one more request in ReadAllPending, then start. A pass that is
// under way runs another round for it. Does nothing without a WorkerThread.
void StartWorkerPass();

// Owns the one device service object: creating the owner creates the Worker and puts it in
// WorkerThread, and the owner's end (or stop) ends the service. The button page holds the
// program's owner. While one owner holds the service, another is refused: it creates nothing,
// holds nothing and ends nothing, so the running service is neither replaced nor left running
// without an owner. GUI thread only.
class WorkerThreadOwner
{
public:
    WorkerThreadOwner();
    ~WorkerThreadOwner();
    WorkerThreadOwner(const WorkerThreadOwner &) = delete;
    WorkerThreadOwner &operator=(const WorkerThreadOwner &) = delete;

    // The service this owner created and has not ended; null for a refused owner.
    Worker *worker() const { return m_worker; }

    // Ends the service for good: no more passes, the online check stops, a running pass is
    // waited for (see Worker::FinishPass), and the Worker is deleted and WorkerThread cleared.
    void stop();

private:
    Worker *m_worker = nullptr;
};
