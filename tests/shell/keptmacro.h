#pragma once

#include "macro/model/macroevents.h"

#include <QByteArray>
#include <QString>

class DialogMain;
class Macro;

// The macro "Kept" of the tests that leave the device page or end the program with an edit: A and
// B clicked, 10 ms apart; the edit deletes A's press and release.
extern const QByteArray KeptMacro;
extern const QByteArray KeptEdit;
extern const MacroEvents KeptEditEvents;

QString keptMacroPath();
// The file's bytes, or "<missing>".
QByteArray keptMacroFile();
// Writes "Kept" as the macro folder's one file. Before the window is built: its macro page lists
// the folder once.
[[nodiscard]] bool writeKeptMacro();

Macro *macroPage(const DialogMain &window);
// On the device page: the macro tab, "Kept" chosen and A's press and release deleted, not saved.
[[nodiscard]] bool editKept(DialogMain &window);
// The window shown on the device page's macro tab with that edit; the library's log cleared.
[[nodiscard]] bool openWithAnEdit(DialogMain &window);
