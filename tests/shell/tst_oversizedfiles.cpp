#include "core/configini.h"
#include "core/devicecache.h"
#include "core/record/firmwareheader.h"
#include "macro/macro.h"
#include "macro/macroimportmark.h"
#include "macro/macrosync.h"
#include "macro/model/macroname.h"
#include "macro/model/macrowaitingfile.h"
#include "platform/appdir.h"
#include "platform/devicelib/simulationcontrol.h"
#include "platform/registry.h"
#include "platform/wholefile.h"
#include "shell/dialog.h"
#include "shell/dialogchange.h"
#include "shell/dialogmain.h"
#include "tests/shell/homebench.h"
#include "tests/shell/languagenotstored.h"
#include "tests/support/child.h"
#include "tests/support/helperchecks.h"
#include "tests/support/keptfiles.h"
#include "tests/support/modaldriver.h"
#include "tests/support/oversizedfile.h"
#include "tests/support/standarderror.h"
#include "tests/support/testmain.h"
#include "tests/support/waitlimit.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>

#include <memory>

namespace {

// A file the program reads, in its place.
enum class Reader
{
    Settings,      // Macro.ini
    Registry,      // registry.ini
    LevelCount,    // usersetting/SensorPage/Level.ini
    Models,        // the program folder's Config.ini
    SensorHeader,  // driver_sensor.h beside the program
    Macro,         // a macro file
    DeviceCache,   // the mouse's device cache, saved as its page is left
    WaitingMacros, // MacroWaiting.txt
    ImportMark,    // the mark of an import the mouse may still owe its macro files
    FirmwareImage, // an image beside the program
};

// The head of each file: a writer that replaced the file would lose it.
const QByteArray Head = "[Kept]\nkept=1\n";
// Far over what the readers take, and small enough that reading it all would neither crash nor
// take long: the fault shows as a wrong result, not as a test that dies.
constexpr qint64 OversizedBytes = WholeFile::LargestOwnFile + 1;

QString macroNamed(const QString &name)
{
    return QDir(MacroFolder()).filePath(name + QStringLiteral(".ini"));
}

// Where `reader` finds its file with the bench's app folder in place. The program folder's files
// are links to the build's: the link goes, so that the build's file stays as it is.
QString placeOf(Reader reader, HomeBench &bench)
{
    const QString app = bench.appFolder();
    switch (reader) {
    case Reader::Settings:
        return UserDir::filePath(QStringLiteral("Macro.ini"));
    case Reader::Registry:
        return Registry::filePath();
    case Reader::LevelCount:
        return UserDir::filePath(QStringLiteral("usersetting/SensorPage/Level.ini"));
    case Reader::Models:
        QFile::remove(app + QStringLiteral("/usersetting"));
        return app + QStringLiteral("/usersetting/Config.ini");
    case Reader::SensorHeader:
        QFile::remove(app + QStringLiteral("/driver_sensor.h"));
        return app + QStringLiteral("/driver_sensor.h");
    case Reader::Macro:
        return macroNamed(QStringLiteral("Huge"));
    case Reader::DeviceCache:
        return DeviceCachePath(mouseCacheName());
    case Reader::WaitingMacros:
        return UserDir::filePath(QStringLiteral("MacroWaiting.txt"));
    case Reader::ImportMark:
        return UserDir::filePath(QStringLiteral("MacroImport/") + mouseCacheName());
    case Reader::FirmwareImage:
        return app + QStringLiteral("/bin/Huge.bin");
    }
    return QString();
}

// On the device page, the user picks the macro of `name` for the fifth row's button, then
// chooses it on the macro tab. Nothing reaches the mouse, and the row keeps its function.
[[nodiscard]] bool pickTheMacro(DialogMain &window, const QString &name)
{
    Dialog *page = openDevicePageSettled(window);
    ZR35_VERIFY(page);
    auto *buttons = child<QWidget>(page, QStringLiteral("Buttoninterface"));
    auto *row = child<QAbstractButton>(buttons, QStringLiteral("TopMusic"));
    const QString label = row->text();
    row->click();
    child<QAbstractButton>(buttons, QStringLiteral("DPI_10"))->click();
    auto *panel = child<QWidget>(buttons, QStringLiteral("MacroButtonPanel"));
    QToolButton *macro = nullptr;
    for (QToolButton *offered :
         panel->findChildren<QToolButton *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (offered->isEnabled() && offered->text() == name)
            macro = offered;
    }
    ZR35_VERIFY2(macro, "the chooser does not offer the macro");
    SimulationControl::clearLog();
    // Refused with a notice that says why.
    ModalDriver notice(ModalDriver::named(QStringLiteral("UpDateWarning")),
                       QStringLiteral("NewHong"), WaitLimit::ExpectedMs);
    macro->click();
    ZR35_VERIFY2(notice.fired(), qPrintable(notice.failure()));
    ZR35_VERIFY2(SimulationControl::calls(QStringLiteral("ProtocolDataUpdate")).isEmpty(),
                 "the macro was sent to the mouse");
    ZR35_COMPARE(row->text(), label);

    child<QAbstractButton>(page, QStringLiteral("MacroButton"))->click();
    auto *list =
        child<QListWidget>(child<Macro>(page, QString()), QStringLiteral("listWidgetHong"));
    const QList<QListWidgetItem *> found = list->findItems(name, Qt::MatchExactly);
    ZR35_COMPARE(found.size(), 1);
    list->setCurrentItem(found.first());
    ZR35_COMPARE(child<QListWidget>(page, QStringLiteral("listWidgetKey"))->count(), 0);
    return true;
}

} // namespace

