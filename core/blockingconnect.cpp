#include "core/blockingconnect.h"

#include <QCoreApplication>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QThread>

namespace {

// Directly connected to every signal that has a blocking connection; its slot runs in the
// emitting thread, before the blocking slots.
class BlockingEmissionGuard : public QObject
{
    Q_OBJECT

public:
    BlockingEmissionGuard()
        : m_guiThread(QCoreApplication::instance() ? QCoreApplication::instance()->thread()
                                                   : thread())
    {}

    bool watch(const QMetaMethod &signal)
    {
        if (signal.methodType() != QMetaMethod::Signal ||
            signal.enclosingMetaObject() != &PostMsg::staticMetaObject)
            return false;
        QMutexLocker locker(&m_mutex);
        if (m_watched.contains(signal.methodIndex()))
            return true;
        const QMetaMethod check = staticMetaObject.method(staticMetaObject.indexOfSlot("check()"));
        if (!connect(PostMsg::GetInstance(), signal, this, check, Qt::DirectConnection))
            return false;
        m_watched.insert(signal.methodIndex());
        return true;
    }

    QObject *relayOf(QObject *receiver)
    {
        QMutexLocker locker(&m_mutex);
        // A receiver gone takes its relay with it; its address may come back for another one.
        for (auto entry = m_relays.begin(); entry != m_relays.end();) {
            if (entry.value().isNull())
                entry = m_relays.erase(entry);
            else
                ++entry;
        }
        QPointer<QObject> &relay = m_relays[receiver];
        if (!relay)
            relay = new QObject(receiver);
        return relay;
    }

    QList<QPointer<QObject>> relays()
    {
        QMutexLocker locker(&m_mutex);
        QList<QPointer<QObject>> alive;
        for (const QPointer<QObject> &relay : qAsConst(m_relays)) {
            if (relay)
                alive.append(relay);
        }
        return alive;
    }

private slots:
    // May run on any thread: the device service pass and the library's callback threads emit
    // the blocking signals.
    void check()
    {
        if (QThread::currentThread() != m_guiThread)
            return;
        // On the GUI thread the guard is in its own thread, so sender information is valid.
        const int index = senderSignalIndex();
        const QByteArray name =
            index >= 0 ? PostMsg::staticMetaObject.method(index).methodSignature() : "?";
        qFatal("PostMsg: blocking signal %s emitted on the GUI thread; it would wait for its own "
               "thread for ever",
               name.constData());
    }

private:
    QThread *const m_guiThread;
    QMutex m_mutex;
    QSet<int> m_watched;
    // By receiver; an entry whose receiver (and with it its relay) is gone is null.
    QHash<const QObject *, QPointer<QObject>> m_relays;
};

BlockingEmissionGuard *guard()
{
    // Lives as long as the hub: never destroyed.
    static BlockingEmissionGuard *const instance = new BlockingEmissionGuard;
    return instance;
}

} // namespace

bool BlockingConnectDetail::watch(const QMetaMethod &signal)
{
    return guard()->watch(signal);
}

QObject *BlockingConnectDetail::relayOf(QObject *receiver)
{
    return guard()->relayOf(receiver);
}

QList<QPointer<QObject>> BlockingReceivers()
{
    return guard()->relays();
}

#include "blockingconnect.moc"
