/*
 * Works out where the started program keeps its files and drives it, as a user would, to a new
 * macro whose recording is not saved. The three path helpers nest: macroFile extends macroFolder,
 * which extends userFolder, and all start from program.home(). They therefore name the program's
 * real files only when the program runs with that home. startWithAnUnsavedEdit uses macroFile and
 * fileBytes to check the macro's empty file before it records.
 */
#include "tests/app/unsavedmacroedit.h"

#include "platform/appinfo.h"
#include "tests/support/appprocess.h"
#include "tests/support/helperchecks.h"
#include "tests/support/programwindows.h"
#include "tests/support/traydesktop.h"
#include "tests/support/waitlimit.h"
#include "tests/support/windowpoints.h"

#include <QDir>
#include <QFile>

namespace UnsavedMacroEdit {

using Window = TrayDesktop::Window;
using namespace WindowPoints;

QString userFolder(const AppProcess &program)
{
    return QDir(program.home()).filePath(QStringLiteral("AppData/Local/") + ApplicationName);
}

QString macroFolder(const AppProcess &program)
{
    return userFolder(program) + QStringLiteral("/usersetting/MacroPage");
}

QString macroFile(const AppProcess &program)
{
    return macroFolder(program) + QStringLiteral("/qw.ini");
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    // An unreadable or absent file gives "<missing>" rather than an empty array, so that a file
    // not made yet is told apart from one made empty, which the compare in startWithAnUnsavedEdit
    // depends on.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

bool startWithAnUnsavedEdit(const TrayDesktop &desktop, AppProcess &program)
{
    ZR35_VERIFY(desktop.start(program));
    Window main;
    ZR35_VERIFY(desktop.waitForWindow(isMainWindow, &main));
    ZR35_VERIFY(desktop.openDevicePage(main));
    ZR35_VERIFY(desktop.clickIn(main, MacroTab));

    // New macro "qw", then Q and W recorded and the recording stopped, not saved.
    ZR35_VERIFY(desktop.clickIn(main, NewMacro));
    Window dialog;
    ZR35_VERIFY(desktop.waitForWindow(isNotice, &dialog));
    ZR35_VERIFY(desktop.clickIn(dialog, NameField));
    ZR35_VERIFY(desktop.typeKeys({"q", "w"}));
    ZR35_VERIFY(desktop.clickIn(dialog, NameOk));
    ZR35_VERIFY(desktop.waitUntilNoWindow(isNotice));
    const QString file = macroFile(program);
    // The wait's own result is dropped: if the empty file never comes, the compare below fails and
    // reports the bytes actually found, "<missing>" or content, instead of a bare timeout.
    static_cast<void>(
        QTest::qWaitFor([&] { return fileBytes(file).isEmpty(); }, WaitLimit::ExpectedMs));
    ZR35_COMPARE(fileBytes(file), QByteArray());
    ZR35_VERIFY(desktop.clickIn(main, RecordButton));
    ZR35_VERIFY(desktop.typeKeys({"q", "w"}));
    // Stop takes Start's place: a pixel off, as the pointer's move waits for it to move.
    ZR35_VERIFY(desktop.clickIn(main, RecordButton + QPoint(1, 1)));
    return true;
}

} // namespace UnsavedMacroEdit
