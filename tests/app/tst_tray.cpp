#include "tests/support/appprocess.h"
#include "tests/support/programwindows.h"
#include "tests/support/testmain.h"
#include "tests/support/traydesktop.h"
#include "tests/support/windowpoints.h"

using Window = TrayDesktop::Window;

// The notification area as a user meets it: the real program under X11 with a real tray host,
// driven with the pointer. A right click on the icon pops up its menu; "Show window" and a left
// click bring the window back, "Exit" ends the program cleanly.
class TestTray : public QObject
{
    Q_OBJECT

    TrayDesktop desktop;

    static bool alive(AppProcess &program) { return !program.waitForExit(0); }

    // Minimises from the page shown and waits for the icon in the notification area.
    bool minimise(bool onDevicePage, Window *icon)
    {
        Window main;
        if (!desktop.waitForWindow(isMainWindow, &main))
            return false;
        const QPoint button =
            onDevicePage ? WindowPoints::DeviceMinimise : WindowPoints::HomeMinimise;
        return desktop.clickIn(main, button) && desktop.waitUntilNoWindow(isMainWindow) &&
               desktop.waitForWindow(isTrayIcon, icon);
    }

    // Right-clicks the icon and picks the first ("Show window") or the last ("Exit") entry of its
    // menu: the first quarter of its height is the first entry, the last quarter the last. Holds
    // once the entry did what it says.
    bool pickFromTheMenu(const Window &icon, bool first, AppProcess &program)
    {
        Window menu;
        if (!desktop.clickUntil(icon.geometry.center(), 3,
                                [&] { return desktop.findWindow(isTrayMenu, &menu); }))
            return false;
        const QRect r = menu.geometry;
        const int y = first ? r.top() + r.height() / 4 : r.bottom() - r.height() / 4;
        const auto entryTaken = [&] {
            return first ? desktop.findWindow(isMainWindow) : !alive(program);
        };
        return desktop.clickUntil(QPoint(r.center().x(), y), 1, entryTaken);
    }

    bool windowIsBack()
    {
        Window main;
        return desktop.waitForWindow(isMainWindow, &main) && desktop.waitUntilNoWindow(isTrayIcon);
    }

    // What went wrong when the window did not come back: the program's end, if it ended.
    static QByteArray why(AppProcess &program, int round)
    {
        QByteArray text = "round " + QByteArray::number(round);
        if (!alive(program))
            text += ": the program ended\n" + program.standardError().right(4000);
        return text;
    }

private slots:
    void initTestCase() { QVERIFY2(desktop.isUp(), qPrintable(desktop.failure())); }

    void theWindowComesBackAndTheProgramEndsCleanly_data()
    {
        QTest::addColumn<bool>("onDevicePage");
        QTest::newRow("home page") << false;
        QTest::newRow("device page") << true;
    }
    // "Show window" once ended the program at the first try: the menu ran a second time inside
    // the icon's click handler, and showing the window deleted the icon under that handler. Ten
    // times through the menu, once by a left click on the icon, then "Exit".
    void theWindowComesBackAndTheProgramEndsCleanly()
    {
        QFETCH(bool, onDevicePage);
        AppProcess program;
        QVERIFY(desktop.start(program));
        if (onDevicePage) {
            Window main;
            QVERIFY(desktop.waitForWindow(isMainWindow, &main));
            QVERIFY(desktop.openDevicePage(main));
        }
        Window icon;
        for (int round = 1; round <= 10; ++round) {
            QVERIFY2(minimise(onDevicePage, &icon), qPrintable(QString::number(round)));
            QVERIFY(pickFromTheMenu(icon, true, program));
            QVERIFY2(windowIsBack() && alive(program), why(program, round).constData());
        }

        QVERIFY(minimise(onDevicePage, &icon));
        QVERIFY(desktop.clickUntil(icon.geometry.center(), 1,
                                   [&] { return desktop.findWindow(isMainWindow); }));
        QVERIFY2(windowIsBack() && alive(program), why(program, 11).constData());

        QVERIFY(minimise(onDevicePage, &icon));
        QVERIFY(pickFromTheMenu(icon, false, program));
        QVERIFY(program.waitForExit());
        QVERIFY2(!program.crashed() && program.exitCode() == 0,
                 program.standardError().right(4000).constData());
    }
};

ZR35_TEST_MAIN(TestTray)
#include "tst_tray.moc"
