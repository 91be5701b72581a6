#include "buttons/model/keysequencedefault.h"
#include "buttons/model/macrorepeat.h"
#include "buttons/options/macrolist.h"
#include "buttons/page/buttoninterface.h"
#include "core/configini.h"
#include "core/devicecache.h"
#include "core/devicelink.h"
#include "core/devicestate.h"
#include "core/devicewrite.h"
#include "core/languageloader.h"
#include "core/languagetables.h"
#include "core/pagepause.h"
#include "core/postmsg.h"
#include "core/settingsfile.h"
#include "macro/macro.h"
#include "macro/macroimportmark.h"
#include "macro/macrosync.h"
#include "macro/model/macroevents.h"
#include "macro/model/macroname.h"
#include "platform/appdir.h"
#include "platform/desktop/filedialogs.h"
#include "platform/devicelib/simulationcontrol.h"
#include "shell/dialogs/updataparam.h"
#include "shell/widgets/myconmbobox.h"
#include "tests/buttons/page/pagewidgets.h"
#include "tests/buttons/simulatedmouse.h"
#include "tests/linksupport/readdevice.h"
#include "tests/support/child.h"
#include "tests/support/devicesetbench.h"
#include "tests/support/helperchecks.h"
#include "tests/support/macroprinting.h"
#include "tests/support/modaldriver.h"
#include "tests/support/ownprocess.h"
#include "tests/support/records.h"
#include "tests/support/refusedwrites.h"
#include "tests/support/screens.h"
#include "tests/support/testmain.h"
#include "tests/support/waitlimit.h"
#include "tests/support/workerthread.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {

const QString Mouse = QStringLiteral("Mouse1");

// Set in the run of renameKilledLeavesOneName that the test kills: the point of the rename it
// stops at, and the test's own HOME and device state folder, which that run works in.
const char RenameStopVariable[] = "ZR35_RENAME_STOP";
const char RenameHomeVariable[] = "ZR35_RENAME_HOME";
const char RenameStateVariable[] = "ZR35_RENAME_STATE";
// The point after MacroSync's own: the button page has sent the mouse the rows' new name.
constexpr int MouseSentStep = int(MacroSync::RenameStep::MarkDropped) + 1;
const QByteArray StoppedForTheKill = "the rename stops here for the kill\n";

// Says so on standard output and waits to be killed.
[[noreturn]] void stopForTheKill()
{
    std::fputs(StoppedForTheKill.constData(), stdout);
    std::fflush(stdout);
    for (;;)
        std::this_thread::sleep_for(std::chrono::hours(1));
}
constexpr int MacroPrefixText = 48;
// The macro page's notices that the mouse may not get a change after a restart, and that the mouse
// holds an import whose macro files could not be written yet.
constexpr int NotKeptForMouseText = 28;
constexpr int ImportNotWrittenText = 31;

constexpr auto &state = State;

QString prefix()
{
    return ButtoninterfaceTexts.text(0, MacroPrefixText, QString());
}

// Replaces the macro folder's files by `files` (name and content).
[[nodiscard]] bool macroFiles(const QList<QPair<QString, QByteArray>> &files)
{
    QDir folder(MacroFolder());
    folder.removeRecursively();
    QDir().mkpath(MacroFolder());
    for (const auto &file : files) {
        QFile out(folder.filePath(file.first));
        ZR35_VERIFY(out.open(QIODevice::WriteOnly));
        out.write(file.second);
    }
    return true;
}

QByteArray storedTriple(int slot, const QString &mouse = Mouse)
{
    return SimulationControl::storedRecord(mouse).mid(
        int(offsetof(FlashDataMap, ButtonFunctions)) + 3 * slot, 3);
}

QByteArray triple(int category, int code, int param)
{
    return QByteArray() + char(category) + char(code) + char(param);
}

MacroRecordBytes storedMacro(int slot, const QString &mouse = Mouse)
{
    return {SimulationControl::storedRecord(mouse).mid(
        int(offsetof(FlashDataMap, Macros) + sizeof(MacroRecord) * std::size_t(slot)),
        int(sizeof(MacroRecord)))};
}

QByteArray storedKeys(int slot)
{
    return SimulationControl::storedRecord(Mouse).mid(
        int(offsetof(FlashDataMap, KeyRecords) + sizeof(KeyRecord) * std::size_t(slot)),
        int(sizeof(KeyRecord)));
}

QByteArray macroFile(const QString &name)
{
    QFile file(QDir(MacroFolder()).filePath(name + QStringLiteral(".ini")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QStringList macroFiles()
{
    return QDir(MacroFolder()).entryList(QDir::Files);
}

MacroRecordBytes bytesOf(const MacroRecord &record)
{
    return MacroRecordBytes::of(record);
}

QStringList buttonTexts(const Buttoninterface &page)
{
    QStringList texts;
    const auto *panel = child<QWidget>(page, QStringLiteral("MacroButtonPanel"));
    for (const QToolButton *button : panel->findChildren<QToolButton *>())
        texts << (button->isEnabled() ? button->text() : QStringLiteral("-"));
    return texts;
}

QToolButton *macroButton(const Buttoninterface &page, const QString &name)
{
    const auto *panel = child<QWidget>(page, QStringLiteral("MacroButtonPanel"));
    for (QToolButton *button : panel->findChildren<QToolButton *>()) {
        if (button->isEnabled() && button->text() == name)
            return button;
    }
    qFatal("no macro button %s", qPrintable(name));
    return nullptr;
}

const QByteArray TwoEvents = "255\n0x04 1 0\n10ms\n0x04 1 1\n";
// TwoEvents saved again with repeat until another button and a left click added after the events.
const QByteArray SavedAgain = "253\n0x04 1 0\n10ms\n0x04 1 1\n10ms\n0x01 4 0\n10ms\n0x01 4 1\n";

// The built-in mouse and a second one, of the second model, on a receiver of its own.
const QByteArray TwoMice = "[Receiver1]\nType=Receiver\nKind=1\nVID=0x3D7A\nPID=0x1240\n"
                           "ReceiverId=0x5A, 0x35, 0x01\nVersion=0x0102\nLedMode=2\n"
                           "[Mouse1]\nType=Mouse\nCid=12\nMid=10\nReceiver=Receiver1\nBattery=80\n"
                           "Version=0x0105\nCableVID=0x3D7A\nCablePID=0x1201\n"
                           "[Receiver2]\nType=Receiver\nKind=1\nVID=0x3D7A\nPID=0x1240\n"
                           "ReceiverId=0x11, 0x22, 0x33\nVersion=0x0102\n"
                           "[Mouse2]\nType=Mouse\nCid=12\nMid=11\nReceiver=Receiver2\n"
                           "Version=0x0105\n";

// What a tile click on a mouse of TwoMice does, with the mouse described as discovery describes
// it: model 0 is Mouse1, model 1 Mouse2.
[[nodiscard]] bool selectMouseOfModel(int model)
{
    DeviceAllInfo device;
    device.Path = QString::fromLatin1(SimulationControl::receiverPath(
        model == 0 ? QStringLiteral("Receiver1") : QStringLiteral("Receiver2")));
    device.DriveIndex = model;
    device.Cid = 12;
    device.Mid = quint8(10 + model);
    ZR35_VERIFY(SelectAndReadDevice(device));
    SimulationControl::clearLog();
    return true;
}

// The user goes back to the home page, as the device page's back arrow does: the record the page
// shows is kept in the device's cache (whose folder start-up makes).
[[nodiscard]] bool leaveDevicePage()
{
    ZR35_VERIFY(
        QDir().mkpath(QFileInfo(DeviceCachePath(SelectedDeviceCacheName())).absolutePath()));
    DeviceLink::PageLeft();
    ZR35_VERIFY(DeviceLink::SaveRecordToCache());
    return true;
}

// Waits until what was queued on the GUI thread before now has run: after a read, the page
// queues the step that brings the mouse in step.
[[nodiscard]] bool queuedCallsRan()
{
    bool ran = false;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&ran] { ran = true; }, Qt::QueuedConnection);
    ZR35_TRY_VERIFY(ran);
    return true;
}

// The macro `name` chosen on the macro page.
[[nodiscard]] bool chooseMacro(Macro &macroPage, const QString &name)
{
    auto *list = child<QListWidget>(macroPage, "listWidgetHong");
    const QList<QListWidgetItem *> items = list->findItems(name, Qt::MatchExactly);
    ZR35_COMPARE(items.size(), 1);
    list->setCurrentItem(items.first());
    return true;
}

// What the user does on `macroPage` to the macro Greeting (or `name`) it shows (TwoEvents): "save"
// it as SavedAgain, "rename" it Hello, or "delete" it.
[[nodiscard]] bool actOnGreeting(Macro &macroPage, const QString &action,
                                 const QString &name = QStringLiteral("Greeting"))
{
    if (action == QLatin1String("save")) {
        child<QCheckBox>(macroPage, "ReUntil")->click();
        child<QListWidget>(macroPage, "listWidgetKey")->setCurrentRow(2);
        emit child<QComboBox>(macroPage, "ChooseEvent")->activated(4);
        toolButton(macroPage, "Save")->click();
        ZR35_COMPARE(macroFile(name), SavedAgain);
    } else if (action == QLatin1String("rename")) {
        ModalDriver answer(
            [](QWidget *modal) {
                if (!modal->inherits("QuestionDialog"))
                    return false;
                child<QLineEdit>(modal, QStringLiteral("lineEdit"))
                    ->setText(QStringLiteral("Hello"));
                return true;
            },
            QStringLiteral("NewHong"));
        QMetaObject::invokeMethod(&macroPage, "RenameMacro");
        ZR35_VERIFY(answer.fired());
    } else {
        ModalDriver confirm(ModalDriver::named(QStringLiteral("DeleteConfirm")),
                            QStringLiteral("NewHong"));
        toolButton(macroPage, "DeleteHong")->click();
        ZR35_VERIFY(confirm.fired());
    }
    return true;
}

} // namespace

