#include "core/devicecache.h"
#include "core/record/recordcodes.h"
#include "macro/macrosync.h"
#include "macro/model/macroevents.h"
#include "macro/model/macrofile.h"
#include "macro/model/macroname.h"
#include "platform/appdir.h"
#include "platform/devicelib/deviceset.h"
#include "platform/registry.h"
#include "shell/dialogmain.h"
#include "tests/shell/homebench.h"
#include "tests/shell/languagenotstored.h"
#include "tests/support/helperchecks.h"
#include "tests/support/keptfiles.h"
#include "tests/support/oversizedfile.h"
#include "tests/support/standarderror.h"
#include "tests/support/testmain.h"
#include "tests/support/unreadablefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

namespace {

// Before any thread of the program starts: a file without read permission is unreadable to this
// program as to a user's, also under root.
const bool PermissionsBind = PermissionsBindThisProcess();

// A file at `path` that the program would read, without read permission.
[[nodiscard]] bool makeUnreadableFile(const QString &path)
{
    QFile::remove(path);
    QFile file(path);
    ZR35_VERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    ZR35_VERIFY(file.open(QIODevice::WriteOnly));
    // Any bytes: a firmware image needs more than its header to be opened at all.
    ZR35_VERIFY(file.write(QByteArray(4096, 'k')) == 4096);
    file.close();
    return makeUnreadable(path);
}

} // namespace

