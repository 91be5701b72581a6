#pragma once

#include <QByteArray>
#include <QList>

// The lines of a text file of the user folder that the program reads (the macro files, the list
// of macros waiting for the mice): each ended by a line feed, and a carriage return before it is
// accepted too, as a file edited or copied on another system has it. Text after the last line
// feed is a last line; nothing after it is none. No widgets; any thread.
QList<QByteArray> TextLines(const QByteArray &bytes);
