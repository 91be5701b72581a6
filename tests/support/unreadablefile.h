#pragma once

#include <QString>

// Files this process cannot read, as a user meets a file another user owns or one whose read
// permission was taken away. The permission bits alone do not bind root, under whom CI runs: a
// test program that makes such files binds itself to them first, with
// PermissionsBindThisProcess() at file scope, which runs before any thread of the program starts.
// The process then gives up for good root's power to read and search past permissions
// (CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH), and every thread started later inherits that; the
// files and folders a test makes stay as readable to it as before, as it owns them. A program run
// by another user is bound already.
bool PermissionsBindThisProcess();

// Takes the read permission from the file at `path`, leaving it writable (mode 0200): a writer
// that never looked whether it could read the file replaces it. Then checks that this process can
// no longer open it for reading: false (the test fails, it never skips) when it still can.
[[nodiscard]] bool makeUnreadable(const QString &path);

// What stands at `path`, as a test compares it before and after the program had it: the file
// itself (a file put in its place is another), its size and its permissions. Never read.
QString fileIdentity(const QString &path);
