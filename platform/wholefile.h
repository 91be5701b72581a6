#pragma once

#include <QByteArray>
#include <QString>

// Every file the program replaces is written through here: afterwards the file holds its old bytes
// or the new ones, never a part of them. QSaveFile alone is not enough with the toolkit we build
// on: its commit() renames the new file into place even when the flush of its write buffer failed
// (a full disk, a file-size limit), so a cut file would replace a good one and the save would
// count as done.
//
// The program's own files (its settings, the registry file, the device caches, the macro files and
// the lists beside them) are also read, looked for and removed through here, and only while each
// is a regular file: a named pipe would hold the reader until something writes into it, and a
// folder, a socket or a device is no file the program wrote. Whatever else stands under such a
// name is left as it is, neither read, replaced nor removed (a folder never loses its contents).
// A symbolic link counts as what it leads to: a link to a regular file is read and replaced as
// that file, and removing it removes the link, never its target. A file larger than its reader's
// limit is not read either, and neither is a file the program may not read (no read permission) or
// whose reading fails; a store that honours keeps() never replaces or removes what it could not
// read. Whatever a reading, a look or a writer here leaves as it is gets one line on standard
// error that names it with its path and says why, in the same words for every reader (once per
// path and kind of thing in a run), unless its caller says it in words of its own. Safe from any
// thread.
namespace WholeFile {

// Writes `bytes` as the whole of the file at `path` (its folder must exist). False when they could
// not all be written, with *error (when given) saying why; the file is then as it was, and so is
// anything other than a regular file found at `path`.
bool write(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// The same without waiting for the disk, for a writer whose caller must not wait for it: when it
// returns true, every reader finds the new bytes whole at `path` (a crash of the process loses
// nothing), but they may still sit in the system's cache. A full disk, a file-size limit or a
// folder that cannot be written shows here as with write(), and the file stays as it was. Every
// call owes a later sync(path).
bool writeUnsynced(const QString &path, const QByteArray &bytes, QString *error = nullptr);
// Returns once the bytes of the file at `path` and its name in its folder are on the disk; false
// when they cannot be put there. Lets go of the files writeUnsynced() replaced at `path`.
bool sync(const QString &path, QString *error = nullptr);

// What read() found at a path.
enum class Found
{
    File,
    Missing,
    // Something other than a regular file: left as it is, and named on standard error.
    NotAFile,
    // A regular file of more than the reader's limit: not read.
    TooLarge,
    Unreadable,
};

// Who names what a reading refuses (something other than a file, a file over its limit, one that
// cannot be read): the reading itself, or a caller that reports the path on its own with what it
// means there.
enum class Told
{
    Here,
    ByCaller,
};

// Hundreds of times what the largest of the small files the program keeps or reads beside it
// holds (a model file, a sensor header, a macro: a few KiB each). A file over it is none the
// program wrote or shipped, and reading it whole could take every byte of memory.
constexpr qint64 LargestOwnFile = 1 << 20;

// Reads the regular file at `path` whole into *bytes (emptied first), opened without blocking;
// a file of more than `limit` bytes, when `limit` is not negative, is not read. A resource of
// the program (":/...") is read as the toolkit reads it. Told::Here names what it refuses on
// standard error: the line says why and that it is left as it is, then `then` when given (what
// may still replace it when the user asks for that, what it costs).
Found read(const QString &path, QByteArray *bytes, qint64 limit = LargestOwnFile,
           Told told = Told::Here, const QString &then = QString());
// What read() would find at `path`, looked at and opened without reading it, and named as read()
// names it. Told::ByCaller names nothing, for a caller that only needs to know what stands there
// or says in its own words why it left the file as it is.
Found probe(const QString &path, qint64 limit = LargestOwnFile, Told told = Told::Here,
            const QString &then = QString());
// True when the program keeps what stands at `path` as it is rather than replace or remove it: a
// regular file over `limit` bytes or one it cannot read (what it could not read is never replaced
// behind the user's back), or something other than a file. Each is named once on standard error,
// as read() names it (with `then`), and *why (when given) says why in the words of that line.
// False for a file it can read and for nothing there.
bool keeps(const QString &path, qint64 limit = LargestOwnFile, const QString &then = QString(),
           QString *why = nullptr);
// A regular file is at `path`; something else there is named as read() names it.
bool isFile(const QString &path);
// What stands at `path` when it is no regular file, in the words read() names it with ("a folder",
// "a named pipe", ...), for a caller that names it itself; empty for a regular file or nothing.
QString kindAt(const QString &path);
// Removes the regular file at `path`. True when no file is there afterwards (also when there was
// none); something else there stays, named as read() names it: false.
bool remove(const QString &path);

} // namespace WholeFile
