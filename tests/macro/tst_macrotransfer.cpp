/*
 * Tests exporting a macro from the Macro page to a file and importing it back, along with the
 * files and writes that the page refuses. init resets the recording flag and the language, empties
 * the macro folder and deletes any earlier export before each test. FileAnswer takes the place of
 * the file dialogs, so the page's ExPortMacro and InPortMacro slots, invoked by name, receive a
 * fixed path and leave a record of what they asked. Refusals are checked through the modal notice
 * named "SameMacro": a ModalAction or ModalDriver reads its label and closes it with its "NewHong"
 * button, and the label is compared with a fixture text.
 */
#include "core/devicestate.h"
#include "core/languageloader.h"
#include "core/languagetables.h"
#include "core/postmsg.h"
#include "macro/eventitem.h"
#include "macro/macro.h"
#include "macro/model/macroexportfile.h"
#include "macro/model/macroname.h"
#include "platform/desktop/filedialogs.h"
#include "tests/macro/macrobench.h"
#include "tests/macro/macrobuildercases.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/modaldriver.h"
#include "tests/support/namedpipe.h"
#include "tests/support/screens.h"
#include "tests/support/testmain.h"
#include "tests/support/waitlimit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QSignalSpy>
#include <QToolButton>

namespace {

void setLanguage(int language)
{
    // The state is assigned before the signal is emitted, so anything that reads CurrentLanguage
    // while handling SigAllLanguage already sees the new value.
    DeviceState::instance()->CurrentLanguage = language;
    emit PostMsg::GetInstance()->SigAllLanguage(language);
}

QString exportPath()
{
    // init deletes this file before each test, so an import never picks up an export left behind
    // by an earlier test.
    return QDir::home().filePath(QStringLiteral("exported.ini"));
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file gives an empty array, so a failed export shows up as a failed
    // startsWith check rather than as an error.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The file dialogs answer `path`; the requests they were asked are kept.
struct FileAnswer
{
    // Every request the page made, in order, so tests can count the dialogs and check each
    // caption, folder and filter.
    QList<FileDialogs::Request> asked;
    explicit FileAnswer(const QString &path)
    {
        // The lambda captures this, so the handler appends to this object for as long as it is
        // installed. cancelledDialogs passes an empty path as the answer.
        FileDialogs::setHandler([this, path](const FileDialogs::Request &request) {
            asked << request;
            return path;
        });
    }
    // Restores an empty handler, so no later dialog calls into the destroyed object.
    ~FileAnswer() { FileDialogs::setHandler({}); }
};

} // namespace

// One macro exported from the page and imported into it: the round trip, and the files the import
// refuses.
class TestMacroTransfer : public QObject
{
    Q_OBJECT
private slots:
    // Loads the fixture texts once. The tests that reload the shipped language files call it again
    // at their end to bring the fixtures back.
    void initTestCase() { FillMacroTexts(); }
    void init()
    {
        DeviceState::instance()->MacroRecording = 0;
        setLanguage(0);
        // Each test starts with no macros, so macroNames and macroFiles list only what the test
        // itself wrote or imported.
        clearMacroFolder();
        QFile::remove(exportPath());
    }

