#pragma once

#include <QString>

class TextTable;

// The notice of a page whose choice could not be stored in Macro.ini. The store leaves as it is a
// file it could not read (one far larger than a settings file, one without read permission,
// something other than a file), and then the notice names that file and says so (standard error
// has named it with its path); otherwise the write itself failed (a full disk, a read-only
// folder) and the page's own text says that. GUI thread.
struct NotStoredNotice
{
    const TextTable &texts; // the page's table
    int failed;             // its entry for a failed write
    int tooLarge;           // its entry for a file far too large, %1 the file
    int unreadable;         // its entry for what cannot be read, %1 the file

    // The notice's text in `language`, as found at the store's file now.
    QString text(int language) const;
};
