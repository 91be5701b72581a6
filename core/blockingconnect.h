#pragma once

#include "core/postmsg.h"

#include <QList>
#include <QMetaMethod>
#include <QObject>
#include <QPointer>

#include <type_traits>

namespace BlockingConnectDetail {
// Connects the guard below to signal, once however many receivers connect blocking to it.
bool watch(const QMetaMethod &signal);
void addReceiver(const QObject *receiver);
} // namespace BlockingConnectDetail

// Connects a PostMsg signal to a GUI-thread receiver's slot with a blocking queued connection:
// the emitting thread waits until the slot has run. Both are named as members (&PostMsg::SigForm,
// &Page::SlotForm), so that a misspelt or changed one does not compile. Returns false when Qt
// refuses the connection (a null receiver).
//
// A blocking signal emitted on the GUI thread would wait for the GUI thread for ever. The first
// blocking connection of a signal therefore also connects a guard, directly, ahead of every
// blocking slot: it runs in the emitting thread and ends the program with qFatal, naming the
// signal, when that thread is the GUI thread. Emitters need no wrapper of their own, and a
// wrong emission fails at once instead of hanging.
template <typename Signal, typename Receiver, typename Slot>
bool ConnectBlocking(Signal signal, const Receiver *receiver, Slot slot)
{
    static_assert(std::is_same<typename QtPrivate::FunctionPointer<Signal>::Object, PostMsg>::value,
                  "a blocking connection starts at a signal of the hub");
    if (!receiver || !BlockingConnectDetail::watch(QMetaMethod::fromSignal(signal)))
        return false;
    if (!QObject::connect(PostMsg::GetInstance(), signal, receiver, slot,
                          Qt::BlockingQueuedConnection))
        return false;
    BlockingConnectDetail::addReceiver(receiver);
    return true;
}

// Every receiver of a blocking connection, whichever hub signal it is connected to, that still
// exists. A thread that must let an emitter of a blocking signal go on, without serving every
// queued call of the GUI thread, delivers or drops the queued calls of these receivers only.
// GUI thread.
QList<QPointer<QObject>> BlockingReceivers();