    void roundTrip()
    {
        // Greeting holds one press, a 10ms delay and one release.
        QVERIFY(writeMacro(QStringLiteral("Greeting.ini"), "3\n0x04 1 0\n10ms\n0x04 1 1\n"));
        {
            Macro page;
            page.show();
            QVERIFY(clickMacro(page, QStringLiteral("Greeting")));
            // Unsaved choices go with the export.
            child<QCheckBox>(&page, "ReUntil")->click();
            // Neither this choice nor the checkbox above is written to Greeting.ini, yet the
            // imported macro has a different first line and an extra press and release of item 4,
            // each with a 10ms delay.
            emit child<QComboBox>(&page, "ChooseEvent")->activated(4);
            FileAnswer answer(exportPath());
            // The slot runs synchronously: FileAnswer answers its save dialog, so the file exists
            // when the call returns.
            QMetaObject::invokeMethod(&page, "ExPortMacro");
            QCOMPARE(answer.asked.size(), 1);
            QCOMPARE(answer.asked.at(0).kind, FileDialogs::Request::Kind::Save);
            QCOMPARE(answer.asked.at(0).parent, &page);
            QCOMPARE(answer.asked.at(0).caption, QStringLiteral("FileSave"));
            // The dialog offers the macro's own name in the home folder.
            QCOMPARE(answer.asked.at(0).dir, QDir::home().filePath(QStringLiteral("Greeting.ini")));
            QCOMPARE(answer.asked.at(0).filter, QStringLiteral("File(*.ini)"));
        }
        // The length 9 is given explicitly because the literal begins with NUL bytes, which would
        // otherwise end the QByteArray at the first one.
        QVERIFY(readFile(exportPath()).startsWith(QByteArray("\0\0\0\x0cTavik", 9)));

        // Imported where the macro is unknown, in the other language.
        clearMacroFolder();
        setLanguage(1);
        Macro page;
        page.show();
        // The import must not emit SigUpDataMacro; the count is checked at the end.
        QSignalSpy hub(PostMsg::GetInstance(), &PostMsg::SigUpDataMacro);
        FileAnswer answer(exportPath());
        QMetaObject::invokeMethod(&page, "InPortMacro");
        QCOMPARE(answer.asked.at(0).kind, FileDialogs::Request::Kind::Open);
        QCOMPARE(answer.asked.at(0).caption, QStringLiteral("SelectFile"));
        // The open dialog is pointed at the home folder itself, not at a file name as the save
        // dialog was.
        QCOMPARE(answer.asked.at(0).dir, QDir::homePath());
        QCOMPARE(macroNames(page), QStringList{"Greeting"});
        QCOMPARE(child<QListWidget>(&page, "listWidgetHong")->currentItem()->text(),
                 QStringLiteral("Greeting"));
        // Every event is followed by a 10ms delay, and the added item is named with the language-1
        // fixture text.
        QCOMPARE(eventData(page),
                 QStringLiteral("+A[0x04/1] 10ms[10] -A[0x04/1] 10ms[10] +%1[0x01/4] 10ms[10] "
                                "-%1[0x01/4]")
                     .arg(fixtureText(1, "Buttoninterface", 4)));
        // The program's own pictures.
        const auto *list = child<QListWidget>(&page, "listWidgetKey");
        // QIcon cannot be compared directly, so both icons are rendered at 16 pixels and the
        // images are compared. The imported rows must use the program's press and delay icons.
        QCOMPARE(list->item(0)->icon().pixmap(16).toImage(),
                 EventItem::Icons().press.pixmap(16).toImage());
        QCOMPARE(list->item(1)->icon().pixmap(16).toImage(),
                 EventItem::Icons().delay.pixmap(16).toImage());
        // The macro folder gets the imported macro, including the delays and the item-4 events
        // added at export.
        QCOMPARE(macroFile(QStringLiteral("Greeting.ini")),
                 QByteArray("253\n0x04 1 0\n10ms\n0x04 1 1\n10ms\n0x01 4 0\n10ms\n0x01 4 1\n"));
        QCOMPARE(hub.size(), 0);
    }

    void cancelledDialogs()
    {
        QVERIFY(writeMacro(QStringLiteral("m.ini"), "1\n"));
        Macro page;
        page.show();
        QVERIFY(clickMacro(page, QStringLiteral("m")));
        // An empty answer leaves both slots without a path. Each asks once, and neither writes a
        // file.
        FileAnswer answer{QString()};
        QMetaObject::invokeMethod(&page, "ExPortMacro");
        QMetaObject::invokeMethod(&page, "InPortMacro");
        QCOMPARE(answer.asked.size(), 2);
        QVERIFY(!QFile::exists(exportPath()));
        QCOMPARE(macroFiles(), QStringList{"m.ini"});
    }

    // The disk fills while the export is written: an earlier export stays as it was, and the
    // failure is reported.
    void fullDiskKeepsTheEarlierExport()
    {
        QVERIFY(writeMacro(QStringLiteral("Greeting.ini"), "3\n0x04 1 0\n10ms\n0x04 1 1\n"));
        // This content must still be there after the failed export.
        QVERIFY(writeFile(exportPath(), "an earlier export"));
        Macro page;
        page.show();
        QVERIFY(clickMacro(page, QStringLiteral("Greeting")));
        FileAnswer answer(exportPath());
        // ignoreMessage both silences this warning and makes the test fail if it is never emitted.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^cannot write the macro export")));
        // The user is told: the notice that the file could not be written.
        ModalDriver notice(ModalDriver::named(QStringLiteral("SameMacro")),
                           QStringLiteral("NewHong"));
        // An empty result from the helper means it found nothing wrong. Otherwise the text is the
        // failure that QVERIFY2 prints.
        const QString failure = FailedSaveKeepsTheFile(exportPath(), 64, [&] {
            QMetaObject::invokeMethod(&page, "ExPortMacro");
            return false; // its failure shows as the warning awaited above
        });
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY2(notice.fired(), qPrintable(notice.failure()));
        // The failure does not lead to a second dialog.
        QCOMPARE(answer.asked.size(), 1);
    }

