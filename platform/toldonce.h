#pragma once

#include <QString>

// The program's stores read their files again and again, and a line on standard error about one
// of them (a damaged value, something that is no file) is written once in a run. Any thread.
namespace ToldOnce {

// True the first time `what` is asked about in this run, false every time after.
bool First(const QString &what);

} // namespace ToldOnce
