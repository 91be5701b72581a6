#include "platform/appinfo.h"
#include "tests/support/appprocess.h"
#include "tests/support/programwindows.h"
#include "tests/support/readonlyfolder.h"
#include "tests/support/screenpicture.h"
#include "tests/support/testmain.h"
#include "tests/support/traydesktop.h"
#include "tests/support/waitlimit.h"
#include "tests/support/windowpoints.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

namespace {

using Window = TrayDesktop::Window;
using namespace WindowPoints;

QByteArray builtInSet()
{
    QFile file(
        QStringLiteral(ZR35_TEST_SOURCE_DIR "/../../platform/devicelib/builtin-devices.ini"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Saved as editors save: a new file renamed over the old one.
bool save(const QString &path, const QByteArray &text)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit();
}

QByteArray storedFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

// The simulated devices changed while the real program runs, by editing their device set file as
// a user would: the program follows them as it follows real hardware. On an X server of its own,
// driven with the pointer; what the window shows is read from the server's screen.
class TestDeviceSetEdits : public QObject
{
    Q_OBJECT

    TrayDesktop desktop;
    QTemporaryDir folder;

    bool start(AppProcess &program, const QString &deviceSet)
    {
        program.setEnv(QStringLiteral("ZR35_DEVICES"), deviceSet);
        return desktop.start(program);
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(desktop.isUp(), qPrintable(desktop.failure()));
        QVERIFY(folder.isValid());
    }

    // The mouse and its receiver taken out of the file while the device page is open, put back
    // asleep, then woken.
    void unpluggedAsleepAndWoken()
    {
        const QString set = folder.filePath(QStringLiteral("devices.ini"));
        QVERIFY(save(set, builtInSet()));
        AppProcess program;
        QVERIFY(start(program, set));
        Window main;
        QVERIFY(desktop.waitForWindow(isMainWindow, &main));
        const QImage homeTitle = desktop.settled(main, TitleBand);

        const QImage onlineTile = desktop.settled(main, TileArea);
        QVERIFY(desktop.openDevicePage(main));
        const QImage deviceTitle = desktop.settled(main, TitleBand);
        QVERIFY(deviceTitle != homeTitle);
        ZR35_SAVE_PICTURE(desktop.settled(main, main.geometry.translated(-main.geometry.topLeft())),
                          "devicesetedits-1-device-page");

        // Taken out: back to the home page, whose tile is gone.
        QVERIFY(save(set, "; The mouse and its receiver are unplugged.\n"));

        QVERIFY(QTest::qWaitFor([&] { return desktop.shown(main, TitleBand) == homeTitle; },
                                WaitLimit::ExpectedMs));
        QVERIFY(QTest::qWaitFor([&] { return desktop.shown(main, TileArea) != onlineTile; },
                                WaitLimit::ExpectedMs));
        const QImage noTile = desktop.settled(main, TileArea);
        QCOMPARE(desktop.settled(main, TitleBand), homeTitle);
        ZR35_SAVE_PICTURE(desktop.settled(main, main.geometry.translated(-main.geometry.topLeft())),
                          "devicesetedits-2-unplugged");

        // Put back asleep: its tile is back, offline.
        QVERIFY(save(set, builtInSet().replace("Online=true", "Online=false")));
        QVERIFY(QTest::qWaitFor([&] { return desktop.shown(main, TileArea) != noTile; },
                                WaitLimit::ExpectedMs));
        const QImage offlineTile = desktop.settled(main, TileArea);
        QVERIFY(offlineTile != onlineTile);
        ZR35_SAVE_PICTURE(desktop.settled(main, main.geometry.translated(-main.geometry.topLeft())),
                          "devicesetedits-3-asleep");

        // Opened asleep: the pages show what the mouse held, and a setting it cannot take brings
        // the offline notice, which stays until the mouse wakes and then closes itself.
        QVERIFY(desktop.clickIn(main, AsideOfTile));
        QVERIFY(desktop.clickIn(main, OneTile));
        QVERIFY(QTest::qWaitFor([&] { return desktop.shown(main, TitleBand) == deviceTitle; },
                                WaitLimit::ExpectedMs));
        QVERIFY(desktop.clickIn(main, SensorTab));
        QVERIFY(desktop.clickIn(main, Rate250));
        Window notice;
        QVERIFY(desktop.waitForWindow(isNotice, &notice));
        ZR35_SAVE_PICTURE(
            desktop.settled(notice, notice.geometry.translated(-notice.geometry.topLeft())),
            "devicesetedits-4-offline-notice");
        QVERIFY(desktop.waitForWindow(isNotice, &notice, 0));
        QVERIFY(save(set, builtInSet()));
        QVERIFY2(desktop.waitUntilNoWindow(isNotice),
                 program.standardError().right(4000).constData());
        QVERIFY(QTest::qWaitFor([&] { return desktop.shown(main, TitleBand) == deviceTitle; },
                                WaitLimit::ExpectedMs));
        QVERIFY(program.stop());
    }

    // A state folder the program's user cannot write: the mouse does not take a setting, the
    // program says so with its offline notice, and nothing of it is kept.
    void aReadOnlyStateFolderTakesNoSetting()
    {
        const QString set = folder.filePath(QStringLiteral("builtin.ini"));
        QVERIFY(save(set, builtInSet()));
        AppProcess program;
        QVERIFY(start(program, set));
        Window main;
        QVERIFY(desktop.waitForWindow(isMainWindow, &main));
        QVERIFY(desktop.openDevicePage(main));
        QVERIFY(desktop.clickIn(main, SensorTab));
        ZR35_SAVE_PICTURE(desktop.settled(main, main.geometry.translated(-main.geometry.topLeft())),
                          "devicesetedits-5-sensor-page");

        const QString state = program.home() + QStringLiteral("/.local/state/") +
                              QLatin1String(ApplicationName) + QStringLiteral("/simulation");
        const QString mouseFile = state + QStringLiteral("/mouse-Mouse1.ini");
        const QByteArray kept = storedFile(mouseFile);
        QVERIFY(kept.startsWith("[Mouse]"));
        ReadOnlyFolder readOnly(state);
        QVERIFY2(readOnly.failure().isEmpty(), qPrintable(readOnly.failure()));

        QVERIFY(desktop.clickIn(main, Rate250));
        Window notice;
        QVERIFY2(desktop.waitForWindow(isNotice, &notice),
                 program.standardError().right(4000).constData());
        ZR35_SAVE_PICTURE(
            desktop.settled(notice, notice.geometry.translated(-notice.geometry.topLeft())),
            "devicesetedits-6-not-taken");
        QCOMPARE(storedFile(mouseFile), kept);
        const QByteArray told = program.standardError();
        QCOMPARE(told.count(QDir::toNativeSeparators(mouseFile).toLocal8Bit()), 1);
        QVERIFY(program.stop());
        QCOMPARE(storedFile(mouseFile), kept);
    }
};

ZR35_TEST_MAIN(TestDeviceSetEdits)
#include "tst_devicesetedits.moc"