    // A file that is not a macro export, or a damaged one, adds nothing and says so.
    void refusedFiles_data()
    {
        QTest::addColumn<QByteArray>("file");
        // A valid export that the rows below damage one way each.
        const QByteArray good = WriteMacroExport(
            {QStringLiteral("m"), QStringLiteral("1"), EventsOf(QStringLiteral("+A 10ms -A"))},
            EventItem::Icons());
        QByteArray wrongTag = good;
        // Byte 4 is the first letter of the header text that roundTrip checks.
        wrongTag[4] = 'X';
        QByteArray huge = good;
        // Writes the largest positive 32-bit value into the four bytes at offset 84.
        huge.replace(84, 4, QByteArray("\x7f\xff\xff\xff", 4));
        QTest::newRow("wrong tag") << wrongTag;
        QTest::newRow("truncated") << good.left(good.size() - 3);
        QTest::newRow("count 0x7FFFFFFF") << huge;
        QTest::newRow("empty") << QByteArray();
        // A plain macro file, not an export.
        QTest::newRow("a macro file") << QByteArray("1\n0x04 1 0\n");
    }
    void refusedFiles()
    {
        QFETCH(QByteArray, file);
        // keep.ini is the only macro, so any macro added or removed by the refused import shows in
        // the two lists compared at the end.
        QVERIFY(writeMacro(QStringLiteral("keep.ini"), "1\n"));
        QVERIFY(writeFile(exportPath(), file));
        Macro page;
        page.show();
        QString told;
        // The notice is modal, so its handling must be set up before the slot opens it.
        ModalAction notice(QStringLiteral("SameMacro"), [&](QWidget *dialog) {
            told = child<QLabel>(dialog, "label")->text();
            child<QToolButton>(dialog, "NewHong")->click();
        });
        FileAnswer answer(exportPath());
        QMetaObject::invokeMethod(&page, "InPortMacro");
        QVERIFY(notice.done());
        // Text 25 of the Macro fixtures in language 0 is the notice every refused row must show.
        QCOMPARE(told, fixtureText(0, "Macro", 25));
        QCOMPARE(macroNames(page), QStringList{"keep"});
        QCOMPARE(macroFiles(), QStringList{"keep.ini"});
    }

    // Something other than a file picked for the import, as a user may type it in the dialog (a
    // named pipe that nobody writes into, a folder, a device), is refused as a damaged file is,
    // at once.
    void pickedThingThatIsNoFileIsRefused_data()
    {
        QTest::addColumn<QString>("thing");
        for (const QString &thing : PickedNotAFile::things())
            QTest::newRow(qPrintable(thing)) << thing;
    }
    void pickedThingThatIsNoFileIsRefused()
    {
        QFETCH(QString, thing);
        QVERIFY(writeMacro(QStringLiteral("keep.ini"), "1\n"));
        // Creates the thing named by the row for the import to pick. An empty path means it could
        // not be set up, and the test stops there.
        const PickedNotAFile picked(thing, exportPath());
        const QString path = picked.path();
        QVERIFY(!path.isEmpty());
        // A true released() would mean the import blocked on the pipe until the watch let it go.
        const PipeWatch watch({path});
        Macro page;
        page.show();
        QString told;
        ModalAction notice(
            QStringLiteral("SameMacro"),
            [&](QWidget *dialog) {
                told = child<QLabel>(dialog, "label")->text();
                child<QToolButton>(dialog, "NewHong")->click();
            },
            WaitLimit::ExpectedMs);
        FileAnswer answer(path);
        QMetaObject::invokeMethod(&page, "InPortMacro");
        QVERIFY(notice.done());
        QVERIFY2(!watch.released(), "the import waited for the pipe's writer");
        QCOMPARE(told, fixtureText(0, "Macro", 25));
        QCOMPARE(macroNames(page), QStringList{"keep"});
        QCOMPARE(macroFiles(), QStringList{"keep.ini"});
    }

