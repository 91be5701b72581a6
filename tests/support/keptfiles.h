#pragma once

#include "core/devicecache.h"

#include <QMetaType>
#include <QString>

// What the tests of the files the program leaves as they are (something other than a file, a file
// far too large, one it cannot read) share: how a test brings the program to the file it put in
// place and where it puts it, the name the benches' one mouse is known by, and what the line naming
// a macro file says.

// How the program comes to the file, as a user brings it there or through the file's one reader.
enum class Reached
{
    HomePage,       // the program starts and lists the mice on its home page
    DevicePage,     // the device page of the one mouse is opened, and left as the program ends
    LanguageChoice, // a language is chosen on the home page, and cannot be stored
    MacroChoice,    // the macro is picked for a button, then chosen on the macro tab
    MacroFile,      // the macro files' one reader
    AutostartEntry, // the start-up entry is looked for and removed
};
Q_DECLARE_METATYPE(Reached)

// Where a test puts the file: at its path in the user's folders, or at a path in the program's
// folder beside the executable (the bench's own app folder, whose shared entries are links to the
// build's: the link goes, so that the build's file stays as it is).
enum class Place
{
    UserFolder,
    AppFolder,
};
Q_DECLARE_METATYPE(Place)

// The device cache name of the benches' one mouse (customer 12, model 10): the name the program
// keeps its files under (its cache, its import mark).
inline QString mouseCacheName()
{
    return DeviceCacheFileName(12, 10);
}

// What the line that names a macro file left as it is says may still replace it.
inline const QString MacroReplacedBy =
    QStringLiteral("saving this macro or importing settings that hold it replaces it");
