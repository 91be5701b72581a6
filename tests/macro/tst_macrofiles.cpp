/*
 * Drives the Macro page against real files in the macro folder. Each test writes files with
 * writeMacro, builds a page and selects with clickMacro. Dialogs are answered through ModalAction
 * or ModalDriver, and the test then checks the list, the files on disk and the PostMsg signals.
 * init resets recording, language and folder before every row, so no file or language leaks
 * between tests. Tests that bind a mouse to a macro clear MacroSync before and after. Slots such
 * as on_Save_clicked or RenameMacro are called by name through QMetaObject::invokeMethod, so they
 * run even while their button is inactive. Notice texts are compared by their number against
 * fixtureText or MacroTexts.
 */
#include "core/devicecache.h"
#include "core/devicestate.h"
#include "core/languageloader.h"
#include "core/languagetables.h"
#include "core/postmsg.h"
#include "macro/eventitem.h"
#include "macro/macro.h"
#include "macro/macrosync.h"
#include "macro/model/keyvocabulary.h"
#include "macro/model/macroname.h"
#include "macro/model/macrowaitingfile.h"
#include "platform/appdir.h"
#include "tests/macro/macrobench.h"
#include "tests/support/child.h"
#include "tests/support/modaldriver.h"
#include "tests/support/screens.h"
#include "tests/support/standarderror.h"
#include "tests/support/testmain.h"
#include "tests/support/waitlimit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QSpinBox>
#include <QToolButton>

namespace {

// This is the starting file of most tests: repeat count 3 and the events "+A 10ms -A", as the
// first load row shows.
const QByteArray Recorded = "3\n0x04 1 0\n10ms\n0x04 1 1\n";

// CurrentLanguage is set before the signal is emitted, so a receiver that reads it while handling
// SigAllLanguage already finds the new language.
void setLanguage(int language)
{
    DeviceState::instance()->CurrentLanguage = language;
    emit PostMsg::GetInstance()->SigAllLanguage(language);
}

// Buttons are found by object name, so a renamed widget makes child() find nothing.
QAbstractButton *button(Macro &page, const char *name)
{
    return child<QAbstractButton>(page, QLatin1String(name));
}

// Answers the name dialog with `name` and OK.
ModalAction *nameAnswer(const QString &name)
{
    // The lambda copies name, so the action can fire after the caller's string is gone. The caller
    // owns the returned object; tests keep it in a QScopedPointer and check done() after the slot
    // returns.
    return new ModalAction(QStringLiteral("QuestionDialog"), [name](QWidget *dialog) {
        child<QLineEdit>(dialog, "lineEdit")->setText(name);
        child<QToolButton>(dialog, "NewHong")->click();
    });
}

QString repeatMode(Macro &page)
{
    // The boxes are checked in this order and the first checked one wins. The spin box value is
    // added whatever box it is, so a loaded "254" reads "ReUntilLoose/7" when the count was 7
    // before.
    for (const char *box : {"ReUntilLoose", "ReUntilClick", "ReUntil", "ReNumber"}) {
        if (child<QCheckBox>(&page, box)->isChecked())
            return QStringLiteral("%1/%2").arg(box).arg(
                child<QSpinBox>(&page, "NumberEdit")->value());
    }
    // An empty string means no repeat box is checked.
    return QString();
}

} // namespace

// Macros as files: the list, loading, saving and the actions on whole macros.
class TestMacroFiles : public QObject
{
    Q_OBJECT
private:
    // This is the shared device state singleton; init and setLanguage change it, so every test
    // sees the same object.
    DeviceState *state = DeviceState::instance();
    // The lines of standard error that named the list of waits over its limit, in this run.
    int m_waitingNamed = 0;

private slots:
    // The texts are filled once for the run. notKeptNoticeAsShipped replaces them with the shipped
    // files and fills them again at its end, so later tests compare against these.
    void initTestCase() { FillMacroTexts(); }
    // This runs before every test function and every data row. It clears the recording flag so no
    // slot meets the recording notice, sets language 0 to match fixtureText(0, ...), and empties
    // the folder.
    void init()
    {
        state->MacroRecording = 0;
        setLanguage(0);
        clearMacroFolder();
    }

    // A macro is a file <name>.ini whose name the program accepts; nothing else is listed, and
    // every macro is, "xml" in its name or not.
    void listFromTheFolder()
    {
        // Only a, B (its case kept), myxmlmacro and two.ini are expected. Only the last ".ini" is
        // cut, other extensions are not listed, and "..ini" and ".ini" would give the names "."
        // and "", which refusedNames shows are refused.
        for (const char *file : {"a.ini", "B.ini", "c.xml", "notes.txt", "myxmlmacro.ini",
                                 "x.ini.bak", "two.ini.ini", "..ini", ".ini"})
            QVERIFY(writeMacro(QLatin1String(file), "1\n"));
        // A folder and a symbolic link that carry the .ini ending are not listed either; only
        // regular files are.
        QDir().mkpath(MacroFolder() + QStringLiteral("/folder.ini"));
        QFile::link(MacroFolder() + QStringLiteral("/a.ini"),
                    MacroFolder() + QStringLiteral("/link.ini"));
        Macro page;
        QCOMPARE(macroNames(page), (QStringList{"a", "B", "myxmlmacro", "two.ini"}));
        // Nothing is selected when the page opens.
        QCOMPARE(child<QListWidget>(&page, "listWidgetHong")->currentRow(), -1);
    }