Q_DECLARE_METATYPE(Reader)

// Files far larger than anything the program keeps or reads there, in place of each file it
// reads: none is read (a file of gigabytes ended the program at every start), each is named once
// on standard error however often it is read, and each stays as it was, whatever the user does
// that would write it.
class TestOversizedFiles : public QObject
{
    Q_OBJECT

    QString m_placed;

private slots:
    void initTestCase() { shortenFixedDelays(); }
    // As at a start: what waits for the mice is read from its file again.
    void init() { MacroSync::Reload(); }

    void cleanup()
    {
        if (!m_placed.isEmpty())
            QFile::remove(m_placed);
        m_placed.clear();
        // The models of the build's Config.ini again for the next test.
        ConfigIni::resetForTests(QString());
    }

    void nothingIsReadAndTheFileStays_data()
    {
        QTest::addColumn<Reader>("reader");
        QTest::addColumn<Reached>("reached");
        QTest::addColumn<qint64>("limit"); // of its reader
        const qint64 own = WholeFile::LargestOwnFile;
        QTest::newRow("Macro.ini") << Reader::Settings << Reached::LanguageChoice << own;
        QTest::newRow("registry.ini") << Reader::Registry << Reached::HomePage << own;
        QTest::newRow("Level.ini") << Reader::LevelCount << Reached::HomePage << own;
        QTest::newRow("Config.ini") << Reader::Models << Reached::HomePage << own;
        QTest::newRow("driver_sensor.h") << Reader::SensorHeader << Reached::HomePage << own;
        QTest::newRow("macro file") << Reader::Macro << Reached::MacroChoice << own;
        QTest::newRow("device cache") << Reader::DeviceCache << Reached::DevicePage << own;
        QTest::newRow("waiting macros")
            << Reader::WaitingMacros << Reached::DevicePage << MacroWaitingFile::LargestFile;
        QTest::newRow("import mark")
            << Reader::ImportMark << Reached::DevicePage << MacroImportMark::LargestFile;
        QTest::newRow("firmware image")
            << Reader::FirmwareImage << Reached::DevicePage << qint64(FirmwareHeader::MaxImageSize);
    }
    void nothingIsReadAndTheFileStays()
    {
        QFETCH(Reader, reader);
        QFETCH(Reached, reached);
        QFETCH(qint64, limit);
        HomeBench bench(OneReceiverSet);
        QVERIFY(bench.ok());
        m_placed = placeOf(reader, bench);
        QVERIFY(makeOversizedFile(m_placed, limit + 1, Head));
        const QString before = sizeAndHead(m_placed);

        std::unique_ptr<DialogMain> window;
        bool used = false;
        QString notice; // the one the user saw
        const QByteArray told = standardError([&] {
            ConfigIni::resetForTests(QString());
            window = std::make_unique<DialogMain>();
            window->show();
            switch (reached) {
            case Reached::LanguageChoice:
                used = chooseALanguageNotStored(*window, &notice);
                break;
            case Reached::MacroChoice:
                used = pickTheMacro(*window, QStringLiteral("Huge"));
                break;
            case Reached::DevicePage:
                // The page saves the mouse's record in its cache as it goes.
                used = openDevicePageSettled(*window);
                window.reset();
                break;
            case Reached::HomePage:
                used = waitForTiles(window->homePage(), reader == Reader::Models ? 0 : 1);
                notice = child<QLabel>(window->homePage(), QStringLiteral("label_2"))->text();
                break;
            default:
                qWarning("no row of this test comes to a file that way");
                break;
            }
        });
        QVERIFY2(used, "the program did not come to the file the way the row says");
        // A notice names what the program found, not a cause it did not find.
        if (reader == Reader::Settings) {
            QVERIFY2(notice.contains(QStringLiteral("Macro.ini")), qPrintable(notice));
            QVERIFY2(notice.contains(QStringLiteral("far larger than a settings file")),
                     qPrintable(notice));
        } else if (reader == Reader::Models) {
            QVERIFY2(notice.contains(QStringLiteral("far larger than a model file")),
                     qPrintable(notice));
            QVERIFY2(!notice.contains(QStringLiteral("missing")), qPrintable(notice));
        }
        const QStringList naming = linesNaming(told, m_placed);
        QVERIFY2(naming.size() == 1, qPrintable(QStringLiteral("%1 lines name it, expected 1:\n%2")
                                                    .arg(naming.size())
                                                    .arg(QString::fromLocal8Bit(told))));
        QVERIFY2(naming.first().contains(QStringLiteral("larger than %1 bytes").arg(limit)),
                 qPrintable(naming.first()));
        // In the words every reader names such a file with (the models' reader adds what that
        // costs).
        QVERIFY2(naming.first().contains(QStringLiteral("far more than")) &&
                     naming.first().contains(QStringLiteral("not read")),
                 qPrintable(naming.first()));
        // The one write the user may still ask for, and the line says so.
        if (reader == Reader::Macro)
            QVERIFY2(naming.first().contains(MacroReplacedBy), qPrintable(naming.first()));
        QCOMPARE(sizeAndHead(m_placed), before);
    }

