#pragma once

#include <functional>

class QObject;

// The signals that ask a process to end, SIGTERM, SIGHUP and SIGINT (a service manager stopping
// the program, a logout that ends the session so, Ctrl+C in the terminal that started it), taken
// over from their default of ending at once: the program then ends its own way, keeping what the
// user has not saved yet.
namespace EndSignals {

// From now on each such signal calls `ending` with the signal's number, from the event loop of the
// thread that called install; the handler itself only writes the number to a pipe that the event
// loop watches, as nothing else may run inside a signal handler. Several signals before the loop
// reads them call `ending` once each. A signal the process was started ignoring (SIGHUP under
// nohup, SIGINT in the background of a shell without job control) stays ignored. When `context`
// is destroyed the signals do again what they did before, and install may be called again. One at
// a time, on the GUI thread, once the application object exists. False, with the signals as they
// were, when the pipe or a handler could not be set up or the signals are taken over already.
bool install(QObject *context, std::function<void(int signal)> ending);

} // namespace EndSignals