    // A macro made with "xml" in its name is there after the next start, and saving it writes
    // its own file only.
    void xmlNameSurvivesARestart()
    {
        {
            // The inner block destroys the first page before the second is built, so the second
            // one reads the folder afresh, as a restart would.
            Macro page;
            page.show();
            QScopedPointer<ModalAction> user(nameAnswer(QStringLiteral("myxml")));
            button(page, "NewHong")->click();
            QVERIFY(user->done());
            button(page, "Save")->click();
        }
        Macro restarted;
        QCOMPARE(macroNames(restarted), QStringList{"myxml"});
        // The save wrote myxml.ini and nothing else.
        QCOMPARE(macroFiles(), QStringList{"myxml.ini"});
    }

    // A name the list could not show is refused where it is entered, with the name notice; no
    // file is made or renamed.
    void refusedNames_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("name");
        // Both creating and renaming are checked against the names "." and "..".
        for (const char *action : {"on_NewHong_clicked", "RenameMacro"}) {
            QTest::addRow("%s, dot", action) << action << ".";
            QTest::addRow("%s, dot dot", action) << action << "..";
        }
    }
    void refusedNames()
    {
        QFETCH(QString, action);
        QFETCH(QString, name);
        QVERIFY(writeMacro(QStringLiteral("m.ini"), Recorded));
        Macro page;
        page.show();
        // m is selected first, so the rename has a current macro to act on.
        QVERIFY(clickMacro(page, QStringLiteral("m")));
        QSignalSpy renamed(PostMsg::GetInstance(), &PostMsg::SigMacroRename);
        QScopedPointer<ModalAction> user(nameAnswer(name));
        QString told;
        ModalAction notice(QStringLiteral("SameMacro"), [&](QWidget *dialog) {
            told = child<QLabel>(dialog, "label")->text();
            child<QToolButton>(dialog, "NewHong")->click();
        });
        // Both slots are called by name; the name dialog is answered by the nameAnswer action set
        // up above.
        QMetaObject::invokeMethod(&page, qPrintable(action));
        QVERIFY(user->done());
        QVERIFY(notice.done());
        // Notice text 26 is the refused-name notice in language 0.
        QCOMPARE(told, fixtureText(0, "Macro", 26));
        // No rename was signalled, the list is unchanged, and m.ini keeps its bytes.
        QCOMPARE(renamed.size(), 0);
        QCOMPARE(macroNames(page), QStringList{"m"});
        QCOMPARE(macroFiles(), QStringList{"m.ini"});
        QCOMPARE(macroFile(QStringLiteral("m.ini")), Recorded);
    }

    // A save, rename, new or delete the file system refuses says so, and the list then shows
    // what is on disk. The macro folder replaced by a file stands for a folder nothing can be
    // written into (the tests may run with every permission).
    void refusedWritesAreTold_data()
    {
        // Each action meets a different disk fault. "no folder" replaces the folder with a plain
        // file, so nothing can be made inside. "file gone" takes m.ini away before the rename.
        // "folder in its place" puts a non-empty folder named m.ini where the file was, so
        // removing a file cannot take it.
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("disk"); // "no folder", "file gone" or "folder in its place"
        QTest::addColumn<QStringList>("listed");
        // With the folder replaced by a file, the list has nothing to show after a save or a new
        // macro. Rename and delete leave keep.ini, so "keep" stays listed.
        QTest::newRow("save") << "on_Save_clicked"
                              << "no folder" << QStringList();
        QTest::newRow("new") << "on_NewHong_clicked"
                             << "no folder" << QStringList();
        QTest::newRow("rename") << "RenameMacro"
                                << "file gone" << QStringList{"keep"};
        QTest::newRow("delete") << "on_DeleteHong_clicked"
                                << "folder in its place" << QStringList{"keep"};
    }
    void refusedWritesAreTold()
    {
        QFETCH(QString, action);
        QFETCH(QString, disk);
        QFETCH(QStringList, listed);
        QVERIFY(writeMacro(QStringLiteral("keep.ini"), Recorded));
        QVERIFY(writeMacro(QStringLiteral("m.ini"), Recorded));
        Macro page;
        page.show();
        QVERIFY(clickMacro(page, QStringLiteral("m")));
        // The repeat is changed so the page holds an unsaved edit for Save to write.
        child<QCheckBox>(&page, "ReUntil")->click();
        const QString folder = MacroFolder();
        if (disk == QLatin1String("no folder")) {
            QVERIFY(QDir(folder).removeRecursively());
            QVERIFY(writeFile(folder, "not a folder"));
        } else if (disk == QLatin1String("file gone")) {
            QVERIFY(QFile::remove(folder + QStringLiteral("/m.ini")));
        } else {
            QVERIFY(QFile::remove(folder + QStringLiteral("/m.ini")));
            QVERIFY(QDir().mkpath(folder + QStringLiteral("/m.ini/inside")));
        }
        // A save names the file it could not write.
        if (action == QLatin1String("on_Save_clicked"))
            QTest::ignoreMessage(
                QtWarningMsg,
                QRegularExpression(QStringLiteral("^cannot save the macro \"m\" to \"") +
                                   QRegularExpression::escape(folder + "/m.ini") +
                                   QStringLiteral("\"$")));
        else
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot"));
        // The name answer, the delete confirmation and the notice are all set up for every row;
        // each row only meets the dialogs its action opens.
        QScopedPointer<ModalAction> name(nameAnswer(QStringLiteral("other")));
        ModalDriver confirm(ModalDriver::named(QStringLiteral("DeleteConfirm")),
                            QStringLiteral("NewHong"));
        QString told;
        ModalAction notice(QStringLiteral("SameMacro"), [&](QWidget *dialog) {
            told = child<QLabel>(dialog, "label")->text();
            child<QToolButton>(dialog, "NewHong")->click();
        });
        QSignalSpy hub(PostMsg::GetInstance(), &PostMsg::SigUpDataMacro);
        QSignalSpy deleted(PostMsg::GetInstance(), &PostMsg::SigDeleteMacroButton);
        QMetaObject::invokeMethod(&page, qPrintable(action));
        QVERIFY(notice.done());
        // Notice text 27 is the one for a write the file system refused.
        QCOMPARE(told, fixtureText(0, "Macro", 27));
        QCOMPARE(macroNames(page), listed);
        // A refused write sends neither the update nor the delete signal.
        QCOMPARE(hub.size(), 0);
        QCOMPARE(deleted.size(), 0);
        // The file that stood in for the folder is replaced by a folder again, so the tests that
        // follow find one.
        if (disk == QLatin1String("no folder")) {
            QVERIFY(QFile::remove(folder));
            QVERIFY(QDir().mkpath(folder));
        }
    }

    // The macro folder removed while the program runs is made again when a macro is written, as
    // at start-up: nothing is refused.
    void removedFolderIsMadeAgain_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("files");
        QTest::newRow("new") << "on_NewHong_clicked" << QStringList{"fresh.ini"};
        QTest::newRow("save") << "on_Save_clicked" << QStringList{"m.ini"};
    }
    void removedFolderIsMadeAgain()
    {
        QFETCH(QString, action);
        QFETCH(QStringList, files);
        QVERIFY(writeMacro(QStringLiteral("m.ini"), Recorded));
        Macro page;
        page.show();
        QVERIFY(clickMacro(page, QStringLiteral("m")));
        child<QCheckBox>(&page, "ReUntil")->click();
        // The folder is removed outright, not replaced, so it can be made again.
        QVERIFY(QDir(MacroFolder()).removeRecursively());
        QScopedPointer<ModalAction> name(nameAnswer(QStringLiteral("fresh")));
        ModalAction notice(QStringLiteral("SameMacro"),
                           [](QWidget *dialog) { child<QToolButton>(dialog, "NewHong")->click(); });
        QMetaObject::invokeMethod(&page, qPrintable(action));
        // Nothing was refused, so the notice never appeared.
        QVERIFY(!notice.done());
        QCOMPARE(macroFiles(), files);
        if (action == QLatin1String("on_NewHong_clicked")) {
            // The new macro's file is empty, and its name follows "m" in the list.
            QCOMPARE(macroFile(QStringLiteral("fresh.ini")), QByteArray());
            QCOMPARE(macroNames(page), (QStringList{"m", "fresh"}));
        } else {
            QCOMPARE(macroFile(QStringLiteral("m.ini")),
                     QByteArray("253\n0x04 1 0\n10ms\n0x04 1 1\n"));
            QCOMPARE(macroNames(page), QStringList{"m"});
        }
    }

    // Saving, renaming and deleting while what waits for the mouse cannot be kept for the next
    // run says so; the action itself is done.
    void waitingNotKeptIsTold_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("files");
        // What stands where the list of waits is kept: a folder, which cannot be replaced, or a
        // file over the list's size limit, which must not be.
        QTest::addColumn<bool>("tooLarge");
        // Each action runs with both obstacles, three rows per obstacle, all folder rows first. So
        // the first oversized row is "save, file over the size limit".
        for (const bool tooLarge : {false, true}) {
            const char *kind = tooLarge ? "file over the size limit" : "folder";
            QTest::addRow("save, %s", kind)
                << "on_Save_clicked" << QStringList{"m.ini"} << tooLarge;
            QTest::addRow("rename, %s", kind)
                << "RenameMacro" << QStringList{"other.ini"} << tooLarge;
            QTest::addRow("delete, %s", kind)
                << "on_DeleteHong_clicked" << QStringList{} << tooLarge;
        }
    }
    void waitingNotKeptIsTold()
    {
        QFETCH(QString, action);
        QFETCH(QStringList, files);
        QFETCH(bool, tooLarge);
        // The waiting list is emptied so nothing from an earlier row waits.
        MacroSync::Clear();
        // A mouse binds the macro: what the user does to it waits for that mouse.
        QVERIFY(cacheBinding(SelectedDeviceCacheName(), {QStringLiteral("m")}));
        const QString waiting = UserDir::filePath(QStringLiteral("MacroWaiting.txt"));
        if (tooLarge) {
            QFile big(waiting);
            QVERIFY(big.open(QIODevice::WriteOnly));
            QVERIFY(big.resize(MacroWaitingFile::LargestFile + 1)); // sparse: no disk space taken
            big.close();
            // The waiting list is read again, now from the oversized file.
            MacroSync::Reload();
        } else {
            // A folder at the file's path means the list cannot be written. Only this case expects
            // the warning; the oversized case is checked through standard error below.
            QVERIFY(QDir().mkpath(waiting));
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression("cannot keep the macros waiting"));
        }
        QVERIFY(writeMacro(QStringLiteral("m.ini"), Recorded));
        Macro page;
        page.show();
        QVERIFY(clickMacro(page, QStringLiteral("m")));
        child<QCheckBox>(&page, "ReUntil")->click();
        QScopedPointer<ModalAction> name(nameAnswer(QStringLiteral("other")));
        ModalDriver confirm(ModalDriver::named(QStringLiteral("DeleteConfirm")),
                            QStringLiteral("NewHong"));
        QString told;
        ModalAction notice(QStringLiteral("SameMacro"), [&](QWidget *dialog) {
            told = child<QLabel>(dialog, "label")->text();
            child<QToolButton>(dialog, "NewHong")->click();
        });
        const QByteArray errors =
            standardError([&] { QMetaObject::invokeMethod(&page, qPrintable(action)); });
        QVERIFY(notice.done());
        // Notice text 28 is the one saying the waiting list could not be kept; the action itself
        // still happened, as the file list shows.
        QCOMPARE(told, fixtureText(0, "Macro", 28));
        QCOMPARE(macroFiles(), files);
        if (tooLarge) {
            // Left as it was, and named once in the run, however many rows have it read again.
            QCOMPARE(QFileInfo(waiting).size(), MacroWaitingFile::LargestFile + 1);
            const QStringList naming =
                QString::fromLocal8Bit(errors).split(QLatin1Char('\n')).filter(waiting);
            // The count lives in the test object, which init does not reset, so it adds up over
            // the oversized rows. It must reach 1 on the first such row and grow no more on the
            // rows after it.
            m_waitingNamed += naming.size();
            QVERIFY2(m_waitingNamed == 1,
                     qPrintable(QStringLiteral("named %1 times in the run so far; this time:\n%2")
                                    .arg(m_waitingNamed)
                                    .arg(QString::fromLocal8Bit(errors))));
            // The oversized file is removed at the end of each row and made again by the next one.
            QVERIFY(QFile::remove(waiting));
        } else {
            QVERIFY(QDir(waiting).removeRecursively());
        }
        // The binding is removed and the waiting list cleared, so later tests see no bound mouse.
        QVERIFY(cacheBinding(SelectedDeviceCacheName(), {}));
        MacroSync::Clear();
    }

    // The notice that what waits for the mouse could not be kept, as the shipped texts give it.
    void notKeptNoticeAsShipped_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("English") << 0;
        QTest::newRow("Ukrainian") << 1;
    }
    void notKeptNoticeAsShipped()
    {
        QFETCH(int, language);
        // The texts now come from the application's own Language folder instead of the fixtures.
        ReloadLanguageFilesForTest(AppDir::filePath(QStringLiteral("Language")));
        setLanguage(language);
        MacroSync::Clear();
        // A mouse binds the macro: what the user does to it waits for that mouse.
        QVERIFY(cacheBinding(SelectedDeviceCacheName(), {QStringLiteral("m")}));
        const QString waiting = UserDir::filePath(QStringLiteral("MacroWaiting.txt"));
        // A folder at the waiting file's path makes keeping the list fail, which brings up the
        // notice.
        QVERIFY(QDir().mkpath(waiting));
        QVERIFY(writeMacro(QStringLiteral("m.ini"), Recorded));
        Macro page;
        page.show();
        QVERIFY(clickMacro(page, QStringLiteral("m")));
        child<QCheckBox>(&page, "ReUntil")->click();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot keep the macros waiting"));
        QString told;
        QString screenError;
        ModalAction notice(QStringLiteral("SameMacro"), [&](QWidget *dialog) {
            told = child<QLabel>(dialog, "label")->text();
            // saveScreen returns an error message, and an empty one means the image was saved.
            screenError =
                saveScreen(dialog, QStringLiteral("macro-notice-notkept-%1").arg(language));
            child<QToolButton>(dialog, "NewHong")->click();
        });
        button(page, "Save")->click();
        QVERIFY(notice.done());
        QVERIFY2(screenError.isEmpty(), qPrintable(screenError));
        // The label must show text 28 of the shipped texts for this language.
        QCOMPARE(told, MacroTexts.text(language, 28, QString()));
        // The check for a non-empty label is needed because an absent text 28 would read as an
        // empty string on both sides and still compare equal.
        QVERIFY(!told.isEmpty());
        QVERIFY(QDir(waiting).removeRecursively());
        QVERIFY(cacheBinding(SelectedDeviceCacheName(), {}));
        MacroSync::Clear();
        // The fixture texts are restored for the tests that follow; init sets the language back to
        // 0.
        FillMacroTexts();
    }

    void load_data()
    {
        QTest::addColumn<QByteArray>("file");
        // Before each row the count is set to 7, so a row that ends with 7 shows the count was
        // left alone. "3" sets it; "0", "300" and "x" each fall back to ReNumber with 1. 254, 255
        // and 253 pick a repeat box and keep 7. An empty file changes nothing.
        QTest::addColumn<QString>("repeat"); // before: ReNumber with the count 7
        QTest::addColumn<QString>("events");
        QTest::newRow("recorded") << Recorded << "ReNumber/3"
                                  << "+A 10ms -A";
        QTest::newRow("count 0") << QByteArray("0\n") << "ReNumber/1"
                                 << "";
        QTest::newRow("count 300") << QByteArray("300\n") << "ReNumber/1"
                                   << "";
        QTest::newRow("not a number") << QByteArray("x\n0x05 1 0\n") << "ReNumber/1"
                                      << "+B";
        QTest::newRow("while held") << QByteArray("254\n") << "ReUntilLoose/7"
                                    << "";
        QTest::newRow("until pressed again") << QByteArray("255\n") << "ReUntilClick/7"
                                             << "";
        QTest::newRow("until another button") << QByteArray("253\n") << "ReUntil/7"
                                              << "";
        QTest::newRow("new macro, empty") << QByteArray() << "ReNumber/7"
                                          << "";
        QTest::newRow("carriage returns")
            << QByteArray("2\r\n0x01 0 0\r\n5ms\r\n0x01 0 1\r\n") << "ReNumber/2"
            << "+LCtrl 5ms -LCtrl";
        // A delay on the last line with no line feed is still loaded as "15ms".
        QTest::newRow("last line without line feed")
            << QByteArray("1\n0x04 1 0\n15ms") << "ReNumber/1"
            << "+A 15ms";
    }
    void load()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, repeat);
        QFETCH(QString, events);
        QVERIFY(writeMacro(QStringLiteral("m.ini"), file));
        Macro page;
        page.show();
        // The count is set before the macro is selected, so the load has a known value to
        // overwrite or keep.
        child<QSpinBox>(&page, "NumberEdit")->setValue(7);
        QVERIFY(clickMacro(page, QStringLiteral("m")));
        QCOMPARE(repeatMode(page), repeat);
        QCOMPARE(::events(page), events);
        // Showing a file is no change of it.
        QVERIFY(!button(page, "Save")->isEnabled());
        // A repeat change afterwards is one.
        child<QCheckBox>(&page, repeat.startsWith(QLatin1String("ReUntilClick")) ? "ReUntil"
                                                                                 : "ReUntilClick")
            ->click();
        QVERIFY(button(page, "Save")->isEnabled());
    }

    // Lines that do not read are skipped with a notice; the file stays until saved.
    void unreadableLines()
    {
        // Two lines do not read here: "abc", and "0x04 1 2" with its direction of 2.
        const QByteArray file = "1\n0x04 1 0\nabc\n0x04 1 1\n0x04 1 2\n";
        QVERIFY(writeMacro(QStringLiteral("m.ini"), file));
        Macro page;
        page.show();
        QString told;
        ModalAction notice(QStringLiteral("SameMacro"), [&](QWidget *dialog) {
            told = child<QLabel>(dialog, "label")->text();
            child<QToolButton>(dialog, "NewHong")->click();
        });
        QVERIFY(clickMacro(page, QStringLiteral("m")));
        // The check polls, because the notice may come up after clickMacro has returned.
        QTRY_VERIFY_EXPECTED(notice.done());
        QCOMPARE(told, fixtureText(0, "Macro", 25));
        QCOMPARE(::events(page), QStringLiteral("+A -A"));
        // Skipping lines while loading does not rewrite the file.
        QCOMPARE(macroFile(QStringLiteral("m.ini")), file);
    }

    // The keyboard moves through the list as clicks do, so the events shown are always those
    // of the current macro.
    void keyboardSelects()
    {
        QVERIFY(writeMacro(QStringLiteral("a.ini"), Recorded));
        QVERIFY(writeMacro(QStringLiteral("b.ini"), "1\n0x05 1 0\n"));
        Macro page;
        page.show();
        QVERIFY(clickMacro(page, QStringLiteral("a")));
        QCOMPARE(::events(page), QStringLiteral("+A 10ms -A"));
        // Key_Down moves from a to b, and the events shown follow the new row.
        QTest::keyClick(child<QListWidget>(&page, "listWidgetHong"), Qt::Key_Down);
        QCOMPARE(::events(page), QStringLiteral("+B"));
    }

    // Choosing another macro drops what was not saved, without a question.
    void unsavedEditsDropped()
    {
        QVERIFY(writeMacro(QStringLiteral("a.ini"), Recorded));
        QVERIFY(writeMacro(QStringLiteral("b.ini"), "1\n"));
        Macro page;
        page.show();
        QVERIFY(clickMacro(page, QStringLiteral("a")));
        // Deleting the item in row 1 leaves an unsaved change, which enables Save.
        child<QListWidget>(&page, "listWidgetKey")->setCurrentRow(1);
        button(page, "DeleteKey")->click();
        QVERIFY(button(page, "Save")->isEnabled());
        QVERIFY(clickMacro(page, QStringLiteral("b")));
        // Selecting b drops the edit: Save goes inactive, and a shows its file's events again.
        QVERIFY(!button(page, "Save")->isEnabled());
        QVERIFY(clickMacro(page, QStringLiteral("a")));
        QCOMPARE(::events(page), QStringLiteral("+A 10ms -A"));
        QCOMPARE(macroFile(QStringLiteral("a.ini")), Recorded);
    }

    void save_data()
    {
        // Each repeat box writes its own first line: ReUntilClick 255, ReUntilLoose 254, ReUntil
        // 253. The events are written unchanged.
        QTest::addColumn<QString>("repeatBox");
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("until pressed again")
            << "ReUntilClick" << QByteArray("255\n0x04 1 0\n10ms\n0x04 1 1\n");
        QTest::newRow("while held")
            << "ReUntilLoose" << QByteArray("254\n0x04 1 0\n10ms\n0x04 1 1\n");
        QTest::newRow("until another button")
            << "ReUntil" << QByteArray("253\n0x04 1 0\n10ms\n0x04 1 1\n");
    }
    void save()
    {
        QFETCH(QString, repeatBox);
        QFETCH(QByteArray, file);
        QVERIFY(writeMacro(QStringLiteral("m.ini"), Recorded));
        Macro page;
        page.show();
        QVERIFY(clickMacro(page, QStringLiteral("m")));
        child<QCheckBox>(page, repeatBox)->click();
        button(page, "Save")->click();
        QCOMPARE(macroFile(QStringLiteral("m.ini")), file);
        // After a save Save goes inactive, and only m.ini is in the folder.
        QVERIFY(!button(page, "Save")->isEnabled());
        QCOMPARE(macroFiles(), QStringList{"m.ini"});
    }

    // The button page reads the file on these signals: each comes after the file is written.
    void signalsFollowTheCommit_data()
    {
        QTest::addColumn<bool>("editEvents");
        QTest::addColumn<bool>("editRepeat");
        // The second argument of SigUpDataMacro is listed per row: 0 when the events changed and 1
        // when the repeat changed. Events come first when both did.
        QTest::addColumn<QList<int>>("signalled");
        QTest::newRow("repeat only") << false << true << QList<int>{1};
        QTest::newRow("events and repeat") << true << true << QList<int>{0, 1};
        QTest::newRow("events only") << true << false << QList<int>{0};
        QTest::newRow("nothing changed") << false << false << QList<int>{};
    }
    void signalsFollowTheCommit()
    {
        QFETCH(bool, editEvents);
        QFETCH(bool, editRepeat);
        QFETCH(QList<int>, signalled);
        QVERIFY(writeMacro(QStringLiteral("m.ini"), Recorded));
        Macro page;
        page.show();
        QVERIFY(clickMacro(page, QStringLiteral("m")));
        if (editEvents) {
            child<QListWidget>(&page, "listWidgetKey")->setCurrentRow(1);
            button(page, "DeleteKey")->click(); // three items: the list empties
        }
        if (editRepeat)
            child<QSpinBox>(&page, "NumberEdit")->setValue(9);
        // Recorded.mid(2) drops the "3\n" line and keeps the event lines. For example, "repeat
        // only" expects "9\n0x04 1 0\n10ms\n0x04 1 1\n", while "events and repeat" expects just
        // "9\n".
        const QByteArray expected = (editRepeat ? QByteArray("9\n") : QByteArray("3\n")) +
                                    (editEvents ? QByteArray() : Recorded.mid(2));
        QStringList names;
        QList<int> seen;
        QList<QByteArray> fileAtSignal;
        // The handler reads m.ini while the signal is delivered, which shows the file is already
        // written at that moment.
        const QMetaObject::Connection watch =
            connect(PostMsg::GetInstance(), &PostMsg::SigUpDataMacro, this,
                    [&](const QString &name, int what) {
                        names << name;
                        seen << what;
                        fileAtSignal << macroFile(QStringLiteral("m.ini"));
                    });
        // Save is clicked even when it is inactive: the file is written all the same.
        QMetaObject::invokeMethod(&page, "on_Save_clicked");
        // The connection is dropped before the second save, so the spy below counts that save
        // alone.
        disconnect(watch);
        QCOMPARE(seen, signalled);
        for (const QString &name : qAsConst(names))
            QCOMPARE(name, QStringLiteral("m"));
        for (const QByteArray &bytes : fileAtSignal)
            QCOMPARE(bytes, expected);
        QCOMPARE(macroFile(QStringLiteral("m.ini")), expected);
        // Saved: a second save tells nothing.
        QSignalSpy again(PostMsg::GetInstance(), &PostMsg::SigUpDataMacro);
        QMetaObject::invokeMethod(&page, "on_Save_clicked");
        // Nothing is left unsaved, so the second save sends no signal.
        QCOMPARE(again.size(), 0);
    }

    // A mouse-button event is written by its code, whatever language names it now.
    void mouseButtonSavedAfterALanguageSwitch()
    {
        QVERIFY(writeMacro(QStringLiteral("m.ini"), "1\n"));
        Macro page;
        page.show();
        QVERIFY(clickMacro(page, QStringLiteral("m")));
        // Entry 5 of the event chooser is activated; the saved file shows it as code 0x02 with
        // kind 4, pressed, then 10ms, then released.
        emit child<QComboBox>(&page, "ChooseEvent")->activated(5); // a right-button click
        // The language changes before the save, so the bytes written must not depend on the name
        // shown.
        setLanguage(1);
        button(page, "Save")->click();
        QCOMPARE(macroFile(QStringLiteral("m.ini")), QByteArray("1\n0x02 4 0\n10ms\n0x02 4 1\n"));
        QVERIFY(clickMacro(page, QStringLiteral("m")));
        // After reloading, the button is named by text 5 of Buttoninterface in language 1, with
        // code and kind in brackets.
        QCOMPARE(eventData(page), QStringLiteral("+%1[0x02/4] 10ms[10] -%1[0x02/4]")
                                      .arg(fixtureText(1, "Buttoninterface", 5)));
    }

    void newMacro()
    {
        QVERIFY(writeMacro(QStringLiteral("a.ini"), Recorded));
        Macro page;
        page.show();
        QVERIFY(clickMacro(page, QStringLiteral("a")));
        // The count set here on macro a must not carry over: the new macro starts at ReNumber/1.
        child<QSpinBox>(&page, "NumberEdit")->setValue(4);
        QScopedPointer<ModalAction> user(nameAnswer(QStringLiteral("Fresh")));
        button(page, "NewHong")->click();
        QVERIFY(user->done());
        // The new name is added at the end of the list and selected.
        QCOMPARE(macroNames(page), (QStringList{"a", "Fresh"}));
        QCOMPARE(child<QListWidget>(&page, "listWidgetHong")->currentItem()->text(),
                 QStringLiteral("Fresh"));
        // A new macro is an empty file until it is saved; Save is active, and saving writes just
        // the repeat line "1\n".
        QCOMPARE(macroFile(QStringLiteral("Fresh.ini")), QByteArray());
        QCOMPARE(::events(page), QString());
        QCOMPARE(repeatMode(page), QStringLiteral("ReNumber/1"));
        QVERIFY(button(page, "Save")->isEnabled());
        button(page, "Save")->click();
        QCOMPARE(macroFile(QStringLiteral("Fresh.ini")), QByteArray("1\n"));
    }

    // A name in the list, or a file the list hides, is taken: nothing is added or emptied.
    void newMacroNameTaken_data()
    {
        QTest::addColumn<QString>("name");
        // Both names are already on disk as files, so each one is refused.
        QTest::newRow("listed") << "a";
        QTest::newRow("xml in the name") << "myxml";
    }
    void newMacroNameTaken()
    {
        QFETCH(QString, name);
        QVERIFY(writeMacro(QStringLiteral("a.ini"), Recorded));
        QVERIFY(writeMacro(QStringLiteral("myxml.ini"), Recorded));
        Macro page;
        page.show();
        QScopedPointer<ModalAction> user(nameAnswer(name));
        ModalDriver notice(ModalDriver::named(QStringLiteral("SameMacro")),
                           QStringLiteral("NewHong"));
        button(page, "NewHong")->click();
        QVERIFY(user->done());
        // The name notice must appear, and neither existing file may be emptied or replaced.
        QVERIFY2(notice.fired(), qPrintable(notice.failure()));
        QCOMPARE(macroNames(page), (QStringList{"a", "myxml"}));
        QCOMPARE(macroFile(QStringLiteral("a.ini")), Recorded);
        QCOMPARE(macroFile(QStringLiteral("myxml.ini")), Recorded);
    }

    void newMacroCancelled()
    {
        Macro page;
        page.show();
        // The dialog is closed with its other button, so no name is given and nothing is made.
        ModalDriver cancel(ModalDriver::named(QStringLiteral("QuestionDialog")),
                           QStringLiteral("NewHong_2"));
        button(page, "NewHong")->click();
        QVERIFY(cancel.fired());
        QVERIFY(macroNames(page).isEmpty());
        QVERIFY(macroFiles().isEmpty());
    }

    void rename()
    {
        QVERIFY(writeMacro(QStringLiteral("old.ini"), Recorded));
        Macro page;
        page.show();
        QVERIFY(clickMacro(page, QStringLiteral("old")));
        QSignalSpy renamed(PostMsg::GetInstance(), &PostMsg::SigMacroRename);
        // The field starts from the current name, selected so that typing replaces it.
        QString offered;
        QString selected;
        QString screenError;
        QScopedPointer<ModalAction> user(
            new ModalAction(QStringLiteral("QuestionDialog"), [&](QWidget *dialog) {
                auto *field = child<QLineEdit>(dialog, "lineEdit");
                offered = field->text();
                selected = field->selectedText();
                screenError = saveScreen(dialog, QStringLiteral("macro-rename"));
                field->setText(QStringLiteral("new"));
                child<QToolButton>(dialog, "NewHong")->click();
            }));
        QMetaObject::invokeMethod(&page, "RenameMacro");
        QVERIFY(user->done());
        QVERIFY2(screenError.isEmpty(), qPrintable(screenError));
        QCOMPARE(offered, QStringLiteral("old"));
        QCOMPARE(selected, QStringLiteral("old"));
        // One rename signal is sent, carrying the old name and then the new one.
        QCOMPARE(renamed.size(), 1);
        QCOMPARE(renamed.at(0).at(0).toString(), QStringLiteral("old"));
        QCOMPARE(renamed.at(0).at(1).toString(), QStringLiteral("new"));
        QCOMPARE(macroNames(page), QStringList{"new"});
        QCOMPARE(macroFiles(), QStringList{"new.ini"});
        // The file moves under its new name with its bytes unchanged.
        QCOMPARE(macroFile(QStringLiteral("new.ini")), Recorded);
    }

    // A rename the file system refuses tells the button page nothing; the list shows the folder.
    void renameRefused()
    {
        QVERIFY(writeMacro(QStringLiteral("old.ini"), Recorded));
        Macro page;
        page.show();
        QVERIFY(clickMacro(page, QStringLiteral("old")));
        // The file is removed behind the page's back, so the rename has nothing to move.
        QVERIFY(QFile::remove(MacroFolder() + QStringLiteral("/old.ini")));
        QSignalSpy renamed(PostMsg::GetInstance(), &PostMsg::SigMacroRename);
        QScopedPointer<ModalAction> user(nameAnswer(QStringLiteral("new")));
        ModalDriver notice(ModalDriver::named(QStringLiteral("SameMacro")),
                           QStringLiteral("NewHong"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot rename"));
        QMetaObject::invokeMethod(&page, "RenameMacro");
        QVERIFY(user->done());
        QVERIFY2(notice.fired(), qPrintable(notice.failure()));
        QCOMPARE(renamed.size(), 0);
        // After the refusal the list is read from the folder again, and it is now empty.
        QVERIFY(macroNames(page).isEmpty());
        QVERIFY(macroFiles().isEmpty());
    }

    void remove_data()
    {
        // "there" leaves m.ini in place, "gone" removes it first, and "stays" puts a non-empty
        // folder in its place.
        QTest::addColumn<QString>("fileState"); // "there", "gone" or "stays"
        QTest::addColumn<bool>("removed");
        QTest::newRow("file removed") << "there" << true;
        // A file that is already gone counts as removed: the signal is sent and the name leaves
        // the list.
        QTest::newRow("file already gone") << "gone" << true;
        QTest::newRow("file cannot be removed") << "stays" << false;
    }
    void remove()
    {
        QFETCH(QString, fileState);
        QFETCH(bool, removed);
        QVERIFY(writeMacro(QStringLiteral("keep.ini"), Recorded));
        QVERIFY(writeMacro(QStringLiteral("m.ini"), Recorded));
        Macro page;
        page.show();
        QVERIFY(clickMacro(page, QStringLiteral("m")));
        if (fileState == QLatin1String("gone"))
            QVERIFY(QFile::remove(MacroFolder() + QStringLiteral("/m.ini")));
        if (fileState == QLatin1String("stays")) {
            // A folder in the file's place: no removal of a file takes it.
            QVERIFY(QFile::remove(MacroFolder() + QStringLiteral("/m.ini")));
            // The folder is not empty, so removing it as a file fails.
            QVERIFY(QDir().mkpath(MacroFolder() + QStringLiteral("/m.ini/inside")));
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot remove"));
        }
        QSignalSpy deleted(PostMsg::GetInstance(), &PostMsg::SigDeleteMacroButton);
        ModalDriver confirm(ModalDriver::named(QStringLiteral("DeleteConfirm")),
                            QStringLiteral("NewHong"));
        ModalAction notice(QStringLiteral("SameMacro"),
                           [](QWidget *dialog) { child<QToolButton>(dialog, "NewHong")->click(); });
        button(page, "DeleteHong")->click();
        QVERIFY(confirm.fired());
        // The notice appears only when the removal failed.
        QCOMPARE(notice.done(), !removed);
        if (!removed) {
            // The folder in the file's place is no macro: the list shows what is on disk.
            QCOMPARE(deleted.size(), 0);
            QCOMPARE(macroNames(page), QStringList{"keep"});
            return;
        }
        QCOMPARE(deleted.size(), 1);
        // The delete signal carries text 19 with the macro name added after it.
        QCOMPARE(deleted.at(0).at(0).toString(), fixtureText(0, "Macro", 19) + QStringLiteral("m"));
        QCOMPARE(macroNames(page), QStringList{"keep"});
        QCOMPARE(macroFiles(), QStringList{"keep.ini"});
        // After a delete nothing is selected and no events are shown.
        QCOMPARE(child<QListWidget>(&page, "listWidgetHong")->currentRow(), -1);
        QCOMPARE(::events(page), QString());
    }

    void removeNotConfirmed()
    {
        QVERIFY(writeMacro(QStringLiteral("m.ini"), Recorded));
        Macro page;
        page.show();
        QVERIFY(clickMacro(page, QStringLiteral("m")));
        QSignalSpy deleted(PostMsg::GetInstance(), &PostMsg::SigDeleteMacroButton);
        // Closing the confirmation keeps the macro: no signal is sent and the file is untouched.
        ModalDriver close(ModalDriver::named(QStringLiteral("DeleteConfirm")),
                          QStringLiteral("CloseButton"));
        button(page, "DeleteHong")->click();
        QVERIFY(close.fired());
        QCOMPARE(deleted.size(), 0);
        QCOMPARE(macroFile(QStringLiteral("m.ini")), Recorded);
    }

    // While a recording runs, new, delete, save and changing an event ask to stop first.
    void editingWhileRecording_data()
    {
        QTest::addColumn<QString>("slot");
        // The five slots that change the macro or its events are each called while recording.
        for (const char *slot : {"on_NewHong_clicked", "on_DeleteHong_clicked", "on_Save_clicked",
                                 "on_Amend_clicked", "on_DeleteKey_clicked"})
            QTest::newRow(slot) << QString::fromLatin1(slot);
    }
    void editingWhileRecording()
    {
        QFETCH(QString, slot);
        QVERIFY(writeMacro(QStringLiteral("m.ini"), Recorded));
        Macro page;
        page.show();
        QVERIFY(clickMacro(page, QStringLiteral("m")));
        // Row 0 is selected so that the two event actions have an item to act on.
        child<QListWidget>(&page, "listWidgetKey")->setCurrentRow(0);
        button(page, "StartRecord")->click();
        QSignalSpy changed(PostMsg::GetInstance(), &PostMsg::SigUpDataMacro);
        ModalDriver notice(ModalDriver::named(QStringLiteral("ExeIsRun")),
                           QStringLiteral("NewHong"));
        // Each slot must show the recording notice instead of acting.
        QMetaObject::invokeMethod(&page, qPrintable(slot));
        QVERIFY2(notice.fired(), qPrintable(notice.failure()));
        // Recording is stopped before the checks; no update was signalled, and the file and list
        // are as they were.
        button(page, "StopRecord")->click();
        QCOMPARE(changed.size(), 0);
        QCOMPARE(macroNames(page), QStringList{"m"});
        QCOMPARE(macroFile(QStringLiteral("m.ini")), Recorded);
    }
};

ZR35_TEST_MAIN(TestMacroFiles)
#include "tst_macrofiles.moc"