    // The notice of a damaged file, as the shipped texts give it.
    void damagedFileNotice_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("English") << 0;
        QTest::newRow("Ukrainian") << 1;
    }
    void damagedFileNotice()
    {
        QFETCH(int, language);
        // The shipped files replace the fixtures, so the notice shows the texts that users get.
        ReloadLanguageFilesForTest(AppDir::filePath(QStringLiteral("Language")));
        setLanguage(language);
        QVERIFY(writeFile(exportPath(), "not a macro"));
        Macro page;
        page.show();
        QString told;
        QString screenError;
        ModalAction notice(QStringLiteral("SameMacro"), [&](QWidget *dialog) {
            told = child<QLabel>(dialog, "label")->text();
            // saveScreen returns an error text, which is empty when the picture was saved.
            screenError =
                saveScreen(dialog, QStringLiteral("macro-notice-notmacrofile-%1").arg(language));
            child<QToolButton>(dialog, "NewHong")->click();
        });
        FileAnswer answer(exportPath());
        QMetaObject::invokeMethod(&page, "InPortMacro");
        QVERIFY(notice.done());
        QVERIFY2(screenError.isEmpty(), qPrintable(screenError));
        QCOMPARE(told, MacroTexts.text(language, 25, QString()));
        // Guards against the comparison passing with two empty strings.
        QVERIFY(!told.isEmpty());
        // Puts the fixture texts back for the tests that follow.
        FillMacroTexts();
    }

    // An export into a folder that does not exist, and an import the macro folder cannot take,
    // say so; the import adds nothing.
    void refusedWritesAreTold_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("export") << "ExPortMacro";
        QTest::newRow("import") << "InPortMacro";
    }
    void refusedWritesAreTold()
    {
        QFETCH(QString, action);
        QVERIFY(writeMacro(QStringLiteral("m.ini"), "1\n"));
        const bool exporting = action == QLatin1String("ExPortMacro");
        // The folder does not exist. The export must fail without creating it, as checked below.
        const QString missing = QDir::home().filePath(QStringLiteral("no such folder/out.ini"));
        // A valid export named "fresh", ready for the import row.
        QVERIFY(
            writeFile(exportPath(), WriteMacroExport({QStringLiteral("fresh"), QStringLiteral("1"),
                                                      EventsOf(QStringLiteral("+A"))},
                                                     EventItem::Icons())));
        Macro page;
        page.show();
        QVERIFY(clickMacro(page, QStringLiteral("m")));
        if (!exporting) {
            // The macro folder replaced by a file: no macro file can be written into it.
            QVERIFY(QDir(MacroFolder()).removeRecursively());
            QVERIFY(writeFile(MacroFolder(), "not a folder"));
        }
        QString told;
        ModalAction notice(QStringLiteral("SameMacro"), [&](QWidget *dialog) {
            told = child<QLabel>(dialog, "label")->text();
            child<QToolButton>(dialog, "NewHong")->click();
        });
        // Both rows must emit a warning matching "cannot write".
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot write"));
        FileAnswer answer(exporting ? missing : exportPath());
        QMetaObject::invokeMethod(&page, qPrintable(action));
        QVERIFY(notice.done());
        // Text 27 is the notice shared by both refused writes, unlike text 25 for damaged files.
        QCOMPARE(told, fixtureText(0, "Macro", 27));
        QVERIFY(!QFile::exists(missing));
        // After the failed export, m is still listed. In the import row the macro folder is a
        // file, so no macro is listed at all.
        QCOMPARE(macroNames(page), exporting ? QStringList{"m"} : QStringList());
        if (!exporting) {
            // Puts an empty macro folder back so the tests that follow have a folder to work with.
            QVERIFY(QFile::remove(MacroFolder()));
            QVERIFY(QDir().mkpath(MacroFolder()));
        }
    }

    void importedNameTaken()
    {
        // The existing m.ini holds content that differs from the export, so an overwrite would
        // show in the final comparison.
        QVERIFY(writeMacro(QStringLiteral("m.ini"), "5\n"));
        QVERIFY(writeFile(exportPath(), WriteMacroExport({QStringLiteral("m"), QStringLiteral("1"),
                                                          EventsOf(QStringLiteral("+A"))},
                                                         EventItem::Icons())));
        Macro page;
        page.show();
        QString told;
        ModalAction notice(QStringLiteral("SameMacro"), [&](QWidget *dialog) {
            told = child<QLabel>(dialog, "label")->text();
            child<QToolButton>(dialog, "NewHong")->click();
        });
        FileAnswer answer(exportPath());
        QMetaObject::invokeMethod(&page, "InPortMacro");
        QVERIFY(notice.done());
        // A taken name gets text 0 of the SameMacro texts rather than the damaged-file notice.
        QCOMPARE(told, fixtureText(0, "SameMacro", 0));
        QCOMPARE(macroNames(page), QStringList{"m"});
        QCOMPARE(macroFile(QStringLiteral("m.ini")), QByteArray("5\n"));
    }
};

ZR35_TEST_MAIN(TestMacroTransfer)
#include "tst_macrotransfer.moc"
