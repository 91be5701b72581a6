#include "core/blockingconnect.h"

#include <QCoreApplication>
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

    void addReceiver(const QObject *receiver)
    {
        QMutexLocker locker(&m_mutex);
        m_receivers.removeAll(nullptr);
        for (const QPointer<QObject> &known : qAsConst(m_receivers)) {
            if (known == receiver)
                return;
        }
        m_receivers.append(const_cast<QObject *>(receiver));
    }

    QList<QPointer<QObject>> receivers()
    {
        QMutexLocker locker(&m_mutex);
        m_receivers.removeAll(nullptr);
        return m_receivers;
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
    QList<QPointer<QObject>> m_receivers;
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

void BlockingConnectDetail::addReceiver(const QObject *receiver)
{
    guard()->addReceiver(receiver);
}

QList<QPointer<QObject>> BlockingReceivers()
{
    return guard()->receivers();
}

#include "blockingconnect.moc"
