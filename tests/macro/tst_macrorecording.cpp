#include "core/devicecache.h"
#include "core/devicestate.h"
#include "core/postmsg.h"
#include "macro/macro.h"
#include "macro/macrosync.h"
#include "platform/desktop/keyhook.h"
#include "tests/macro/macrobench.h"
#include "tests/support/child.h"
#include "tests/support/heldkey.h"
#include "tests/support/modaldriver.h"
#include "tests/support/testmain.h"
#include "tests/support/typedkey.h"
#include "tests/support/waitlimit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QSignalSpy>
#include <QSpinBox>
#include <QWindow>

#include <optional>

namespace {

constexpr auto &state = State;

QAbstractButton *button(const Macro &page, const char *name)
{
    return child<QAbstractButton>(&page, name);
}

// The macro page in front, a macro selected, and a clock the test moves.
class Recording
{
public:
    Recording()
    {
        page.SetDelayClock([this] { return now; });
        page.show();
        page.activateWindow();
        active = QTest::qWaitForWindowActive(&page, WaitLimit::ExpectedMs);
        selectNewMacro(page);
    }
    void start() { button(page, "StartRecord")->click(); }
    // Typed as a keyboard types: a key released and pressed again never looks like its repeat.
    void press(Qt::Key key) { TypedKey::press(page.windowHandle(), key); }
    void release(Qt::Key key) { TypedKey::release(page.windowHandle(), key); }
    void repeat(Qt::Key key) { TypedKey::repeat(page.windowHandle(), key); }
    void click(Qt::Key key) { TypedKey::click(page.windowHandle(), key); }

    Macro page;
    qint64 now = 1000;
    bool active = false;
};

} // namespace

