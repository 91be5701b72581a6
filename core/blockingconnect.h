#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

// Connects a PostMsg signal to a GUI-thread receiver with a blocking queued connection: the
// emitting thread waits until the slot has run. signal and slot are in string form
// (SIGNAL(SigForm()), SLOT(SlotForm())). Returns false when Qt refuses the connection (it says
// why on the debug output).
//
// A blocking signal emitted on the GUI thread would wait for the GUI thread for ever. The first
// blocking connection of a signal therefore also connects a guard, directly, ahead of every
// blocking slot: it runs in the emitting thread and ends the program with qFatal, naming the
// signal, when that thread is the GUI thread. Emitters need no wrapper of their own, and a
// wrong emission fails at once instead of hanging.
bool ConnectBlocking(const char *signal, const QObject *receiver, const char *slot);

// Every receiver of a blocking connection, whichever hub signal it is connected to, that still
// exists. A thread that must let an emitter of a blocking signal go on, without serving every
// queued call of the GUI thread, delivers or drops the queued calls of these receivers only.
// GUI thread.
QList<QPointer<QObject>> BlockingReceivers();
