#pragma once

#include "core/postmsg.h"

#include <QList>
#include <QMetaMethod>
#include <QObject>
#include <QPointer>

#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

namespace BlockingConnectDetail {

// Connects the guard below to signal, once however many receivers connect blocking to it.
bool watch(const QMetaMethod &signal);

// The object that takes the blocking calls meant for receiver: made on the first blocking
// connection of receiver as its child, so that it lives on receiver's thread and goes with it.
// Its queued calls are blocking emissions and nothing else.
QObject *relayOf(QObject *receiver);

// Runs receiver's slot with the first of the signal's arguments, as many as the slot takes.
template <typename Receiver, typename Slot, typename... SignalArguments>
class SlotCall
{
public:
    SlotCall(Receiver *receiver, Slot slot) : m_receiver(receiver), m_slot(slot) {}

    void operator()(SignalArguments... arguments) const
    {
        call(std::make_index_sequence<QtPrivate::FunctionPointer<Slot>::ArgumentCount>(),
             std::forward_as_tuple(arguments...));
    }

private:
    template <std::size_t... Index, typename Arguments>
    void call(std::index_sequence<Index...>, const Arguments &arguments) const
    {
        (m_receiver->*m_slot)(std::get<Index>(arguments)...);
    }

    Receiver *m_receiver;
    Slot m_slot;
};

template <typename Receiver, typename Slot, typename SignalArgumentList>
struct SlotCallFor;

template <typename Receiver, typename Slot, typename... SignalArguments>
struct SlotCallFor<Receiver, Slot, QtPrivate::List<SignalArguments...>>
{
    using Type = SlotCall<Receiver, Slot, SignalArguments...>;
};

} // namespace BlockingConnectDetail

// Connects a PostMsg signal to a GUI-thread receiver's slot with a blocking queued connection:
// the emitting thread waits until the slot has run. Both are named as members (&PostMsg::SigForm,
// &Page::SlotForm), so that a misspelt or changed one does not compile. Returns false when Qt
// refuses the connection (a null receiver).
//
// The call reaches the slot through an object of the receiver's own (BlockingReceivers), so that
// a thread that must let a blocking emitter go on can deliver these calls without delivering the
// receiver's other queued calls.
//
// A blocking signal emitted on the GUI thread would wait for the GUI thread for ever. The first
// blocking connection of a signal therefore also connects a guard, directly, ahead of every
// blocking slot: it runs in the emitting thread and ends the program with qFatal, naming the
// signal, when that thread is the GUI thread. Emitters need no wrapper of their own, and a
// wrong emission fails at once instead of hanging.
template <typename Signal, typename Receiver, typename Slot>
bool ConnectBlocking(Signal signal, const Receiver *receiver, Slot slot)
{
    using SignalType = QtPrivate::FunctionPointer<Signal>;
    using SlotType = QtPrivate::FunctionPointer<Slot>;
    static_assert(std::is_same<typename SignalType::Object, PostMsg>::value,
                  "a blocking connection starts at a signal of the hub");
    static_assert(SlotType::IsPointerToMemberFunction, "the slot is a member of the receiver");
    static_assert(int(SlotType::ArgumentCount) <= int(SignalType::ArgumentCount),
                  "the slot takes more arguments than the signal carries");
    if (!receiver || !BlockingConnectDetail::watch(QMetaMethod::fromSignal(signal)))
        return false;
    auto *target = const_cast<Receiver *>(receiver);
    using Call = typename BlockingConnectDetail::SlotCallFor<Receiver, Slot,
                                                             typename SignalType::Arguments>::Type;
    return bool(QObject::connect(PostMsg::GetInstance(), signal,
                                 BlockingConnectDetail::relayOf(target), Call(target, slot),
                                 Qt::BlockingQueuedConnection));
}

// The objects that take the blocking hub calls, one for every receiver of a blocking connection
// whichever signal it is connected to, that still exist. A thread that must let an emitter of a
// blocking signal go on delivers or drops the queued calls of these: every blocking emission
// waiting for the GUI thread, and none of the receivers' other queued calls. GUI thread.
QList<QPointer<QObject>> BlockingReceivers();