// Recording from keys typed into the program's window.
class TestMacroRecording : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        FillMacroTexts();
        state().CurrentLanguage = 0;
    }
    void init()
    {
        state().MacroRecording = 0;
        clearMacroFolder();
    }

    void startingLocksAndStoppingUnlocks()
    {
        Recording r;
        QVERIFY(r.active);
        auto *list = child<QListWidget>(&r.page, "listWidgetKey");
        list->addItem(QStringLiteral("shown before"));
        QSignalSpy announced(PostMsg::GetInstance(), &PostMsg::SigStartRecord);
        r.start();
        QCOMPARE(announced.size(), 1);
        QCOMPARE(announced.at(0).at(0).toInt(), 0);
        QCOMPARE(state().MacroRecording.load(), quint8(1));
        // The recording replaces what the list showed.
        QCOMPARE(list->count(), 0);
        QVERIFY(button(r.page, "StartRecord")->isHidden());
        QVERIFY(!button(r.page, "StopRecord")->isHidden());
        QVERIFY(child<QSpinBox>(&r.page, "DelayTime")->isHidden());
        QVERIFY(child<QSpinBox>(&r.page, "NumberEdit")->isHidden());
        QVERIFY(!child<QListWidget>(&r.page, "listWidgetHong")->isEnabled());
        QVERIFY(!child<QComboBox>(&r.page, "ChooseEvent")->isEnabled());

        button(r.page, "StopRecord")->click();
        QCOMPARE(announced.size(), 2);
        QCOMPARE(announced.at(1).at(0).toInt(), 1);
        QCOMPARE(state().MacroRecording.load(), quint8(0));
        QVERIFY(!button(r.page, "StartRecord")->isHidden());
        QVERIFY(button(r.page, "StopRecord")->isHidden());
        QVERIFY(!child<QSpinBox>(&r.page, "DelayTime")->isHidden());
        QVERIFY(child<QListWidget>(&r.page, "listWidgetHong")->isEnabled());
        QVERIFY(child<QComboBox>(&r.page, "ChooseEvent")->isEnabled());
        QVERIFY(button(r.page, "Save")->isEnabled());
        // Keys after the stop are not recorded.
        r.click(Qt::Key_A);
        QCOMPARE(list->count(), 0);
    }

    // Start without a selected macro: the notice with its second text, placed by the page's rule,
    // and nothing else changes.
    void startWithoutAMacro()
    {
        Macro page;
        page.move(40, 30);
        QSignalSpy announced(PostMsg::GetInstance(), &PostMsg::SigStartRecord);
        QString shown;
        QPoint at;
        const auto named = ModalDriver::named(QStringLiteral("ExeIsRun"));
        ModalDriver driver(
            [&](QWidget *modal) {
                if (!named(modal))
                    return false;
                shown = child<QLabel>(modal, QStringLiteral("label"))->text();
                at = modal->pos();
                return true;
            },
            QStringLiteral("NewHong"));
        button(page, "StartRecord")->click();
        QVERIFY2(driver.fired(), qPrintable(driver.failure()));
        QCOMPARE(shown, QStringLiteral("Please select a macro first."));
        const QPoint corner = page.mapToGlobal(QPoint(0, 0));
        QCOMPARE(at, corner + QPoint((883 - 300) / 2 - 100, (630 - 140) / 2 - 50));
        QCOMPARE(announced.size(), 0);
        QCOMPARE(state().MacroRecording.load(), quint8(0));
        QVERIFY(!button(page, "StartRecord")->isHidden());
    }

    // A held key gives one press and one release with the whole hold time between them; the
    // first event has no delay before it.
    void aHeldKeyIsOnePressAndOneRelease()
    {
        Recording r;
        QVERIFY(r.active);
        r.start();
        r.now += 500; // before the first key: not a delay
        r.press(Qt::Key_A);
        for (int i = 0; i < 5; ++i) {
            r.now += 40;
            r.repeat(Qt::Key_A);
        }
        r.now += 300;
        r.release(Qt::Key_A);
        QCOMPARE(eventData(r.page), QStringLiteral("+A[0x04/1] 500ms[500] -A[0x04/1]"));
    }

    // The same as the keyboard repeats a held key through the X server: releases and presses
    // with one time stamp, which the toolkit marks as repeats only when it finds the press queued
    // as it reads the release. A release it does not mark comes as the user's; the press after it
    // takes it back, with the delay it measured.
    void aHeldKeyIsOnePressAndOneReleaseHoweverItRepeats_data()
    {
        QTest::addColumn<HeldKey::Marks>("marks");
        for (const auto &marking : HeldKeyRows::markings())
            QTest::newRow(marking.first) << marking.second;
    }
    void aHeldKeyIsOnePressAndOneReleaseHoweverItRepeats()
    {
        QFETCH(HeldKey::Marks, marks);
        Recording r;
        QVERIFY(r.active);
        r.start();
        HeldKey held(Qt::Key_A, 0, marks);
        // Each repeat comes 40 ms after the one before, counted from the moment the page has taken
        // the press: on a busy machine the first repeat may come due before the page has read the
        // press, which is not what the test measures.
        const auto *list = child<QListWidget>(&r.page, "listWidgetKey");
        int repeats = 0;
        held.holdUntil([&] {
            if (list->count() == 0)
                return false;
            r.now += 40;
            return ++repeats == 12;
        });
        held.press();
        QVERIFY2(QTest::qWaitFor([&] { return held.released(); }, WaitLimit::ExpectedMs),
                 "the held key was not let go");
        QVERIFY2(held.lost() == 0,
                 qPrintable(
                     QStringLiteral("%1 of the key's events reached no window").arg(held.lost())));
        const QString recorded = eventData(r.page);
        QVERIFY2(
            recorded == QStringLiteral("+A[0x04/1] 480ms[480] -A[0x04/1]"),
            qPrintable(QStringLiteral("a key held for 480 ms was recorded as %1").arg(recorded)));
    }

    // A down, B down, A up, B up, B down, B up: all six are recorded (the second B press is not a
    // repeat: B was released in between).
    void aKeyPressedAgainAfterItsReleaseIsRecorded()
    {
        Recording r;
        QVERIFY(r.active);
        r.start();
        for (const auto &step :
             {std::make_pair(true, Qt::Key_A), std::make_pair(true, Qt::Key_B),
              std::make_pair(false, Qt::Key_A), std::make_pair(false, Qt::Key_B),
              std::make_pair(true, Qt::Key_B), std::make_pair(false, Qt::Key_B)}) {
            step.first ? r.press(step.second) : r.release(step.second);
            r.now += 10;
        }
        QCOMPARE(events(r.page), QStringLiteral("+A 10ms +B 10ms -A 10ms -B 10ms +B 10ms -B"));
    }

    // A key without a name adds no item; the delay measured up to it stays, and while it is held
    // it adds no more. The next named key gets no delay before it.
    void aKeyWithoutANameKeepsTheDelay()
    {
        Recording r;
        QVERIFY(r.active);
        r.start();
        r.click(Qt::Key_A);
        r.now += 150;
        r.press(Qt::Key_F13);
        for (int i = 0; i < 3; ++i) {
            r.now += 100;
            r.repeat(Qt::Key_F13);
        }
        r.now += 100;
        r.release(Qt::Key_F13);
        r.now += 70;
        r.click(Qt::Key_B);
        QCOMPARE(events(r.page), QStringLiteral("+A 0ms -A 150ms +B 0ms -B"));
    }

    void fixedDelays()
    {
        Recording r;
        QVERIFY(r.active);
        child<QCheckBox>(&r.page, "DefaultDelay")->click();
        child<QSpinBox>(&r.page, "DelayTime")->setValue(250);
        r.start();
        r.press(Qt::Key_Shift);
        r.now += 1234;
        r.press(Qt::Key_1);
        r.release(Qt::Key_1);
        r.release(Qt::Key_Shift);
        QCOMPARE(eventData(r.page),
                 QStringLiteral("+LShift[0x02/0] 250ms[250] +1[0x1E/1] 250ms[250] -1[0x1E/1] "
                                "250ms[250] -LShift[0x02/0]"));
    }

    // The 70th key event ends the recording with the limit notice; the buttons stay until Stop.
    void theSeventiethEventEndsTheRecording()
    {
        Recording r;
        QVERIFY(r.active);
        QSignalSpy announced(PostMsg::GetInstance(), &PostMsg::SigStartRecord);
        r.start();
        const QList<Qt::Key> keys{Qt::Key_A, Qt::Key_S, Qt::Key_D, Qt::Key_F, Qt::Key_G};
        for (int i = 0; i < 34; ++i)
            r.click(keys.at(i % keys.size()));
        r.press(Qt::Key_J);
        QCOMPARE(state().MacroRecording.load(), quint8(1));
        QPoint at;
        ModalDriver driver(
            [&](QWidget *modal) {
                at = modal->pos();
                return ModalDriver::named(QStringLiteral("KeyNumberLimit"))(modal);
            },
            QStringLiteral("NewHong"));
        r.release(Qt::Key_J);
        QVERIFY2(driver.fired(), qPrintable(driver.failure()));
        QCOMPARE(at, r.page.mapToGlobal(QPoint(0, 0)) + QPoint(191, 195));
        QCOMPARE(state().MacroRecording.load(), quint8(0));
        auto *list = child<QListWidget>(&r.page, "listWidgetKey");
        QCOMPARE(list->count(), 70 + 69);
        QVERIFY(events(r.page).endsWith(QLatin1String("+J 0ms -J")));
        // Nothing more is recorded, and the page still shows the recording's buttons.
        r.click(Qt::Key_K);
        QCOMPARE(list->count(), 139);
        QVERIFY(!button(r.page, "StopRecord")->isHidden());
        QCOMPARE(announced.size(), 1);
        button(r.page, "StopRecord")->click();
        QCOMPARE(announced.size(), 2);
        QVERIFY(!button(r.page, "StartRecord")->isHidden());
        QVERIFY(child<QListWidget>(&r.page, "listWidgetHong")->isEnabled());
    }

    // Going back to the home page ends the recording as Stop does, and what was recorded is in
    // the macro's file as Save writes it: the page built again (the next start) shows it. The
    // button page is not asked for anything while the page is left.
    void leavingTheDevicePageWhileRecording_data()
    {
        QTest::addColumn<bool>("atTheLimit");
        QTest::newRow("recording") << false;
        QTest::newRow("after the 70th key") << true;
    }
    void leavingTheDevicePageWhileRecording()
    {
        QFETCH(bool, atTheLimit);
        QByteArray expected = "1\n";
        {
            Recording r;
            QVERIFY(r.active);
            QVERIFY(writeMacro(QStringLiteral("Recorded.ini"), QByteArray()));
            r.start();
            const int clicks = atTheLimit ? 35 : 1;
            // Made for the last key only: on a loaded machine the keys before it may take longer
            // than the driver's limit.
            std::optional<ModalDriver> limit;
            for (int i = 0; i < clicks; ++i) {
                if (i == clicks - 1)
                    limit.emplace(ModalDriver::named(QStringLiteral("KeyNumberLimit")),
                                  QStringLiteral("NewHong"));
                r.click(Qt::Key_Q);
                expected += i == 0 ? "0x14 1 0\n0ms\n0x14 1 1\n" : "0ms\n0x14 1 0\n0ms\n0x14 1 1\n";
            }
            QCOMPARE(limit->fired(), atTheLimit);
            QSignalSpy changed(PostMsg::GetInstance(), &PostMsg::SigUpDataMacro);
            r.page.LeavePage(MacroSync::CurrentOpenMouse(), LeaveTell::StayOnPage);
            QCOMPARE(changed.size(), 0);
            QCOMPARE(state().MacroRecording.load(), quint8(0));
            QVERIFY(!button(r.page, "Save")->isEnabled());
            QVERIFY(button(r.page, "StopRecord")->isHidden());
            QVERIFY(!button(r.page, "StartRecord")->isHidden());
            r.click(Qt::Key_W);
            QCOMPARE(macroFile(QStringLiteral("Recorded.ini")), expected);
        }
        Macro again;
        again.show();
        QVERIFY(clickMacro(again, QStringLiteral("Recorded")));
        QVERIFY(events(again).startsWith(QLatin1String("+Q 0ms -Q")));
        QCOMPARE(child<QListWidget>(&again, "listWidgetKey")->count(), atTheLimit ? 139 : 3);
    }

    // Leaving the page writes nothing when nothing was recorded or edited: without a recording,
    // and with a recording left before its first key, whose start emptied the list but not the
    // file. An edit of the repeat made before that recording is kept with the file's events. The
    // page shows the file again. (A file with CR LF line ends shows any rewrite.)
    void leavingWithoutARecordingWritesNothing_data()
    {
        const QByteArray saved = "5\r\n0x04 1 0\r\n10ms\r\n0x04 1 1\r\n";
        QTest::addColumn<bool>("started");
        QTest::addColumn<bool>("repeatEdited");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("no recording") << false << false << saved;
        QTest::newRow("a recording without a key") << true << false << saved;
        QTest::newRow("a recording without a key, the repeat edited")
            << true << true << QByteArray("253\n0x04 1 0\n10ms\n0x04 1 1\n");
    }
    void leavingWithoutARecordingWritesNothing()
    {
        QFETCH(bool, started);
        QFETCH(bool, repeatEdited);
        QFETCH(QByteArray, expected);
        QVERIFY(
            writeMacro(QStringLiteral("Recorded.ini"), "5\r\n0x04 1 0\r\n10ms\r\n0x04 1 1\r\n"));
        Macro page;
        page.show();
        QVERIFY(clickMacro(page, QStringLiteral("Recorded")));
        if (repeatEdited)
            child<QCheckBox>(&page, "ReUntil")->click();
        if (started)
            button(page, "StartRecord")->click();
        page.LeavePage(MacroSync::CurrentOpenMouse(), LeaveTell::StayOnPage);
        QCOMPARE(state().MacroRecording.load(), quint8(0));
        QCOMPARE(macroFile(QStringLiteral("Recorded.ini")), expected);
        QCOMPARE(events(page), QStringLiteral("+A 10ms -A"));
        QCOMPARE(child<QCheckBox>(&page, "ReUntil")->isChecked(), repeatEdited);
        QVERIFY(!button(page, "Save")->isEnabled());
    }

    // An edit not saved when the device page is left is the user's newest word on the macro, as a
    // recording is: its file holds it as Save writes it, the mouse is to get it when it next
    // answers, and the page shows the file with Save inactive. After a restart the page shows it.
    void leavingTheDevicePageKeepsAnEdit_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<QString>("shown");
        QTest::newRow("an event deleted and a delay inserted")
            << "events" << QByteArray("5\n0x05 1 0\n250ms\n0x05 1 1\n") << "+B 250ms -B";
        QTest::newRow("a delay changed") << "delay"
                                         << QByteArray("5\n0x04 1 0\n777ms\n0x04 1 1\n10ms\n"
                                                       "0x05 1 0\n10ms\n0x05 1 1\n")
                                         << "+A 777ms -A 10ms +B 10ms -B";
        QTest::newRow("the repeat mode")
            << "repeat"
            << QByteArray("255\n0x04 1 0\n10ms\n0x04 1 1\n10ms\n0x05 1 0\n10ms\n0x05 1 1\n")
            << "+A 10ms -A 10ms +B 10ms -B";
    }
    void leavingTheDevicePageKeepsAnEdit()
    {
        QFETCH(QString, edit);
        QFETCH(QByteArray, expected);
        QFETCH(QString, shown);
        MacroSync::Clear();
        // The mouse binds the macro, as its page was last left: the kept edit is to reach it.
        QVERIFY(cacheBinding(SelectedDeviceCacheName(), {QStringLiteral("Kept")}));
        QVERIFY(writeMacro(QStringLiteral("Kept.ini"),
                           "5\n0x04 1 0\n10ms\n0x04 1 1\n10ms\n0x05 1 0\n10ms\n0x05 1 1\n"));
        {
            Macro page;
            page.show();
            QVERIFY(clickMacro(page, QStringLiteral("Kept")));
            auto *list = child<QListWidget>(&page, "listWidgetKey");
            if (edit == QLatin1String("events")) {
                // A's press and release, each with the delay after it.
                for (int i = 0; i < 2; ++i) {
                    list->setCurrentRow(0);
                    button(page, "DeleteKey")->click();
                }
                // Inserted on B's delay, it takes the delay's place.
                list->setCurrentRow(1);
                ModalAction delay(QStringLiteral("AddDelayTime"), [](QWidget *dialog) {
                    child<QSpinBox>(dialog, "spinBox")->setValue(250);
                    child<QAbstractButton>(dialog, "NewHong")->click();
                });
                emit child<QComboBox>(&page, "ChooseEvent")->activated(3);
                QVERIFY(delay.done());
            } else if (edit == QLatin1String("delay")) {
                list->setCurrentRow(1);
                ModalAction delay(QStringLiteral("AddDelayTime"), [](QWidget *dialog) {
                    child<QSpinBox>(dialog, "spinBox")->setValue(777);
                    child<QAbstractButton>(dialog, "NewHong")->click();
                });
                button(page, "Amend")->click();
                QVERIFY(delay.done());
            } else {
                child<QCheckBox>(&page, "ReUntilClick")->click();
            }
            QVERIFY(button(page, "Save")->isEnabled());
            QSignalSpy changed(PostMsg::GetInstance(), &PostMsg::SigUpDataMacro);
            page.LeavePage(MacroSync::CurrentOpenMouse(), LeaveTell::StayOnPage);
            QCOMPARE(changed.size(), 0);
            QCOMPARE(macroFile(QStringLiteral("Kept.ini")), expected);
            QVERIFY(MacroSync::IsChanged(QStringLiteral("Kept"), SelectedDeviceCacheName()));
            QVERIFY(!button(page, "Save")->isEnabled());
            // The device opened again: the page shows the file.
            QCOMPARE(events(page), shown);
            QVERIFY(clickMacro(page, QStringLiteral("Kept")));
            QCOMPARE(events(page), shown);
            QCOMPARE(macroFile(QStringLiteral("Kept.ini")), expected);
        }
        Macro again;
        again.show();
        QVERIFY(clickMacro(again, QStringLiteral("Kept")));
        QCOMPARE(events(again), shown);
        QCOMPARE(child<QCheckBox>(&again, "ReUntilClick")->isChecked(), edit == "repeat");
    }

    // The user clicks a macro (the list takes the focus) and Start: keys that would press a
    // button, tick a box or move the focus are recorded and do nothing else.
    void recordedKeysDoNotOperateThePage()
    {
        Recording r;
        QVERIFY(r.active);
        auto *macros = child<QListWidget>(&r.page, "listWidgetHong");
        QTest::mouseClick(macros->viewport(), Qt::LeftButton, Qt::NoModifier,
                          macros->visualItemRect(macros->item(0)).center());
        QCOMPARE(QApplication::focusWidget(), macros);
        QTest::mouseClick(button(r.page, "StartRecord"), Qt::LeftButton);
        QCOMPARE(state().MacroRecording.load(), quint8(1));
        // A click on a box ticks it but does not take the focus.
        auto *loose = child<QCheckBox>(&r.page, "ReUntilLoose");
        QTest::mouseClick(loose, Qt::LeftButton);
        QVERIFY(loose->isChecked());
        for (Qt::Key key : {Qt::Key_Space, Qt::Key_Tab, Qt::Key_Return, Qt::Key_Escape, Qt::Key_Tab,
                            Qt::Key_Space, Qt::Key_Up, Qt::Key_Down})
            r.click(key);
        QCOMPARE(QApplication::focusWidget(), &r.page);
        QCOMPARE(state().MacroRecording.load(), quint8(1));
        QVERIFY(!button(r.page, "StopRecord")->isHidden());
        QVERIFY(loose->isChecked());
        QVERIFY(child<QCheckBox>(&r.page, "AutoInsertDelay")->isChecked());
        QCOMPARE(child<QSpinBox>(&r.page, "NumberEdit")->value(), 1);
        QCOMPARE(child<QSpinBox>(&r.page, "DelayTime")->value(), 10);
        QCOMPARE(macros->currentRow(), 0);
        QCOMPARE(events(r.page),
                 QStringLiteral("+Space 0ms -Space 0ms +Tab 0ms -Tab 0ms +Enter "
                                "0ms -Enter 0ms +Esc 0ms -Esc 0ms +Tab 0ms -Tab "
                                "0ms +Space 0ms -Space 0ms +↑ 0ms -↑ 0ms +↓ 0ms -↓"));
        button(r.page, "StopRecord")->click();
        // The widgets take the focus again as before.
        QCOMPARE(macros->focusPolicy(), Qt::ClickFocus);
        QCOMPARE(child<QWidget>(&r.page, "DelayTime")->focusPolicy(), Qt::ClickFocus);
        QCOMPARE(loose->focusPolicy(), Qt::StrongFocus);
    }

    // Alt and Tab take the user to another window; Alt is released there. Back on the page, the
    // next press of Alt is a press, not the keyboard repeating the one before.
    void aKeyReleasedElsewhereIsNotHeldAnyMore()
    {
        Recording r;
        QVERIFY(r.active);
        r.start();
        r.press(Qt::Key_Alt);
        {
            QWidget other;
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other, WaitLimit::ExpectedMs));
        }
        r.page.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&r.page, WaitLimit::ExpectedMs));
        r.now += 100;
        r.press(Qt::Key_Alt);
        r.now += 100;
        r.release(Qt::Key_Alt);
        QCOMPARE(events(r.page), QStringLiteral("+LAlt 100ms +LAlt 100ms -LAlt"));
    }

    // Injected key messages take the same way as typed keys.
    void injectedKeys()
    {
        Recording r;
        QVERIFY(r.active);
        r.start();
        KeyHook::inject(0xA3, KeyHook::KeyDown);
        r.now += 20;
        KeyHook::inject(0x0C, KeyHook::KeyDown);
        r.now += 20;
        KeyHook::inject(0x0C, KeyHook::KeyUp);
        r.now += 20;
        KeyHook::inject(0xA3, KeyHook::KeyUp);
        QCOMPARE(eventData(r.page), QStringLiteral("+RCtrl[0x10/0] 20ms[20] +[0x00/1] 20ms[20] "
                                                   "-[0x00/1] 20ms[20] -RCtrl[0x10/0]"));
    }
};

ZR35_TEST_MAIN(TestMacroRecording)
#include "tst_macrorecording.moc"