    // What the line says of a macro file far too large holds: the user's save of the macro on the
    // macro tab replaces it with what the tab shows.
    void savingTheMacroReplacesIt()
    {
        HomeBench bench(OneReceiverSet);
        QVERIFY(bench.ok());
        m_placed = placeOf(Reader::Macro, bench);
        QVERIFY(makeOversizedFile(m_placed, OversizedBytes, Head));
        DialogMain window;
        Dialog *page = nullptr;
        standardError([&] { page = openDevicePageSettled(window); });
        QVERIFY(page);
        child<QAbstractButton>(page, QStringLiteral("MacroButton"))->click();
        auto *macros = child<Macro>(page, QString());
        auto *list = child<QListWidget>(macros, QStringLiteral("listWidgetHong"));
        const QList<QListWidgetItem *> found =
            list->findItems(QStringLiteral("Huge"), Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        // The file is named as the macro is chosen (the row above sees that).
        standardError([&] { list->setCurrentItem(found.first()); });
        child<QSpinBox>(macros, QStringLiteral("NumberEdit"))->setValue(7);
        child<QAbstractButton>(macros, QStringLiteral("Save"))->click();
        QFile saved(m_placed);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.size(), qint64(2));
        QCOMPARE(saved.readAll(), QByteArray("7\n"));
    }
};

ZR35_TEST_MAIN(TestOversizedFiles)
#include "tst_oversizedfiles.moc"