// Saved macros as the button page offers them, binds them to rows, and keeps the bound rows in
// step with the macro page, against the simulated mouse.
class TestMacroBinding : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir dir;
    QByteArray mousePath;

    // A page showing the mouse's record, in English; with a model, the mouse of that model of
    // TwoMice.
    bool showMouse(Buttoninterface &page, int model = -1)
    {
        page.SlotAllLanguage(0);
        if (!(model < 0 ? SimulatedMouse::select(mousePath) : selectMouseOfModel(model)))
            return false;
        // Slot 3 back on its factory function: a row showing a macro opens with its button
        // checked, and a click would uncheck it.
        if (!WriteButtonFunction(3, FunctionCategory::MouseButton, 8, 0))
            return false;
        page.SlotUpDataButtonUIB(state().CurrentFlashData.get());
        SimulationControl::clearLog();
        return true;
    }

    // `record` as a settings file, imported from the button page as the user does; the run stops
    // where `stop` says, as the program's end would stop it.
    [[nodiscard]] bool importRecord(Buttoninterface &page, const FlashDataMap &record,
                                    UpDataParam::ImportStop stop = UpDataParam::ImportStop::Nowhere)
    {
        const QString path = dir.filePath(QStringLiteral("imported.bin"));
        ZR35_VERIFY(SettingsFile::Write(path, record, SettingsFile::CurrentModelSensor()));
        FileDialogs::setHandler([path](const FileDialogs::Request &) { return path; });
        UpDataParam::SetDelayScaleForTests(0.1);
        UpDataParam::StopImportForTests(stop);
        toolButton(page, "ImportData")->click();
        UpDataParam::StopImportForTests(UpDataParam::ImportStop::Nowhere);
        UpDataParam::SetDelayScaleForTests(1.0);
        FileDialogs::setHandler(nullptr);
        return true;
    }

    // The macro Greeting (TwoEvents) bound to the fifth row, slot 3, of a page showing the mouse.
    bool bindGreeting(Buttoninterface &page, int model = -1)
    {
        if (!showMouse(page, model))
            return false;
        // Written after the fill, which writes the files of macros the mouse holds.
        if (!macroFiles({{QStringLiteral("Greeting.ini"), TwoEvents}}))
            return false;
        emit PostMsg::GetInstance()->SigAddMacroButton();
        bindMacro(page, "TopMusic", QStringLiteral("Greeting"));
        return storedTriple(3, model == 1 ? QStringLiteral("Mouse2") : Mouse) == triple(6, 3, 255);
    }

    // One row for each thing the user does to a macro (actOnGreeting).
    static void actionRows()
    {
        QTest::addColumn<QString>("action"); // "save", "rename" or "delete"
        for (const char *action : {"save", "rename", "delete"})
            QTest::newRow(action) << action;
    }

    // The user binds the saved macro `name` to the row `row` of the page.
    static void bindMacro(Buttoninterface &page, const char *row, const QString &name)
    {
        toolButton(page, row)->click();
        toolButton(page, "DPI_10")->click();
        macroButton(page, name)->click();
    }

    // The devices' stored state: the test's own, or that of the test that started this run.
    QString stateFolder() const
    {
        const QString started = qEnvironmentVariable(RenameStateVariable);
        return started.isEmpty() ? dir.filePath(QStringLiteral("devices")) : started;
    }

    // The run renameKilledLeavesOneName kills: the user renames the bound macro Greeting Hello,
    // and the run stops for good at `step`. With `cached`, the mouse's page was left once after
    // the binding, so that its device cache binds Greeting.
    void renameUntilStopped(int step, bool cached)
    {
        Buttoninterface page;
        page.show();
        QVERIFY(bindGreeting(page));
        if (cached) {
            QVERIFY(QDir().mkpath(QFileInfo(DeviceCachePath(Mouse)).absolutePath()));
            QVERIFY2(DeviceLink::SaveRecordToCache(), "the mouse's record was not cached");
        }
        Macro macroPage;
        macroPage.show();
        QVERIFY(chooseMacro(macroPage, QStringLiteral("Greeting")));
        MacroSync::SetRenameStepHookForTests([step](MacroSync::RenameStep reached) {
            if (int(reached) == step)
                stopForTheKill();
        });
        // Connected after the button page: it has handled the rename, and sent the mouse its rows.
        connect(PostMsg::GetInstance(), &PostMsg::SigMacroRename, this, [step] {
            if (step == MouseSentStep)
                stopForTheKill();
        });
        QVERIFY(actOnGreeting(macroPage, QStringLiteral("rename")));
        QFAIL("the rename ended without passing the point it was to stop at");
    }