// Files the program reads, each without read permission where it looks for it: none is read, the
// program goes on as without it, standard error names each once with its path, and each stays as
// it was whatever the program does that would write it.
class TestUnreadableFiles : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY2(PermissionsBind, "this program could not be bound to file permissions");
        shortenFixedDelays();
    }
    void init() { MacroSync::Reload(); }

    void namedOnceAndLeftAsItIs_data()
    {
        QTest::addColumn<QString>("file"); // in its place
        QTest::addColumn<Place>("place");
        QTest::addColumn<Reached>("reached");
        QTest::addColumn<QString>("replacedBy"); // what the line says may still replace it
        const QString user = UserDir::path() + QLatin1Char('/');
        QTest::newRow("Macro.ini")
            << user + "Macro.ini" << Place::UserFolder << Reached::DevicePage << QString();
        QTest::newRow("registry") << Registry::filePath() << Place::UserFolder
                                  << Reached::DevicePage << QString();
        QTest::newRow("waiting macros")
            << user + "MacroWaiting.txt" << Place::UserFolder << Reached::DevicePage << QString();
        QTest::newRow("import mark") << user + "MacroImport/" + mouseCacheName()
                                     << Place::UserFolder << Reached::DevicePage << QString();
        QTest::newRow("device cache") << DeviceCachePath(mouseCacheName()) << Place::UserFolder
                                      << Reached::DevicePage << QString();
        QTest::newRow("DPI levels") << user + "usersetting/SensorPage/Level.ini"
                                    << Place::UserFolder << Reached::DevicePage << QString();
        QTest::newRow("sensor header")
            << "driver_sensor.h" << Place::AppFolder << Reached::DevicePage << QString();
        QTest::newRow("firmware image")
            << "bin/Unreadable.bin" << Place::AppFolder << Reached::DevicePage << QString();
        QTest::newRow("macro file") << *MacroFilePath(QStringLiteral("Bound")) << Place::UserFolder
                                    << Reached::MacroFile << MacroReplacedBy;
    }
    void namedOnceAndLeftAsItIs()
    {
        QFETCH(QString, file);
        QFETCH(Place, place);
        QFETCH(Reached, reached);
        QFETCH(QString, replacedBy);
        HomeBench bench(OneReceiverSet);
        QVERIFY(bench.ok());
        const QString path =
            place == Place::AppFolder ? QDir(bench.appFolder()).filePath(file) : file;
        const auto cleanup = qScopeGuard([&path] { QFile::remove(path); });
        QVERIFY(makeUnreadableFile(path));
        const QString before = fileIdentity(path);

        // Empty once the program came to the file as it should.
        QString notReached;
        const QByteArray errors = standardError([&] {
            switch (reached) {
            case Reached::MacroFile: {
                MacroFileContent content;
                if (ReadMacroFile(path, &content))
                    notReached = QStringLiteral("it was read as a macro file");
                break;
            }
            case Reached::DevicePage: {
                DialogMain window;
                if (!openDevicePageSettled(window))
                    notReached = QStringLiteral("the device page did not open");
                break;
            }
            default:
                notReached = QStringLiteral("no row of this test comes to a file that way");
                break;
            }
        });
        QVERIFY2(notReached.isEmpty(), qPrintable(notReached));
        QCOMPARE(fileIdentity(path), before);
        const QStringList named = linesNaming(errors, path);
        QVERIFY2(named.size() == 1,
                 qPrintable(QStringLiteral("%1 lines of standard error name it, expected 1:\n%2")
                                .arg(named.size())
                                .arg(QString::fromLocal8Bit(errors))));
        QVERIFY2(named.first().contains(QStringLiteral("cannot be read")),
                 qPrintable(named.first()));
        QVERIFY2(named.first().contains(QStringLiteral("left as it is")),
                 qPrintable(named.first()));
        QVERIFY2(named.first().contains(replacedBy), qPrintable(named.first()));
    }

    // The list of what waits for the mice, unreadable: what it holds for other mice is kept as it
    // is through the changes of this run, which the run holds on its own, and each change says
    // that it may not be kept after a restart. (The row above sees the file named.)
    void waitingMacrosAreKept()
    {
        const QString path = UserDir::filePath(QStringLiteral("MacroWaiting.txt"));
        const auto cleanup = qScopeGuard([&path] { QFile::remove(path); });
        QVERIFY(makeUnreadableFile(path));
        const QString before = fileIdentity(path);
        MacroSync::Reload();
        // The open mouse binds the macro to its first button.
        FlashDataMap record{};
        record.ButtonFunctions[0] = {FunctionCategory::Macro, 0, 1};
        record.Macros[0] = BuildMacroRecord(QStringLiteral("A"), {MacroEvent::Key(0x04, 1, true)});
        const MacroSync::OpenMouse mouse{mouseCacheName(), record};

        bool kept = true;
        standardError([&] { kept = MacroSync::Changed(QStringLiteral("A"), mouse); });
        QVERIFY2(!kept, "the change was reported kept for the next start");
        QVERIFY(MacroSync::IsChanged(QStringLiteral("A"), mouseCacheName()));
        QCOMPARE(fileIdentity(path), before);
    }

    // A language chosen while Macro.ini cannot be read is not stored, and the notice names the
    // file and why, rather than a full disk or a read-only folder.
    void notStoredNamesTheFile()
    {
        HomeBench bench(OneReceiverSet);
        QVERIFY(bench.ok());
        const QString path = UserDir::filePath(QStringLiteral("Macro.ini"));
        const auto cleanup = qScopeGuard([&path] { QFile::remove(path); });
        QVERIFY(makeUnreadableFile(path));
        const QString before = fileIdentity(path);
        QString shown;
        bool chosen = false;
        standardError([&] {
            DialogMain window;
            window.show();
            chosen = chooseALanguageNotStored(window, &shown);
        });
        QVERIFY(chosen);
        QVERIFY2(shown.contains(QStringLiteral("Macro.ini")), qPrintable(shown));
        QVERIFY2(shown.contains(QStringLiteral("cannot be read")), qPrintable(shown));
        QVERIFY2(!shown.contains(QStringLiteral("full")), qPrintable(shown));
        QCOMPARE(fileIdentity(path), before);
    }

    // A device set named by the variable that cannot be read says so, and the built-in set is used.
    void deviceSetSaysItCannotBeRead()
    {
        const QString path = UserDir::filePath(QStringLiteral("devices.ini"));
        const auto cleanup = qScopeGuard([&path] { QFile::remove(path); });
        QVERIFY(makeUnreadableFile(path));
        DeviceSet set;
        QString error;
        QVERIFY(!DeviceSetFile::read(path, &set, &error));
        QCOMPARE(error, QStringLiteral("cannot be read"));
    }
};

ZR35_TEST_MAIN(TestUnreadableFiles)
#include "tst_unreadablefiles.moc"
