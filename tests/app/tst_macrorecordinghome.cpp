#include "platform/appinfo.h"
#include "tests/support/appprocess.h"
#include "tests/support/programwindows.h"
#include "tests/support/testmain.h"
#include "tests/support/traydesktop.h"
#include "tests/support/waitlimit.h"
#include "tests/support/windowpoints.h"

#include <QDir>
#include <QFile>

namespace {

using Window = TrayDesktop::Window;
using namespace WindowPoints;

QByteArray macroFile(const QString &home, const QString &name)
{
    QFile file(QDir(home).filePath(QStringLiteral("AppData/Local/") + ApplicationName +
                                   QStringLiteral("/usersetting/MacroPage/") + name +
                                   QStringLiteral(".ini")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

// A recording the user leaves by going back to the home page, with the real program under X11
// driven by the pointer and the keyboard: after a restart the macro holds what was recorded.
class TestMacroRecordingHome : public QObject
{
    Q_OBJECT

    TrayDesktop desktop;

    // Opens the one device from its tile and goes to the macro tab.
    bool openMacroTab(Window *main)
    {
        return desktop.waitForWindow(isMainWindow, main) && desktop.openDevicePage(*main) &&
               desktop.clickIn(*main, MacroTab);
    }

private slots:
    void initTestCase() { QVERIFY2(desktop.isUp(), qPrintable(desktop.failure())); }

    void recordGoHomeRestart()
    {
        AppProcess program;
        QVERIFY(desktop.start(program));
        Window main;
        QVERIFY(openMacroTab(&main));

        // New macro "qw": the name dialog, typed into, confirmed.
        QVERIFY(desktop.clickIn(main, NewMacro));
        Window dialog;
        QVERIFY(desktop.waitForWindow(isNotice, &dialog));
        QVERIFY(desktop.clickIn(dialog, NameField));
        QVERIFY(desktop.typeKeys({"q", "w"}));
        QVERIFY(desktop.clickIn(dialog, NameOk));
        QVERIFY(desktop.waitUntilNoWindow(isNotice));
        QTRY_COMPARE_EXPECTED(macroFile(program.home(), QStringLiteral("qw")), QByteArray());

        // Recording Q and W, then back to the home page without Stop or Save.
        QVERIFY(desktop.clickIn(main, RecordButton));
        QVERIFY(desktop.typeKeys({"q", "w"}));
        QVERIFY(desktop.clickIn(main, BackArrow));
        const QByteArray recorded = "0x14 1 0\n";
        QTRY_VERIFY_EXPECTED(macroFile(program.home(), QStringLiteral("qw")).contains(recorded));
        const QByteArray saved = macroFile(program.home(), QStringLiteral("qw"));
        QVERIFY2(saved.contains("0x1A 1 1\n"), saved.constData());
        QVERIFY(program.stop());

        // The next start, on the device page again: the macro is there as recorded.
        QVERIFY(desktop.start(program));
        QVERIFY(openMacroTab(&main));
        QCOMPARE(macroFile(program.home(), QStringLiteral("qw")), saved);
        QVERIFY(program.stop());
    }
};

ZR35_TEST_MAIN(TestMacroRecordingHome)
#include "tst_macrorecordinghome.moc"