private slots:
    void initTestCase()
    {
        // A run that a test kills works in the user folder of that test.
        if (qEnvironmentVariableIsSet(RenameHomeVariable))
            qputenv("HOME", qgetenv(RenameHomeVariable));
        // The rows bound to a saved macro take its record a tenth as long after the save.
        PagePause::SetDelayScaleForTests(0.1);
        mousePath = SimulatedMouse::start(stateFolder());
        ReloadLanguageFilesForTest(AppDir::filePath(QStringLiteral("Language")));
        QVERIFY(!prefix().isEmpty());
    }
    void cleanupTestCase() { DeviceLink::StopServer(); }

    void init()
    {
        SimulatedMouse::resetForTest();
        // A binding is written as soon as it is chosen, as on the device page.
        state().WriteEnabled = 1;
        QVERIFY(macroFiles({}));
        MacroSync::Clear();
        // No mouse's page has been left in this folder yet.
        QVERIFY(QDir(QFileInfo(DeviceCachePath(Mouse)).absolutePath()).removeRecursively());
    }

    // The record is what the macro page would build from the same events: a pause belongs to
    // the key before it, so a trailing one adds no event; the record holds 70 at most.
    void recordFromFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<int>("events");
        QByteArray seventyOne = "1\n";
        for (int i = 0; i < 71; ++i)
            seventyOne += "0x05 1 0\n";
        QTest::newRow("two events") << "ab" << TwoEvents << true << 2;
        QTest::newRow("trailing pause") << "ab" << TwoEvents + "10ms\n" << true << 2;
        QTest::newRow("CRLF") << "ab" << QByteArray(TwoEvents).replace("\n", "\r\n") << true << 2;
        QTest::newRow("repeat only") << "ab" << QByteArray("3\n") << true << 0;
        QTest::newRow("empty") << "ab" << QByteArray() << true << 0;
        QTest::newRow("71 keys") << "ab" << seventyOne << true << 70;
        QTest::newRow("modifiers and buttons")
            << "ab" << QByteArray("1\n0x02 0 0\n0x10 0 1\n0x10 4 0\n0x08 4 0\n") << true << 4;
        QTest::newRow("40-byte name") << QString(40, QLatin1Char('n')) << TwoEvents << false << 0;
    }
    void recordFromFile()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, file);
        QFETCH(bool, loaded);
        QFETCH(int, events);
        QVERIFY(macroFiles({{name + QStringLiteral(".ini"), file}}));
        MacroRecord record;
        std::memset(&record, 0x5A, sizeof record);
        QCOMPARE(LoadMacroRecord(name, &record), loaded);
        QCOMPARE(int(record.EventCount), events);
        if (!loaded) {
            QCOMPARE(bytesOf(record), bytesOf(MacroRecord{}));
            return;
        }
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(record.Name), record.NameLength),
                 name.toUtf8());
        if (QTest::currentDataTag() == QLatin1String("two events")) {
            QCOMPARE(int(record.Events[0].Action), 0);
            QCOMPARE(int(record.Events[0].Kind), 1);
            QCOMPARE(int(record.Events[0].code()), 4);
            QCOMPARE(int(record.Events[0].delay()), 10);
            QCOMPARE(int(record.Events[1].Action), 1);
            QCOMPARE(int(record.Events[1].delay()), 0);
        }
        if (QTest::currentDataTag() == QLatin1String("modifiers and buttons")) {
            QCOMPARE(int(record.Events[1].Kind), 0);
            QCOMPARE(int(record.Events[1].code()), 0x10);
            QCOMPARE(int(record.Events[1].Action), 1);
            QCOMPARE(int(record.Events[3].Kind), 4);
            QCOMPARE(int(record.Events[3].code()), 0x08);
        }
    }

    // Before the device may be written to, no record is built, even from a readable file.
    void noRecordBeforeWritesAreEnabled()
    {
        QVERIFY(macroFiles({{QStringLiteral("ab.ini"), TwoEvents}}));
        state().WriteEnabled = 0;
        MacroRecord record;
        std::memset(&record, 0x5A, sizeof record);
        QVERIFY(!LoadMacroRecord(QStringLiteral("ab"), &record));
        QCOMPARE(bytesOf(record), bytesOf(MacroRecord{}));
    }

    void repeatLine_data()
    {
        QTest::addColumn<QByteArray>("file"); // empty: no file at all
        QTest::addColumn<QString>("repeat");
        QTest::newRow("until pressed") << QByteArray("254 x\n0x04 1 0\n") << "254";
        QTest::newRow("no file") << QByteArray() << "0";
        QTest::newRow("no number") << QByteArray("abc\n") << "abc";
        QTest::newRow("blank line") << QByteArray("\n0x04 1 0\n") << "";
    }
    void repeatLine()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, repeat);
        if (!file.isEmpty())
            QVERIFY(macroFiles({{QStringLiteral("ab.ini"), file}}));
        QCOMPARE(ReadMacroRepeat(QStringLiteral("ab")), repeat);
    }

    void macroList_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("firstBuild");
        QTest::addColumn<QStringList>("rebuild");
        QTest::newRow("by name, any case") << QStringList{"c.ini", "B.ini", "a.ini"}
                                           << QStringList{"a", "B", "c", "-", "-", "-", "-"}
                                           << QStringList{"a", "B", "c", "-", "-", "-", "-"};
        QTest::newRow("list file")
            << QStringList{"list.xml", "m.ini"} << QStringList{"m", "-", "-", "-", "-", "-", "-"}
            << QStringList{"m", "-", "-", "-", "-", "-", "-"};
        // The macro page's rule: <name>.ini files only, "xml" in a name or not.
        QTest::newRow("two xml") << QStringList{"a.xml", "b.xml", "m.ini"}
                                 << QStringList{"m", "-", "-", "-", "-", "-", "-"}
                                 << QStringList{"m", "-", "-", "-", "-", "-", "-"};
        QTest::newRow("not macros") << QStringList{"notes.txt", "x.ini.bak", "myxml.ini"}
                                    << QStringList{"myxml", "-", "-", "-", "-", "-", "-"}
                                    << QStringList{"myxml", "-", "-", "-", "-", "-", "-"};
        QTest::newRow("seven") << QStringList{"1.ini", "2.ini", "3.ini", "4.ini",
                                              "5.ini", "6.ini", "7.ini"}
                               << QStringList{"1", "2", "3", "4", "5", "6", "7"}
                               << QStringList{"1", "2", "3", "4", "5", "6", "7"};
        QTest::newRow("none") << QStringList{} << QStringList{} << QStringList{};
    }
    void macroList()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, firstBuild);
        QFETCH(QStringList, rebuild);
        QList<QPair<QString, QByteArray>> content;
        for (const QString &file : files)
            content.append({file, QByteArray("1\n")});
        QVERIFY(macroFiles(content));
        Buttoninterface page;
        QCOMPARE(buttonTexts(page), firstBuild);
        emit PostMsg::GetInstance()->SigAddMacroButton();
        QCOMPARE(buttonTexts(page), rebuild);
        if (QTest::currentDataTag() == QLatin1String("by name, any case")) {
            page.SlotAllLanguage(0);
            page.resize(883, 630);
            page.show();
            toolButton(page, "TopMusic")->click();
            toolButton(page, "DPI_10")->click();
            QCOMPARE(currentPage(page, "stackedWidget_2"), QStringLiteral("page_5"));
            saveScreen(&page, QStringLiteral("buttons-macro-panel"));
        }
    }

    // The fifth row holds slot 3: the mouse stores {6, 3, repeat} there and the file's record.
    void bindingStoresTheMacro_data()
    {
        QTest::addColumn<QByteArray>("repeatLine");
        QTest::addColumn<int>("param");
        QTest::newRow("until pressed again") << QByteArray("255\n") << 255;
        QTest::newRow("no repeat line") << QByteArray() << 0;
        QTest::newRow("no number") << QByteArray("abc\n") << 0;
    }
    void bindingStoresTheMacro()
    {
        QFETCH(QByteArray, repeatLine);
        QFETCH(int, param);
        const QByteArray events = "0x04 1 0\n10ms\n0x04 1 1\n";
        Buttoninterface page;
        page.show();
        QVERIFY(showMouse(page));
        // Written after the fill, which rewrites the files of the macros the mouse holds.
        QVERIFY(macroFiles(
            {{QStringLiteral("Fast.ini"), repeatLine + (repeatLine.isEmpty() ? "" : events)},
             {QStringLiteral("Slow.ini"), TwoEvents}}));
        emit PostMsg::GetInstance()->SigAddMacroButton();
        toolButton(page, "TopMusic")->click();
        toolButton(page, "DPI_10")->click();
        macroButton(page, QStringLiteral("Fast"))->click();

        MacroRecord expected;
        QVERIFY(LoadMacroRecord(QStringLiteral("Fast"), &expected));
        QCOMPARE(storedTriple(3), triple(6, 3, param));
        QCOMPARE(storedMacro(3), bytesOf(expected));
        QCOMPARE(SimulationControl::receivedRecords().size(), 1);
        QCOMPARE(text(page, "TopMusic"), prefix() + QStringLiteral("Fast"));
        QCOMPARE(page.Model().ButtonCategories.at(3), 6);
        QCOMPARE(page.Model().ButtonParams.at(3), param);
        QCOMPARE(currentPage(page, "stackedWidget"), QStringLiteral("page"));
        QCOMPARE(currentPage(page, "stackedWidget_2"), QStringLiteral("page_9"));

        // The row shows its macro checked when opened again.
        toolButton(page, "TopMusic")->click();
        QVERIFY(macroButton(page, QStringLiteral("Fast"))->isChecked());
    }

    // Asleep: the offline notice, the row and the mouse as they were, the chooser closed and back
    // on the row's stored function: the macro picked is not left checked.
    void offlineBindingChangesNothing()
    {
        QVERIFY(macroFiles({{QStringLiteral("Fast.ini"), TwoEvents}}));
        Buttoninterface page;
        QVERIFY(showMouse(page));
        const QString label = text(page, "TopMusic");
        toolButton(page, "TopMusic")->click();
        toolButton(page, "DPI_10")->click();
        const QByteArray before = SimulationControl::storedRecord(Mouse);
        QVERIFY(SimulationControl::setOnline(Mouse, false));
        QSignalSpy offline(PostMsg::GetInstance(), &PostMsg::SigMouseOffLineo);
        macroButton(page, QStringLiteral("Fast"))->click();
        QCOMPARE(offline.size(), 1);
        QCOMPARE(offline.at(0).at(0).toInt(), OfflineNotice::NotAnswering);
        QCOMPARE(text(page, "TopMusic"), label);
        QCOMPARE(SimulationControl::storedRecord(Mouse), before);
        QCOMPARE(currentPage(page, "stackedWidget"), QStringLiteral("page"));
        QVERIFY(!macroButton(page, QStringLiteral("Fast"))->isChecked());
        QVERIFY(!toolButton(page, "DPI_10")->isChecked());
    }

    // Deleting a macro gives its rows their factory function back (or the model's key
    // sequence), frees their key records, and sends the record once more at the end.
    void deleteRestoresDefaults_data()
    {
        QTest::addColumn<QString>("config"); // the model's KeyParam4 line, or the shipped one
        QTest::addColumn<QByteArray>("slot3");
        QTest::newRow("factory functions") << QString() << triple(1, 8, 0);
        QTest::newRow("multimedia default")
            << QStringLiteral("KeyParam4=0x05, 0x00, E9") << triple(5, 0, 0);
        QTest::newRow("combination default")
            << QStringLiteral("KeyParam4=0x05,0x00,0x00,Ctrl+V") << triple(5, 0, 0);
        QTest::newRow("unusable default")
            << QStringLiteral("KeyParam4=0x05,0x00") << triple(5, 0, 0);
    }
    void deleteRestoresDefaults()
    {
        QFETCH(QString, config);
        QFETCH(QByteArray, slot3);
        if (!config.isEmpty()) {
            QFile original(AppDir::filePath(QStringLiteral("usersetting/Config.ini")));
            QVERIFY(original.open(QIODevice::ReadOnly));
            QByteArray ini = original.readAll();
            QVERIFY(ini.contains("KeyParam4=0x01,0x08,0x00"));
            ini.replace("KeyParam4=0x01,0x08,0x00", config.toUtf8());
            QFile copy(dir.filePath(QStringLiteral("Config.ini")));
            QVERIFY(copy.open(QIODevice::WriteOnly));
            copy.write(ini);
            copy.close();
            ConfigIni::resetForTests(copy.fileName());
            QCOMPARE(ConfigIni::instance()
                         ->valueList(QStringLiteral("Drive1"), QStringLiteral("KeyParam4"))
                         .value(0),
                     QStringLiteral("0x05"));
        }
        Buttoninterface page;
        QVERIFY(showMouse(page));
        // Keys stored in both slots first, so that their freeing shows.
        page.SetKeyCombination(3, QStringLiteral("Ctrl+C"));
        page.SetKeyCombination(7, QStringLiteral("Ctrl+V"));
        QVERIFY(storedKeys(3) != QByteArray(int(sizeof(KeyRecord)), '\0'));
        const QString bound = prefix() + QStringLiteral("Gone");
        toolButton(page, "TopMusic")->setText(bound);
        toolButton(page, "Button8")->setText(bound);
        toolButton(page, "FireKey")->setText(prefix() + QStringLiteral("Gone2"));
        SimulationControl::clearLog();

        emit PostMsg::GetInstance()->SigDeleteMacroButton(bound);

        QCOMPARE(storedTriple(3), slot3);
        QCOMPARE(storedTriple(7), triple(2, 3, 0));
        QCOMPARE(storedKeys(7), QByteArray(int(sizeof(KeyRecord)), '\0'));
        const QString tag = QLatin1String(QTest::currentDataTag());
        const bool keysKept = tag.endsWith(QLatin1String("multimedia default")) ||
                              tag.endsWith(QLatin1String("combination default"));
        if (keysKept)
            QVERIFY(storedKeys(3).at(0) != char(0));
        else
            QCOMPARE(storedKeys(3), QByteArray(int(sizeof(KeyRecord)), '\0'));
        if (tag == QLatin1String("combination default"))
            QCOMPARE(text(page, "TopMusic"), QStringLiteral("Ctrl+V"));
        // A default the page cannot use assigns nothing: the row keeps its label.
        QCOMPARE(text(page, "TopMusic") == bound, tag == QLatin1String("unusable default"));
        QCOMPARE(text(page, "FireKey"), prefix() + QStringLiteral("Gone2"));
        QVERIFY(!toolButton(page, "TopMusic")->group()->checkedButton());
        // One send per row that got a function, then the last one.
        QCOMPARE(SimulationControl::receivedRecords().size(),
                 tag == QLatin1String("unusable default") ? 2 : 3);
        QCOMPARE(SimulationControl::receivedRecords().last(),
                 SimulationControl::storedRecord(Mouse));
    }

    // Only a full label binds: a row named like the macro but without the prefix is another
    // function and survives delete, rename and update.
    void onlyTheFullLabelBinds()
    {
        QVERIFY(macroFiles({{QStringLiteral("DPI+.ini"), TwoEvents}}));
        Buttoninterface page;
        QVERIFY(showMouse(page));
        toolButton(page, "BackKey")->setText(QStringLiteral("DPI+"));
        const QByteArray before = SimulationControl::storedRecord(Mouse);
        PostMsg *hub = PostMsg::GetInstance();
        QSignalSpy downloads(hub, &PostMsg::SigMacroDownLoadData);
        emit hub->SigMacroRename(QStringLiteral("DPI+"), QStringLiteral("Other"));
        emit hub->SigUpDataMacro(QStringLiteral("DPI+"), 1);
        emit hub->SigDeleteMacroButton(prefix() + QStringLiteral("DPI+"));
        QCOMPARE(text(page, "BackKey"), QStringLiteral("DPI+"));
        QCOMPARE(SimulationControl::storedRecord(Mouse), before);
        QCOMPARE(downloads.size(), 0);
    }

    // A rename relabels the row and renames the stored macro; a repeat change rewrites the
    // stored function's repeat with the record unchanged; a changed macro asks the macro page for
    // its record, once per bound row.
    void boundRowsFollowTheMacro()
    {
        QVERIFY(macroFiles({{QStringLiteral("abcdef.ini"), TwoEvents}}));
        Buttoninterface page;
        QVERIFY(showMouse(page));
        toolButton(page, "RightKey")->click();
        toolButton(page, "DPI_10")->click();
        macroButton(page, QStringLiteral("abcdef"))->click();
        QCOMPARE(storedTriple(1), triple(6, 1, 255));

        PostMsg *hub = PostMsg::GetInstance();
        QVERIFY(QDir(MacroFolder()).rename(QStringLiteral("abcdef.ini"), QStringLiteral("xy.ini")));
        emit hub->SigMacroRename(QStringLiteral("abcdef"), QStringLiteral("xy"));
        QCOMPARE(text(page, "RightKey"), prefix() + QStringLiteral("xy"));
        const MacroRecordBytes macro = storedMacro(1);
        QCOMPARE(int(macro.bytes.at(0)), 2);
        QCOMPARE(macro.bytes.mid(1, 30), QByteArray("xy") + QByteArray(28, '\0'));

        QVERIFY(
            macroFiles({{QStringLiteral("xy.ini"), QByteArray(TwoEvents).replace("255", "3")}}));
        emit hub->SigUpDataMacro(QStringLiteral("xy"), 1);
        QCOMPARE(storedTriple(1), triple(6, 1, 3));
        QCOMPARE(storedMacro(1), macro);

        QSignalSpy downloads(hub, &PostMsg::SigMacroDownLoadData);
        // The program's own wait after the save, not the tenth the other rows wait.
        PagePause::SetDelayScaleForTests(1.0);
        const auto shortenedAgain = qScopeGuard([] { PagePause::SetDelayScaleForTests(0.1); });
        QElapsedTimer waited;
        waited.start();
        emit hub->SigUpDataMacro(QStringLiteral("xy"), 0);
        QVERIFY(waited.elapsed() >= 1400);
        QCOMPARE(downloads.size(), 1);
        QCOMPARE(downloads.at(0).at(1).toInt(), 1);
        emit hub->SigUpDataMacro(QStringLiteral("xy"), 2);
        QCOMPARE(downloads.size(), 1);
    }

    // A saved macro reaches its bound rows through the macro page, which builds the same record
    // a binding built from the file.
    void updateThroughTheMacroPageStoresTheSameRecord()
    {
        Buttoninterface page;
        QVERIFY(showMouse(page));
        const QByteArray file = "255\n0x02 0 0\n40ms\n0x0B 1 0\n12ms\n0x0B 1 1\n10ms\n";
        QVERIFY(macroFiles({{QStringLiteral("Greeting.ini"), file}}));
        emit PostMsg::GetInstance()->SigAddMacroButton();
        toolButton(page, "TopMusic")->click();
        toolButton(page, "DPI_10")->click();
        macroButton(page, QStringLiteral("Greeting"))->click();
        const MacroRecordBytes bound = storedMacro(3);
        QCOMPARE(int(bound.bytes.at(31)), 3);

        Macro macroPage;
        macroPage.show();
        auto *list = child<QListWidget>(macroPage, "listWidgetHong");
        const QList<QListWidgetItem *> items =
            list->findItems(QStringLiteral("Greeting"), Qt::MatchExactly);
        QCOMPARE(items.size(), 1);
        list->setCurrentItem(items.first());
        // Cleared on the mouse, so that only the macro page's write can bring it back.
        DeviceLink::WriteRecord([](FlashDataMap &record) { record.Macros[3] = MacroRecord{}; });
        QVERIFY(storedMacro(3) != bound);
        emit PostMsg::GetInstance()->SigUpDataMacro(QStringLiteral("Greeting"), 0);
        QCOMPARE(storedMacro(3), bound);
        QCOMPARE(storedTriple(3), triple(6, 3, 255));
    }

    // What the user does to a bound macro, with the mouse asleep or awake, is what the mouse and
    // the macro folder hold once it has answered again: a refill never writes the mouse's older
    // copy over the user's file, nor brings back a macro the user deleted or renamed.
    void userActionSurvivesTheRefill_data()
    {
        QTest::addColumn<QString>("action"); // "save", "rename" or "delete"
        QTest::addColumn<bool>("asleep");
        for (const char *action : {"save", "rename", "delete"}) {
            QTest::addRow("%s, mouse asleep", action) << action << true;
            QTest::addRow("%s, mouse awake", action) << action << false;
        }
    }
    void userActionSurvivesTheRefill()
    {
        QFETCH(QString, action);
        QFETCH(bool, asleep);
        Buttoninterface page;
        page.show();
        QVERIFY(bindGreeting(page));
        const MacroRecordBytes boundBefore = storedMacro(3);
        QCOMPARE(storedTriple(3), triple(6, 3, 255));

        Macro macroPage;
        macroPage.show();
        auto *list = child<QListWidget>(macroPage, "listWidgetHong");
        list->setCurrentItem(list->findItems(QStringLiteral("Greeting"), Qt::MatchExactly).first());
        QVERIFY(SimulationControl::setOnline(Mouse, !asleep));
        QSignalSpy offline(PostMsg::GetInstance(), &PostMsg::SigMouseOffLineo);
        QVERIFY(actOnGreeting(macroPage, action));
        const QString name = action == QLatin1String("rename") ? QStringLiteral("Hello")
                                                               : QStringLiteral("Greeting");
        QCOMPARE(offline.isEmpty(), !asleep);
        // The notice says what was done and that it waits for the mouse.
        const int told = action == QLatin1String("save")     ? OfflineNotice::MacroWaits
                         : action == QLatin1String("rename") ? OfflineNotice::MacroRenamed
                                                             : OfflineNotice::MacroDeleted;
        for (const QList<QVariant> &notice : qAsConst(offline))
            QCOMPARE(notice.at(0).toInt(), told);
        if (asleep)
            QCOMPARE(storedMacro(3), boundBefore);
        // A language change refills the rows from the record the page holds.
        page.SlotAllLanguage(0);

        // The mouse answers again and is read whole: the refill, then the user's doing sent.
        QVERIFY(SimulationControl::setOnline(Mouse, true));
        offline.clear();
        QVERIFY(SimulatedMouse::select(mousePath));
        if (action == QLatin1String("delete")) {
            QTRY_COMPARE_EXPECTED(storedTriple(3), triple(1, 8, 0));
            QVERIFY(!macroFiles().contains(QStringLiteral("Greeting.ini")));
        } else {
            MacroRecord expected;
            QVERIFY(LoadMacroRecord(name, &expected));
            QTRY_COMPARE_EXPECTED(storedMacro(3), bytesOf(expected));
            QCOMPARE(storedTriple(3), triple(6, 3, action == QLatin1String("save") ? 253 : 255));
            QCOMPARE(text(page, "TopMusic"), prefix() + name);
            QVERIFY(macroFiles().contains(name + QStringLiteral(".ini")));
            QCOMPARE(name == QLatin1String("Hello"),
                     !macroFiles().contains(QStringLiteral("Greeting.ini")));
            QCOMPARE(macroFile(name), action == QLatin1String("save") ? SavedAgain : TwoEvents);
        }
        QVERIFY(offline.isEmpty());
        // Once taken, nothing is left to send: a further read sends the mouse only the record it
        // read, sent back.
        const QVector<QByteArray> echo{SimulationControl::storedRecord(Mouse)};
        QVector<QByteArray> sentAgain;
        QVERIFY(SimulatedMouse::select(mousePath, &sentAgain));
        QCOMPARE(sentAgain, echo);
    }

    // What waits for the mouse cannot be kept for the next run (the waiting file is a folder):
    // the notice that says so comes once the awake mouse holds what the user did, so that a
    // program ended under the notice leaves the macro folder and the mouse in step.
    void notKeptIsToldOnceTheMouseHoldsTheChange_data() { actionRows(); }
    void notKeptIsToldOnceTheMouseHoldsTheChange()
    {
        QFETCH(QString, action);
        Buttoninterface page;
        page.show();
        QVERIFY(bindGreeting(page));
        Macro macroPage;
        macroPage.show();
        QVERIFY(chooseMacro(macroPage, QStringLiteral("Greeting")));
        const QString waiting = UserDir::filePath(QStringLiteral("MacroWaiting.txt"));
        QVERIFY(QDir().mkpath(waiting));
        const auto cleanUp = qScopeGuard([waiting] {
            QDir(waiting).removeRecursively();
            MacroSync::Clear();
        });
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot keep the macros waiting"));
        QString told;
        QByteArray tripleWhenTold;
        MacroRecordBytes macroWhenTold;
        ModalDriver notice(
            [&](QWidget *modal) {
                if (!modal->inherits("SameMacro"))
                    return false;
                told = child<QLabel>(modal, QStringLiteral("label"))->text();
                tripleWhenTold = storedTriple(3);
                macroWhenTold = storedMacro(3);
                return true;
            },
            QStringLiteral("NewHong"));
        QVERIFY(actOnGreeting(macroPage, action));
        QVERIFY2(notice.fired(), qPrintable(notice.failure()));
        QCOMPARE(told, MacroTexts.text(0, NotKeptForMouseText, QString()));
        if (action == QLatin1String("delete")) {
            // The row is back on its button's factory function.
            QCOMPARE(tripleWhenTold, triple(1, 8, 0));
            return;
        }
        const QString name = action == QLatin1String("rename") ? QStringLiteral("Hello")
                                                               : QStringLiteral("Greeting");
        MacroRecord expected;
        QVERIFY(LoadMacroRecord(name, &expected));
        QCOMPARE(macroWhenTold, bytesOf(expected));
        QCOMPARE(tripleWhenTold, triple(6, 3, action == QLatin1String("save") ? 253 : 255));
    }

    // A macro saved while the mouse sleeps still waits for it after the program was closed and
    // started again: once the mouse answers, it holds the file's version, and nothing waits.
    void savedAsleepReachesTheMouseAfterARestart()
    {
        {
            Buttoninterface page;
            page.show();
            QVERIFY(bindGreeting(page));
            const MacroRecordBytes boundBefore = storedMacro(3);
            Macro macroPage;
            macroPage.show();
            auto *list = child<QListWidget>(macroPage, "listWidgetHong");
            list->setCurrentItem(
                list->findItems(QStringLiteral("Greeting"), Qt::MatchExactly).first());
            QVERIFY(SimulationControl::setOnline(Mouse, false));
            QSignalSpy offline(PostMsg::GetInstance(), &PostMsg::SigMouseOffLineo);
            QVERIFY(actOnGreeting(macroPage, QStringLiteral("save")));
            QVERIFY(!offline.isEmpty());
            QCOMPARE(storedMacro(3), boundBefore);
        }
        // The next run: its pages, and what waits read from the user folder.
        MacroSync::Reload();
        Buttoninterface page;
        page.show();
        page.SlotAllLanguage(0);
        Macro macroPage;
        QVERIFY(SimulationControl::setOnline(Mouse, true));
        QVERIFY(SimulatedMouse::select(mousePath));
        MacroRecord expected;
        QVERIFY(LoadMacroRecord(QStringLiteral("Greeting"), &expected));
        QTRY_COMPARE_EXPECTED(storedMacro(3), bytesOf(expected));
        QCOMPARE(storedTriple(3), triple(6, 3, 253));
        QCOMPARE(macroFile(QStringLiteral("Greeting")), SavedAgain);
        QVERIFY(MacroSync::Names(SelectedDeviceCacheName()).isEmpty());
        MacroSync::Reload();
        QVERIFY(MacroSync::Names(SelectedDeviceCacheName()).isEmpty());
    }

    // Two mice bind Greeting; the user saves, renames or deletes it while the first sleeps. The
    // second, awake, takes the file's doing when it is opened, and the first still takes it once
    // it answers: both end with what the macro folder holds.
    void aWaitingMacroReachesEveryMouseThatBindsIt_data() { actionRows(); }
    void aWaitingMacroReachesEveryMouseThatBindsIt()
    {
        QFETCH(QString, action);
        QVERIFY(loadDeviceSet(TwoMice));
        const auto builtIn = qScopeGuard([] { loadDeviceSet(QByteArray()); });
        Buttoninterface page;
        page.show();
        QVERIFY(bindGreeting(page, 1));
        QVERIFY(leaveDevicePage());
        QVERIFY(bindGreeting(page, 0));
        Macro macroPage;
        macroPage.show();
        auto *list = child<QListWidget>(macroPage, "listWidgetHong");
        list->setCurrentItem(list->findItems(QStringLiteral("Greeting"), Qt::MatchExactly).first());
        QVERIFY(SimulationControl::setOnline(Mouse, false));
        QSignalSpy offline(PostMsg::GetInstance(), &PostMsg::SigMouseOffLineo);
        QVERIFY(actOnGreeting(macroPage, action));
        QVERIFY(!offline.isEmpty());

        MacroRecord expected;
        if (action != QLatin1String("delete")) {
            const QString name = action == QLatin1String("rename") ? QStringLiteral("Hello")
                                                                   : QStringLiteral("Greeting");
            QVERIFY(LoadMacroRecord(name, &expected));
        }
        const QByteArray function = action == QLatin1String("delete")
                                        ? triple(1, 8, 0)
                                        : triple(6, 3, action == QLatin1String("save") ? 253 : 255);
        // The second mouse answers first, then the first wakes up and is opened again.
        QVERIFY(selectMouseOfModel(1));
        QTRY_COMPARE_EXPECTED(storedTriple(3, QStringLiteral("Mouse2")), function);
        QVERIFY(SimulationControl::setOnline(Mouse, true));
        QVERIFY(selectMouseOfModel(0));
        QTRY_COMPARE_EXPECTED(storedTriple(3), function);
        for (const QString &mouse : {Mouse, QStringLiteral("Mouse2")}) {
            if (action != QLatin1String("delete"))
                QCOMPARE(storedMacro(3, mouse), bytesOf(expected));
        }
        QCOMPARE(macroFiles().contains(QStringLiteral("Greeting.ini")),
                 action == QLatin1String("save"));
    }

    // What waits in this folder is for the mice that bound the name when the user acted. A mouse of
    // another model, configured elsewhere with macros of its own named as this folder's, is opened
    // here for the first time after the built-in mouse took (or still has to take) the deletion of
    // "gone" or a new version of "twin": its rows show its macros, and the mouse keeps its bindings
    // and events; the folder's "twin" stays as the user saved it. So also for what an older
    // version's waiting list holds.
    void aMouseThatDidNotBindTheNameKeepsItsMacros_data()
    {
        QTest::addColumn<QString>("action");  // "delete" gone, or "save" twin
        QTest::addColumn<QString>("builtIn"); // "took it", "asleep" or "older file"
        for (const char *action : {"delete", "save"}) {
            QTest::addRow("%s, the built-in mouse took it", action) << action << "took it";
            QTest::addRow("%s, the built-in mouse asleep", action) << action << "asleep";
            QTest::addRow("%s, an older version's waiting list", action) << action << "older file";
        }
    }
    void aMouseThatDidNotBindTheNameKeepsItsMacros()
    {
        QFETCH(QString, action);
        QFETCH(QString, builtIn);
        QVERIFY(loadDeviceSet(TwoMice));
        const auto builtInSet = qScopeGuard([] { loadDeviceSet(QByteArray()); });
        const QString other = QStringLiteral("Mouse2");
        // Elsewhere: the other mouse's own gone on its fourth row (slot 4), twin on its fifth
        // (slot 3).
        QVERIFY(selectMouseOfModel(1));
        const QString otherDevice = SelectedDeviceCacheName();
        const MacroRecord gone = BuildMacroRecord(
            QStringLiteral("gone"), {MacroEvent::Key(0x0A, 1, true), MacroEvent::Pause(30),
                                     MacroEvent::Key(0x0A, 1, false)});
        const MacroRecord twin = BuildMacroRecord(
            QStringLiteral("twin"), {MacroEvent::Key(0x0B, 1, true), MacroEvent::Pause(40),
                                     MacroEvent::Key(0x0B, 1, false)});
        QCOMPARE(DeviceLink::WriteRecord([&](FlashDataMap &record) {
                     record.ButtonFunctions[4] = {FunctionCategory::Macro, 4, 2};
                     record.Macros[4] = gone;
                     record.ButtonFunctions[3] = {FunctionCategory::Macro, 3, 254};
                     record.Macros[3] = twin;
                 }),
                 DeviceLink::Write::Sent);
        const QByteArray elsewhere = SimulationControl::storedRecord(other);

        // Here: the folder's own gone and twin, bound on the built-in mouse's same rows.
        Buttoninterface page;
        page.show();
        QVERIFY(showMouse(page, 0));
        const QString builtInDevice = SelectedDeviceCacheName();
        QVERIFY(builtInDevice != otherDevice);
        QVERIFY(macroFiles(
            {{QStringLiteral("gone.ini"), TwoEvents}, {QStringLiteral("twin.ini"), TwoEvents}}));
        emit PostMsg::GetInstance()->SigAddMacroButton();
        bindMacro(page, "StartPause", QStringLiteral("gone"));
        bindMacro(page, "TopMusic", QStringLiteral("twin"));
        QCOMPARE(storedTriple(4), triple(6, 4, 255));
        QCOMPARE(storedTriple(3), triple(6, 3, 255));
        const QString name =
            action == QLatin1String("delete") ? QStringLiteral("gone") : QStringLiteral("twin");
        if (builtIn == QLatin1String("older file")) {
            // As the previous version leaves it once the built-in mouse took it: a taken line,
            // and no word of whom the entry is for.
            if (action == QLatin1String("delete"))
                QVERIFY(QFile::remove(QDir(MacroFolder()).filePath(QStringLiteral("gone.ini"))));
            else
                QVERIFY(macroFiles({{QStringLiteral("gone.ini"), TwoEvents},
                                    {QStringLiteral("twin.ini"), SavedAgain}}));
            const QByteArray tag = action == QLatin1String("delete") ? "removed" : "changed";
            QFile waiting(UserDir::filePath(QStringLiteral("MacroWaiting.txt")));
            QVERIFY(waiting.open(QIODevice::WriteOnly));
            waiting.write(tag + '\t' + name.toUtf8() + "\ntaken\t" + tag + '\t' +
                          builtInDevice.toUtf8() + '\t' + name.toUtf8() + '\n');
            waiting.close();
            MacroSync::Reload();
        } else {
            Macro macroPage;
            macroPage.show();
            QVERIFY(chooseMacro(macroPage, name));
            QVERIFY(SimulationControl::setOnline(Mouse, builtIn != QLatin1String("asleep")));
            QVERIFY(actOnGreeting(macroPage, action, name));
            QVERIFY(MacroSync::Names(otherDevice).isEmpty());
            if (builtIn == QLatin1String("took it")) {
                // The built-in mouse answers again and takes it: nothing waits any more.
                QVERIFY(selectMouseOfModel(0));
                QVERIFY(queuedCallsRan());
                QTRY_VERIFY_EXPECTED(MacroSync::Names(builtInDevice).isEmpty());
                if (action == QLatin1String("delete"))
                    QVERIFY(storedTriple(4).at(0) != char(FunctionCategory::Macro));
                else
                    QCOMPARE(storedTriple(3), triple(6, 3, 253));
            } else {
                QCOMPARE(MacroSync::Names(builtInDevice), QStringList{name});
            }
        }
        const QByteArray folderTwin = macroFile(QStringLiteral("twin"));

        // The other mouse is opened here for the first time.
        QVERIFY(selectMouseOfModel(1));
        QVERIFY(queuedCallsRan());
        COMPARE_RECORDS(SimulationControl::storedRecord(other), elsewhere);
        QCOMPARE(text(page, "StartPause"), prefix() + QStringLiteral("gone"));
        QCOMPARE(text(page, "TopMusic"), prefix() + QStringLiteral("twin"));
        QCOMPARE(macroFile(QStringLiteral("twin")), folderTwin);
        QVERIFY(MacroSync::Names(otherDevice).isEmpty());
    }

    // An import the mouse takes is the user's newest word on its macros: a file of the same name
    // takes the imported events, the macro page shows them, a macro new to the folder joins its
    // list, and a version of that name waiting for the mouse waits no more.
    void importReplacesTheMacroFiles()
    {
        Buttoninterface page;
        page.show();
        QVERIFY(bindGreeting(page));
        Macro macroPage;
        macroPage.show();
        auto *list = child<QListWidget>(macroPage, "listWidgetHong");
        list->setCurrentItem(list->findItems(QStringLiteral("Greeting"), Qt::MatchExactly).first());
        QCOMPARE(child<QListWidget>(macroPage, "listWidgetKey")->count(), 3);
        // Saved while the mouse slept, in an earlier run: the file's version waits.
        QVERIFY(MacroSync::Changed(QStringLiteral("Greeting")));

        const MacroEvents imported{MacroEvent::Key(0x05, 1, true), MacroEvent::Pause(40),
                                   MacroEvent::Key(0x05, 1, false), MacroEvent::Pause(20),
                                   MacroEvent::Key(0x06, 1, true)};
        FlashDataMap record = state().CurrentFlashData.get();
        record.Macros[3] = BuildMacroRecord(QStringLiteral("Greeting"), imported);
        record.ButtonFunctions[3] = {FunctionCategory::Macro, 3, 3};
        record.Macros[4] = BuildMacroRecord(QStringLiteral("Fresh"), imported.mid(0, 3));
        record.ButtonFunctions[4] = {FunctionCategory::Macro, 4, 254};
        QVERIFY(importRecord(page, record));

        QCOMPARE(storedMacro(3), bytesOf(record.Macros[3]));
        QCOMPARE(macroFile(QStringLiteral("Greeting")),
                 QByteArray("3\n0x05 1 0\n40ms\n0x05 1 1\n20ms\n0x06 1 0\n"));
        QCOMPARE(macroFile(QStringLiteral("Fresh")), QByteArray("254\n0x05 1 0\n40ms\n0x05 1 1\n"));
        QCOMPARE(macroPage.ShownEvents(), imported);
        QCOMPARE(macroPage.RepeatValue(), 3);
        QCOMPARE(list->findItems(QStringLiteral("Fresh"), Qt::MatchExactly).size(), 1);
        QVERIFY(!MacroSync::IsChanged(QStringLiteral("Greeting"), SelectedDeviceCacheName()));

        // The mouse answers again: nothing older is sent over the import, only the record read
        // is sent back.
        const QVector<QByteArray> echo{SimulationControl::storedRecord(Mouse)};
        QVector<QByteArray> sentAfterImport;
        QVERIFY(SimulatedMouse::select(mousePath, &sentAfterImport));
        QCOMPARE(sentAfterImport, echo);
        QCOMPARE(storedMacro(3), bytesOf(record.Macros[3]));
    }

    // An import stopped midway, as by a kill, over a macro saved while the mouse slept: once the
    // mouse answers in the next run, the macro file and the mouse agree, both as before (and the
    // saved version, which waited, reaches the mouse) or both as imported. A save made in the next
    // run before the mouse answered is newer than the import, and is what both end with.
    void stoppedImportAgreesAfterARestart_data()
    {
        QTest::addColumn<int>("stop"); // UpDataParam::ImportStop
        QTest::addColumn<bool>("savedMeanwhile");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("repeat");
        const QByteArray waiting = QByteArray(TwoEvents).replace("255", "3");
        const QByteArray imported = "254\n0x05 1 0\n40ms\n0x05 1 1\n";
        QTest::newRow("before the mouse took it")
            << int(UpDataParam::ImportStop::BeforeTheDevice) << false << waiting << 3;
        QTest::newRow("before the macro files were written")
            << int(UpDataParam::ImportStop::BeforeTheFiles) << false << imported << 254;
        QTest::newRow("before the macro files were written, saved while asleep")
            << int(UpDataParam::ImportStop::BeforeTheFiles) << true << SavedAgain << 253;
    }
    void stoppedImportAgreesAfterARestart()
    {
        QFETCH(int, stop);
        QFETCH(bool, savedMeanwhile);
        QFETCH(QByteArray, file);
        QFETCH(int, repeat);
        const QByteArray waiting = QByteArray(TwoEvents).replace("255", "3");
        const MacroRecord imported = BuildMacroRecord(
            QStringLiteral("Greeting"), {MacroEvent::Key(0x05, 1, true), MacroEvent::Pause(40),
                                         MacroEvent::Key(0x05, 1, false)});
        {
            Buttoninterface page;
            page.show();
            QVERIFY(bindGreeting(page));
            QVERIFY(macroFiles({{QStringLiteral("Greeting.ini"), waiting}}));
            QVERIFY(MacroSync::Changed(QStringLiteral("Greeting")));
            FlashDataMap record = state().CurrentFlashData.get();
            record.Macros[3] = imported;
            record.ButtonFunctions[3] = {FunctionCategory::Macro, 3, 254};
            QVERIFY(importRecord(page, record, UpDataParam::ImportStop(stop)));
            QCOMPARE(storedMacro(3) == bytesOf(imported),
                     stop == int(UpDataParam::ImportStop::BeforeTheFiles));
            QCOMPARE(macroFile(QStringLiteral("Greeting")), waiting);
        }
        // The next run: its pages, what waits read from the user folder, the mouse read again.
        MacroSync::Reload();
        Buttoninterface page;
        page.show();
        page.SlotAllLanguage(0);
        Macro macroPage;
        if (savedMeanwhile) {
            auto *list = child<QListWidget>(macroPage, "listWidgetHong");
            list->setCurrentItem(
                list->findItems(QStringLiteral("Greeting"), Qt::MatchExactly).first());
            QVERIFY(SimulationControl::setOnline(Mouse, false));
            QVERIFY(actOnGreeting(macroPage, QStringLiteral("save")));
            QVERIFY(SimulationControl::setOnline(Mouse, true));
        }
        QVERIFY(SimulatedMouse::select(mousePath));
        QTRY_COMPARE_EXPECTED(macroFile(QStringLiteral("Greeting")), file);
        MacroRecord expected;
        QVERIFY(LoadMacroRecord(QStringLiteral("Greeting"), &expected));
        QTRY_COMPARE_EXPECTED(storedMacro(3), bytesOf(expected));
        QCOMPARE(storedTriple(3), triple(6, 3, repeat));
        QTRY_VERIFY_EXPECTED(MacroSync::Names(SelectedDeviceCacheName()).isEmpty());
        QVERIFY(!MacroImportMark::Waits(SelectedDeviceCacheName()));
    }

    // An edit of a bound macro not saved before an import that holds the macro is older than the
    // import: the macro page shows the imported macro with Save inactive, and leaving the device
    // page writes nothing over it. The page built again, the file and the mouse, once it answers
    // again, hold the import.
    void importReplacesAnUnsavedEdit()
    {
        Buttoninterface page;
        page.show();
        QVERIFY(bindGreeting(page));
        const MacroEvents imported{MacroEvent::Key(0x05, 1, true), MacroEvent::Pause(40),
                                   MacroEvent::Key(0x05, 1, false)};
        FlashDataMap record = state().CurrentFlashData.get();
        record.Macros[3] = BuildMacroRecord(QStringLiteral("Greeting"), imported);
        record.ButtonFunctions[3] = {FunctionCategory::Macro, 3, 3};
        const QByteArray importedFile = "3\n0x05 1 0\n40ms\n0x05 1 1\n";
        {
            Macro macroPage;
            macroPage.show();
            auto *list = child<QListWidget>(macroPage, "listWidgetHong");
            list->setCurrentItem(
                list->findItems(QStringLiteral("Greeting"), Qt::MatchExactly).value(0));
            // A's press (with the delay after it) and release deleted, not saved.
            auto *events = child<QListWidget>(macroPage, "listWidgetKey");
            for (int i = 0; i < 2; ++i) {
                events->setCurrentRow(0);
                toolButton(macroPage, "DeleteKey")->click();
            }
            QCOMPARE(macroPage.ShownEvents(), MacroEvents());
            QVERIFY(toolButton(macroPage, "Save")->isEnabled());

            QVERIFY(importRecord(page, record));
            QCOMPARE(storedMacro(3), bytesOf(record.Macros[3]));
            QCOMPARE(macroPage.ShownEvents(), imported);
            QCOMPARE(macroPage.RepeatValue(), 3);
            QVERIFY(!toolButton(macroPage, "Save")->isEnabled());

            macroPage.LeavePage(MacroSync::CurrentOpenMouse(), LeaveTell::StayOnPage);
            QCOMPARE(macroFile(QStringLiteral("Greeting")), importedFile);
            QVERIFY(!MacroSync::IsChanged(QStringLiteral("Greeting"), SelectedDeviceCacheName()));
        }
        Macro again;
        again.show();
        auto *list = child<QListWidget>(again, "listWidgetHong");
        list->setCurrentItem(
            list->findItems(QStringLiteral("Greeting"), Qt::MatchExactly).value(0));
        QCOMPARE(again.ShownEvents(), imported);

        // The mouse answers again: nothing older is sent over the import, only the record read
        // is sent back.
        const QVector<QByteArray> echo{SimulationControl::storedRecord(Mouse)};
        QVector<QByteArray> sentAgain;
        QVERIFY(SimulatedMouse::select(mousePath, &sentAgain));
        QCOMPARE(sentAgain, echo);
        QCOMPARE(storedMacro(3), bytesOf(record.Macros[3]));
    }

    // An import the mouse took whose macro files cannot be written says so over the button page:
    // the mouse has the imported macros and their files follow; standard error names the folder.
    // The mouse keeps the import.
    void importWithoutItsMacroFilesIsTold()
    {
        Buttoninterface page;
        page.show();
        QVERIFY(showMouse(page));
        FlashDataMap record = state().CurrentFlashData.get();
        record.Macros[3] =
            BuildMacroRecord(QStringLiteral("Greeting"), {MacroEvent::Key(0x05, 1, true)});
        record.ButtonFunctions[3] = {FunctionCategory::Macro, 3, 3};
        // Nothing can be written where the macro folder was.
        QVERIFY(QDir(MacroFolder()).removeRecursively());
        QFile blocking(MacroFolder());
        QVERIFY(blocking.open(QIODevice::WriteOnly));
        blocking.close();
        QTest::ignoreMessage(
            QtWarningMsg,
            QRegularExpression(QStringLiteral("could not all be written .*") +
                               QRegularExpression::escape(QDir::toNativeSeparators(MacroFolder())) +
                               QStringLiteral("$")));
        QString told;
        ModalDriver notice(ModalDriver::keepingText(QStringLiteral("UpDateWarning"), &told),
                           QStringLiteral("NewHong"));
        QVERIFY(importRecord(page, record));
        QVERIFY2(notice.fired(), qPrintable(notice.failure()));
        QCOMPARE(told, MacroTexts.text(0, ImportNotWrittenText, QString()));
        QVERIFY(!told.isEmpty());
        QCOMPARE(storedMacro(3), bytesOf(record.Macros[3]));
        QVERIFY(QFile::remove(MacroFolder()));
    }

    // An import the mouse took while the macro folder was read-only: the user is told, the import
    // stays marked and its macro's name is not taken, so that nothing older is sent over it; the
    // macro page shows what the mouse holds. Once the folder can be written, the mouse's next
    // answer writes the file: file, page and mouse agree, and the mark is gone.
    void importIntoAReadOnlyFolderIsFinishedLater()
    {
        Buttoninterface page;
        page.show();
        QVERIFY(bindGreeting(page));
        const QString device = SelectedDeviceCacheName();
        Macro macroPage;
        macroPage.show();
        QVERIFY(chooseMacro(macroPage, QStringLiteral("Greeting")));
        // Saved while the mouse slept, in an earlier run: the file's version waits.
        QVERIFY(MacroSync::Changed(QStringLiteral("Greeting")));
        const MacroEvents imported{MacroEvent::Key(0x05, 1, true), MacroEvent::Pause(40),
                                   MacroEvent::Key(0x05, 1, false), MacroEvent::Pause(20),
                                   MacroEvent::Key(0x06, 1, true)};
        FlashDataMap record = state().CurrentFlashData.get();
        record.Macros[3] = BuildMacroRecord(QStringLiteral("Greeting"), imported);
        record.ButtonFunctions[3] = {FunctionCategory::Macro, 3, 3};
        const QByteArray importedFile = "3\n0x05 1 0\n40ms\n0x05 1 1\n20ms\n0x06 1 0\n";
        {
            RefusedWrites refused(MacroFolder());
            QVERIFY2(refused.failure().isEmpty(), qPrintable(refused.failure()));
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("could not all be written"));
            ModalDriver notice(ModalDriver::named(QStringLiteral("UpDateWarning")),
                               QStringLiteral("NewHong"));
            QVERIFY(importRecord(page, record));
            QVERIFY2(notice.fired(), qPrintable(notice.failure()));
            QCOMPARE(storedMacro(3), bytesOf(record.Macros[3]));
            QCOMPARE(macroFile(QStringLiteral("Greeting")), TwoEvents);
            QVERIFY(MacroImportMark::Waits(device));
            QVERIFY(MacroSync::IsChanged(QStringLiteral("Greeting"), device));
            QCOMPARE(macroPage.ShownEvents(), imported);
            QCOMPARE(macroPage.RepeatValue(), 3);
            QVERIFY(!toolButton(macroPage, "Save")->isEnabled());

            // The mouse answers while the folder is still read-only: it keeps the import, the
            // page too, and the user is not told again.
            ModalDriver again(ModalDriver::named(QStringLiteral("UpDateWarning")),
                              QStringLiteral("NewHong"));
            const QVector<QByteArray> echo{SimulationControl::storedRecord(Mouse)};
            QVector<QByteArray> sent;
            QVERIFY(SimulatedMouse::select(mousePath, &sent));
            QVERIFY(queuedCallsRan());
            QCOMPARE(sent + SimulationControl::receivedRecords(), echo);
            QVERIFY(!again.fired());
            QCOMPARE(macroPage.ShownEvents(), imported);
            QVERIFY(MacroImportMark::Waits(device));
        }
        QVERIFY(SimulatedMouse::select(mousePath));
        QTRY_COMPARE_EXPECTED(macroFile(QStringLiteral("Greeting")), importedFile);
        QCOMPARE(storedMacro(3), bytesOf(record.Macros[3]));
        QCOMPARE(storedTriple(3), triple(6, 3, 3));
        QCOMPARE(macroPage.ShownEvents(), imported);
        QVERIFY(!toolButton(macroPage, "Save")->isEnabled());
        QVERIFY(!MacroImportMark::Waits(device));
        QTRY_VERIFY_EXPECTED(MacroSync::Names(device).isEmpty());
        // A page built anew shows the file, which holds the import.
        Macro rebuilt;
        rebuilt.show();
        QVERIFY(chooseMacro(rebuilt, QStringLiteral("Greeting")));
        QCOMPARE(rebuilt.ShownEvents(), imported);
    }

    // A save stopped right after the macro's file was replaced, as by a kill: the name was
    // recorded as waiting before, so after a restart the mouse gets the saved events when it
    // answers.
    void saveStoppedAfterItsFileReachesTheMouseAfterARestart()
    {
        {
            Buttoninterface page;
            page.show();
            QVERIFY(bindGreeting(page));
            // An earlier version that the mouse took: nothing waits for it when the page opens.
            QVERIFY(MacroSync::Changed(QStringLiteral("Greeting")));
            QVERIFY(MacroSync::Taken(QStringLiteral("Greeting"), SelectedDeviceCacheName()));
            Macro macroPage;
            macroPage.show();
            QVERIFY(chooseMacro(macroPage, QStringLiteral("Greeting")));
            Macro::StopSaveAfterTheFileForTests(true);
            const auto goesOn = qScopeGuard([] { Macro::StopSaveAfterTheFileForTests(false); });
            QSignalSpy saved(PostMsg::GetInstance(), &PostMsg::SigUpDataMacro);
            QVERIFY(actOnGreeting(macroPage, QStringLiteral("save")));
            QCOMPARE(saved.size(), 0);
            QCOMPARE(storedTriple(3), triple(6, 3, 255));
        }
        // The next run: its pages, what waits read from the user folder, the mouse read again.
        MacroSync::Reload();
        Buttoninterface page;
        page.show();
        page.SlotAllLanguage(0);
        Macro macroPage;
        QVERIFY(SimulatedMouse::select(mousePath));
        MacroRecord expected;
        QVERIFY(LoadMacroRecord(QStringLiteral("Greeting"), &expected));
        QTRY_COMPARE_EXPECTED(storedMacro(3), bytesOf(expected));
        QCOMPARE(storedTriple(3), triple(6, 3, 253));
        QCOMPARE(macroFile(QStringLiteral("Greeting")), SavedAgain);
        QTRY_VERIFY_EXPECTED(MacroSync::Names(SelectedDeviceCacheName()).isEmpty());
    }

    // An import that binds the shown macro only beyond the page's rows (slots 12 to 15), whose
    // files the button page does not write, leaves an unsaved edit of it on the page.
    void importBindingTheMacroBeyondTheRowsKeepsAnEdit()
    {
        Buttoninterface page;
        page.show();
        QVERIFY(bindGreeting(page));
        Macro macroPage;
        macroPage.show();
        QVERIFY(chooseMacro(macroPage, QStringLiteral("Greeting")));
        // A's press (with the delay after it) and release deleted, not saved.
        auto *events = child<QListWidget>(macroPage, "listWidgetKey");
        for (int i = 0; i < 2; ++i) {
            events->setCurrentRow(0);
            toolButton(macroPage, "DeleteKey")->click();
        }
        QCOMPARE(macroPage.ShownEvents(), MacroEvents());
        FlashDataMap record = state().CurrentFlashData.get();
        record.ButtonFunctions[3] = {FunctionCategory::MouseButton, 8, 0};
        record.Macros[3] = MacroRecord{};
        for (int slot : {12, 15}) {
            record.ButtonFunctions[slot] = {FunctionCategory::Macro, 5, 3};
            record.Macros[slot] =
                BuildMacroRecord(QStringLiteral("Greeting"), {MacroEvent::Key(0x05, 1, true)});
        }
        QVERIFY(importRecord(page, record));
        QCOMPARE(storedMacro(12), bytesOf(record.Macros[12]));
        QCOMPARE(macroPage.ShownEvents(), MacroEvents());
        QVERIFY(toolButton(macroPage, "Save")->isEnabled());
        QCOMPARE(macroFile(QStringLiteral("Greeting")), TwoEvents);
    }

    // A macro still asleep when the mouse is read again is sent when it answers; a send it does
    // not take shows the offline notice and waits for the next answer.
    void refusedSendWaits()
    {
        Buttoninterface page;
        page.show();
        QVERIFY(bindGreeting(page));
        QVERIFY(macroFiles(
            {{QStringLiteral("Greeting.ini"), QByteArray(TwoEvents).replace("255", "3")}}));
        MacroSync::Changed(QStringLiteral("Greeting"));
        // The mouse answers the read, then takes no record.
        SimulationControl::setNoAnswer(QStringLiteral("ProtocolDataUpdate"), -1);
        QSignalSpy offline(PostMsg::GetInstance(), &PostMsg::SigMouseOffLineo);
        QVERIFY(SimulatedMouse::select(mousePath));
        QTRY_COMPARE_EXPECTED(offline.size(), 1);
        QCOMPARE(storedTriple(3), triple(6, 3, 255));
        QVERIFY(MacroSync::IsChanged(QStringLiteral("Greeting"), SelectedDeviceCacheName()));
        SimulationControl::setNoAnswer(QStringLiteral("ProtocolDataUpdate"), 0);
        QVERIFY(SimulatedMouse::select(mousePath));
        QTRY_COMPARE_EXPECTED(storedTriple(3), triple(6, 3, 3));
        QCOMPARE(macroFile(QStringLiteral("Greeting")), QByteArray(TwoEvents).replace("255", "3"));
    }

    // A macro file longer than the mouse holds is not bound cut short: the limit notice, nothing
    // sent, the row as it was.
    void tooLongMacroIsNotBound()
    {
        QByteArray file = "1\n";
        for (int i = 0; i < 71; ++i)
            file += "0x05 1 0\n";
        Buttoninterface page;
        page.show();
        QVERIFY(showMouse(page));
        QVERIFY(macroFiles({{QStringLiteral("Long.ini"), file}}));
        emit PostMsg::GetInstance()->SigAddMacroButton();
        const QString label = text(page, "TopMusic");
        const QByteArray before = SimulationControl::storedRecord(Mouse);
        toolButton(page, "TopMusic")->click();
        toolButton(page, "DPI_10")->click();
        ModalDriver notice(ModalDriver::named(QStringLiteral("KeyNumberLimit")),
                           QStringLiteral("NewHong"));
        macroButton(page, QStringLiteral("Long"))->click();
        QVERIFY2(notice.fired(), qPrintable(notice.failure()));
        QCOMPARE(SimulationControl::receivedRecords().size(), 0);
        QCOMPARE(SimulationControl::storedRecord(Mouse), before);
        QCOMPARE(text(page, "TopMusic"), label);
    }

    void keySequenceDefaults_data()
    {
        QTest::addColumn<QStringList>("value");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("usage");
        QTest::addColumn<QString>("combination");
        QTest::newRow("none") << QStringList{} << int(KeySequenceDefault::None) << 0 << "";
        QTest::newRow("other category")
            << QStringList{"0x01", "0x00", "E9"} << int(KeySequenceDefault::None) << 0 << "";
        QTest::newRow("multimedia") << QStringList{"0x05", "0x00", "E9"}
                                    << int(KeySequenceDefault::Multimedia) << 0xE9 << "";
        QTest::newRow("multimedia 0x") << QStringList{"0x05", "0x00", "0xea"}
                                       << int(KeySequenceDefault::Multimedia) << 0xEA << "";
        QTest::newRow("combination") << QStringList{"0x05", "0x00", "0x00", "Ctrl+V"}
                                     << int(KeySequenceDefault::Combination) << 0 << "Ctrl+V";
        QTest::newRow("two elements")
            << QStringList{"0x05", "0x00"} << int(KeySequenceDefault::Unusable) << 0 << "";
    }
    void keySequenceDefaults()
    {
        QFETCH(QStringList, value);
        QFETCH(int, kind);
        QFETCH(int, usage);
        QFETCH(QString, combination);
        const KeySequenceDefault parsed = ParseKeySequenceDefault(value);
        QCOMPARE(int(parsed.What), kind);
        QCOMPARE(parsed.UsageByte, usage);
        QCOMPARE(parsed.Text, combination);
    }

    // The device's profile answer comes from its event thread, which waits for the page.
    void profilesFollowTheDevice()
    {
        Buttoninterface page;
        auto *box = child<QComboBox>(page, "ProjectChoose");
        QVERIFY(
            runOnWorkerThread([] { emit PostMsg::GetInstance()->SigUpDataConfigUI(4, 2, true); }));
        QCOMPARE(box->count(), 4);
        QCOMPARE(box->currentIndex(), 2);
        QVERIFY(box->isEnabled());
        QVERIFY(
            runOnWorkerThread([] { emit PostMsg::GetInstance()->SigUpDataConfigUI(0, 3, false); }));
        QCOMPARE(box->count(), 1);
        QCOMPARE(box->currentIndex(), 0);
        QVERIFY(!box->isEnabled());
    }

    // Online the pick reaches the device; asleep the profile shown before the press comes back.
    void profilePick()
    {
        Buttoninterface page;
        QVERIFY(showMouse(page));
        auto *box = child<QComboBox>(page, "ProjectChoose");
        QVERIFY(QMetaObject::invokeMethod(&page, "SlotUpDataConfigUI", Q_ARG(int, 4), Q_ARG(int, 0),
                                          Q_ARG(bool, true)));
        QVERIFY(QMetaObject::invokeMethod(&page, "on_ProjectChoose_activated", Q_ARG(int, 1)));
        QCOMPARE(SimulationControl::profile(Mouse), 1);

        QVERIFY(SimulationControl::setOnline(Mouse, false));
        QSignalSpy offline(PostMsg::GetInstance(), &PostMsg::SigMouseOffLineo);
        box->setCurrentIndex(3);
        QVERIFY(QMetaObject::invokeMethod(&page, "on_ProjectChoose_activated", Q_ARG(int, 3)));
        QCOMPARE(box->currentIndex(), 0); // pressIndex: nothing was pressed
        QCOMPARE(offline.size(), 1);
        QCOMPARE(SimulationControl::profile(Mouse), 1);

        // Awake, but the switch does not reach the mouse: the box goes back to the profile the
        // mouse is on and the offline notice tells the user, as when it is asleep.
        QVERIFY(SimulationControl::setOnline(Mouse, true));
        SimulationControl::setNoAnswer(QStringLiteral("UsbServer_SetCurrentConfig"), 1);
        static_cast<MyConmboBox *>(box)->pressIndex = 1;
        box->setCurrentIndex(2);
        QVERIFY(QMetaObject::invokeMethod(&page, "on_ProjectChoose_activated", Q_ARG(int, 2)));
        QCOMPARE(box->currentIndex(), 1);
        QCOMPARE(offline.size(), 2);
        QCOMPARE(SimulationControl::profile(Mouse), 1);
        QCOMPARE(DeviceState::instance()->RereadWhenOnline.load(),
                 DeviceState::instance()->Selection.generation());
        DeviceState::instance()->KeepOfflineNotice = 0;
    }

    // The program killed while the user renames a bound macro, at each point of the rename: the
    // next start finds the macro under one name, the new one, and once the mouse has answered it
    // holds the macro under that name too, with nothing left waiting. A real run of this test
    // program, on the test's user folder and devices, is killed there. The same holds for a mark
    // of the rename that lost the wait written with it.
    void renameKilledLeavesOneName_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("markAlone"); // the list of what waits holds the mark alone
        QTest::newRow("its wait recorded") << int(MacroSync::RenameStep::WaitRecorded) << false;
        QTest::newRow("its file renamed") << int(MacroSync::RenameStep::FileRenamed) << false;
        QTest::newRow("the rename done") << int(MacroSync::RenameStep::MarkDropped) << false;
        QTest::newRow("the mouse sent the new name") << MouseSentStep << false;
        // The folder knows the mouse by its cache, which binds the old name.
        QTest::newRow("its mark alone, the file not renamed")
            << int(MacroSync::RenameStep::WaitRecorded) << true;
        QTest::newRow("its mark alone, the file renamed")
            << int(MacroSync::RenameStep::FileRenamed) << true;
    }
    void renameKilledLeavesOneName()
    {
        QFETCH(int, step);
        QFETCH(bool, markAlone);
        if (qEnvironmentVariableIsSet(RenameStopVariable)) {
            renameUntilStopped(step, markAlone);
            return;
        }
        // Devices of their own, as they left the factory, which the killed run shares.
        QTemporaryDir runFolder;
        QVERIFY(runFolder.isValid());
        const QString devices = runFolder.filePath(QStringLiteral("devices"));
        mousePath = SimulatedMouse::start(devices);
        const auto testsDevices =
            qScopeGuard([this] { mousePath = SimulatedMouse::start(stateFolder()); });
        {
            // Its own temporary files go with the test's.
            OwnProcess run(QStringLiteral("renameKilledLeavesOneName:") + QTest::currentDataTag(),
                           {{QString::fromLatin1(RenameStopVariable), QString::number(step)},
                            {QString::fromLatin1(RenameHomeVariable), QDir::homePath()},
                            {QString::fromLatin1(RenameStateVariable), devices},
                            {QStringLiteral("TMPDIR"), runFolder.path()}});
            QVERIFY2(run.waitForOutput(StoppedForTheKill),
                     qPrintable(QStringLiteral("the run did not reach the point; it wrote:\n%1")
                                    .arg(QString::fromLocal8Bit(run.outputSoFar().right(6000)))));
            QVERIFY2(run.kill(), "the run outlived its kill");
        }
        if (markAlone) {
            QFile waiting(UserDir::filePath(QStringLiteral("MacroWaiting.txt")));
            QVERIFY2(waiting.open(QIODevice::ReadWrite), "the list of what waits cannot be opened");
            const QByteArray kept = waiting.readAll();
            const QByteArray mark = "renaming\tGreeting\tHello\n";
            QVERIFY2(kept.contains(mark), kept.constData());
            QVERIFY(waiting.resize(0));
            QCOMPARE(waiting.write(mark), qint64(mark.size()));
        }

        // The next start: what waits read from the user folder, a rename under way finished, and
        // the devices with what they stored.
        MacroSync::Reload();
        MacroSync::FinishStoppedRename();
        // As one text: a list compared whole says what it holds.
        QCOMPARE(macroFiles().join(QStringLiteral(", ")), QStringLiteral("Hello.ini"));
        mousePath = SimulatedMouse::start(devices);
        SimulatedMouse::resetForTest();
        state().WriteEnabled = 1;
        Buttoninterface page;
        page.show();
        page.SlotAllLanguage(0);
        Macro macroPage;
        macroPage.show();
        QVERIFY(SimulatedMouse::select(mousePath));
        const QString device = SelectedDeviceCacheName();
        QTRY_VERIFY2_EXPECTED(MacroSync::Names(device).isEmpty(),
                              qPrintable(QStringLiteral("still waiting for the mouse: %1")
                                             .arg(MacroSync::Names(device).join(", "))));
        // The mouse's older copy brought back no file of the old name.
        QCOMPARE(macroFiles().join(QStringLiteral(", ")), QStringLiteral("Hello.ini"));
        QCOMPARE(macroFile(QStringLiteral("Hello")), TwoEvents);
        QStringList listed;
        const auto *list = child<QListWidget>(macroPage, "listWidgetHong");
        for (int row = 0; row < list->count(); ++row)
            listed << list->item(row)->text();
        QCOMPARE(listed.join(QStringLiteral(", ")), QStringLiteral("Hello"));
        MacroRecord expected;
        QVERIFY(LoadMacroRecord(QStringLiteral("Hello"), &expected));
        QCOMPARE(storedMacro(3), bytesOf(expected));
        QCOMPARE(storedTriple(3), triple(6, 3, 255));
        QCOMPARE(text(page, "TopMusic"), prefix() + QStringLiteral("Hello"));
    }
};

ZR35_TEST_MAIN(TestMacroBinding)
#include "tst_macrobinding.moc"
