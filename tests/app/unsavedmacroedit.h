#pragma once

#include <QByteArray>
#include <QString>

class AppProcess;
class TrayDesktop;

// The real program, asked to end by a signal as a service manager, a logout that ends the session
// by signal or Ctrl+C in its terminal asks it, while the macro page shows an edit not saved yet.
// On an X server of its own, driven with the pointer and the keyboard.
namespace UnsavedMacroEdit {

// The user's folder of the program started as `program`, and its macro folder.
QString userFolder(const AppProcess &program);
QString macroFolder(const AppProcess &program);
// The file of the macro the edit is in.
QString macroFile(const AppProcess &program);

// What the file holds; "<missing>" when it cannot be read.
QByteArray fileBytes(const QString &path);

// Starts the program on `desktop` and, as a user would, opens the device page and makes a new
// macro "qw" on the macro tab, then records Q and W and stops the recording without saving. False,
// with the failure told, when it does not get there.
[[nodiscard]] bool startWithAnUnsavedEdit(const TrayDesktop &desktop, AppProcess &program);

} // namespace UnsavedMacroEdit
