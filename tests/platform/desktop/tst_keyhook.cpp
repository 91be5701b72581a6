/*
 * Tests KeyHook: VirtualKey maps a Qt key, its modifiers, an X11 scan code and a keysym to a
 * virtual key value, and MessageFor picks a down, up, system down or system up message. The live
 * tests register procedures with add and check what they receive when keys reach a window of the
 * program: one report per key, only while a window is active, and auto-repeat turned into further
 * presses. inject calls the registered procedures directly, and the last tests check that removing
 * registrations, even during a report, takes effect at once.
 */
#include "platform/desktop/keyhook.h"
#include "platform/desktop/keyrepeat.h"
#include "tests/support/testmain.h"
#include "tests/support/waitlimit.h"

#include <QFrame>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

namespace {

struct Report
{
    int vk;
    int message;
    // Needed so QVector<Report> can be compared with == in the checks.
    bool operator==(const Report &other) const
    {
        return vk == other.vk && message == other.message;
    }
};

QString describe(const QVector<Report> &reports)
{
    QStringList parts;
    for (const Report &r : reports)
        parts << QStringLiteral("%1/%2").arg(r.vk, 2, 16).arg(r.message, 3, 16);
    return parts.join(QLatin1Char(' '));
}

// Collects what the hook reports while it lives.
class Listener
{
public:
    // reports is declared before handle, so it is built before add registers the lambda that
    // appends to it. The destructor removes the registration, so reports covers exactly the
    // Listener's lifetime.
    Listener()
        : handle(KeyHook::add([this](int vk, int message) {
              reports.append({vk, message});
          }))
    {}
    ~Listener() { KeyHook::remove(handle); }
    QVector<Report> reports;
    int handle;
};

// A window whose key goes to a line edit two levels down, so an event that no widget takes
// climbs through three parents.
class TypingWindow : public QWidget
{
public:
    // The frame and both layouts are owned by their Qt parents and are deleted with the window.
    TypingWindow()
    {
        auto *frame = new QFrame(this);
        auto *inner = new QVBoxLayout(frame);
        edit = new QLineEdit(frame);
        inner->addWidget(edit);
        auto *outer = new QVBoxLayout(this);
        outer->addWidget(frame);
        resize(200, 80);
    }
    // Tests verify the result because the hook reports nothing while no window of the program is
    // active.
    bool showActive()
    {
        show();
        activateWindow();
        edit->setFocus();
        return QTest::qWaitForWindowActive(this, WaitLimit::ExpectedMs);
    }
    // Returns the native window, which is null until the widget is created. Key events sent to it
    // go through Qt's normal delivery to the focused widget.
    QWindow *window() { return windowHandle(); }
    QLineEdit *edit;
};

constexpr int Down = KeyHook::KeyDown;
constexpr int Up = KeyHook::KeyUp;
constexpr int SysDown = KeyHook::SysKeyDown;
constexpr int SysUp = KeyHook::SysKeyUp;

// X11 keysyms and key codes the mapping reads.
constexpr quint32 ShiftL = 0xffe1, ShiftR = 0xffe2, ControlR = 0xffe4, AltL = 0xffe9, AltR = 0xffea,
                  SuperL = 0xffeb, SuperR = 0xffec, Level3Shift = 0xfe03;
// The X11 key code of a kernel key code.
constexpr quint32 x11(int kernelCode)
{
    // X11 key codes are kernel codes plus 8: for example x11(30) is 38.
    return quint32(kernelCode + 8);
}

} // namespace

// Registers the modifier flags type so it can be a QTest data column.
Q_DECLARE_METATYPE(Qt::KeyboardModifiers)

class TestKeyHook : public QObject
{
    Q_OBJECT
private slots:
    void virtualKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<quint32>("scanCode");
        QTest::addColumn<quint32>("keysym");
        QTest::addColumn<int>("expected");
        const Qt::KeyboardModifiers none = Qt::NoModifier;
        const Qt::KeyboardModifiers pad = Qt::KeypadModifier;
        const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
        auto row = [](const char *name, int key, Qt::KeyboardModifiers m, quint32 scan, quint32 sym,
                      int vk) { QTest::newRow(name) << key << m << scan << sym << vk; };
        // Rows that have a scan code are placed by it. A non-zero keysym decides which side a
        // modifier is on.
        row("letter", Qt::Key_A, none, x11(30), 0, 0x41);
        row("shifted letter", Qt::Key_Z, shift, x11(44), 0, 0x5A);
        row("digit by place", Qt::Key_1, none, x11(2), 0, 0x31);
        // The place wins over the Qt key: the shifted "!" and the other layout's "&" on that key
        // give 0x31, the same as "1".
        row("shifted digit by place", Qt::Key_Exclam, shift, x11(2), 0, 0x31);
        row("other layout's digit key", Qt::Key_Ampersand, none, x11(2), 0, 0x31);
        row("shifted digit without place", Qt::Key_At, shift, 0, 0, 0x32);
        row("shifted zero without place", Qt::Key_ParenRight, shift, 0, 0, 0x30);
        row("question mark", Qt::Key_Question, shift, 0, 0, 0xBF);
        row("colon", Qt::Key_Colon, shift, 0, 0, 0xBA);
        row("brace", Qt::Key_BraceLeft, shift, 0, 0, 0xDB);
        row("tilde", Qt::Key_AsciiTilde, shift, 0, 0, 0xC0);
        row("double quote", Qt::Key_QuoteDbl, shift, 0, 0, 0xDE);
        row("bar", Qt::Key_Bar, shift, 0, 0, 0xDC);
        row("underscore", Qt::Key_Underscore, shift, 0, 0, 0xBD);
        row("plus of the main block", Qt::Key_Plus, shift, 0, 0, 0xBB);
        row("less than", Qt::Key_Less, shift, 0, 0, 0xBC);
        row("backslash by place", Qt::Key_Backslash, none, x11(43), 0, 0xDC);
        row("grave by place", Qt::Key_QuoteLeft, none, x11(41), 0, 0xC0);
        // Non-Latin letters also go by place: the letter on the A key gives 0x41, the same as A.
        row("Ukrainian ef on A", 0x0424, none, x11(30), 0, 0x41);
        row("Ukrainian zhe on semicolon", 0x0416, none, x11(39), 0, 0xBA);
        row("Ukrainian ye on apostrophe", 0x0404, none, x11(40), 0, 0xDE);
        // A letter with neither a place nor a Latin value has no value of its own and gives
        // UnnamedKey.
        row("Ukrainian letter without place", 0x0424, none, 0, 0, KeyHook::UnnamedKey);
        // The keypad modifier changes the result: keypad digits run from 0x60 for 0 to 0x69 for 9,
        // and keypad plus gives 0x6B where the main-block plus gives 0xBB.
        row("keypad 0", Qt::Key_0, pad, x11(82), 0, 0x60);
        row("keypad 5", Qt::Key_5, pad, x11(76), 0, 0x65);
        row("keypad 9", Qt::Key_9, pad, x11(73), 0, 0x69);
        row("keypad multiply", Qt::Key_Asterisk, pad, x11(55), 0, 0x6A);
        row("keypad plus", Qt::Key_Plus, pad, x11(78), 0, 0x6B);
        row("keypad minus", Qt::Key_Minus, pad, x11(74), 0, 0x6D);
        row("keypad decimal", Qt::Key_Period, pad, x11(83), 0, 0x6E);
        row("keypad decimal comma", Qt::Key_Comma, pad, x11(83), 0, 0x6E);
        row("keypad divide", Qt::Key_Slash, pad, x11(98), 0, 0x6F);
        row("keypad enter", Qt::Key_Enter, pad, x11(96), 0, 0x0D);
        row("keypad 7 without Num Lock", Qt::Key_Home, pad, x11(71), 0, 0x24);
        row("keypad 1 without Num Lock", Qt::Key_End, pad, x11(79), 0, 0x23);
        row("keypad 4 without Num Lock", Qt::Key_Left, pad, x11(75), 0, 0x25);
        row("keypad 0 without Num Lock", Qt::Key_Insert, pad, x11(82), 0, 0x2D);
        row("keypad decimal without Num Lock", Qt::Key_Delete, pad, x11(83), 0, 0x2E);
        row("keypad 5 without Num Lock", Qt::Key_Clear, pad, x11(76), 0, 0x0C);
        row("left shift", Qt::Key_Shift, none, x11(42), ShiftL, 0xA0);
        row("right shift", Qt::Key_Shift, none, x11(54), ShiftR, 0xA1);
        // With keysym 0 the side is unknown and the left value is used: 0xA0 for Shift, 0xA2 for
        // Control and 0x5B for Meta.
        row("shift of no known side", Qt::Key_Shift, none, 0, 0, 0xA0);
        row("right control", Qt::Key_Control, none, x11(97), ControlR, 0xA3);
        row("control of no known side", Qt::Key_Control, none, 0, 0, 0xA2);
        row("left alt", Qt::Key_Alt, none, x11(56), AltL, 0xA4);
        row("right alt", Qt::Key_Alt, none, x11(100), AltR, 0xA5);
        // AltGr, seen as the level-3 shift keysym on the right Alt key, gives the same value as
        // right Alt, 0xA5.
        row("AltGr", Qt::Key_AltGr, none, x11(100), Level3Shift, 0xA5);
        row("left super", Qt::Key_Super_L, none, x11(125), SuperL, 0x5B);
        row("right super", Qt::Key_Super_R, none, x11(126), SuperR, 0x5C);
        row("meta of no known side", Qt::Key_Meta, none, 0, 0, 0x5B);
        row("tab", Qt::Key_Tab, none, x11(15), 0, 0x09);
        row("backtab", Qt::Key_Backtab, shift, x11(15), 0, 0x09);
        row("space", Qt::Key_Space, none, x11(57), 0, 0x20);
        row("return", Qt::Key_Return, none, x11(28), 0, 0x0D);
        row("escape", Qt::Key_Escape, none, x11(1), 0, 0x1B);
        row("backspace", Qt::Key_Backspace, none, x11(14), 0, 0x08);
        row("print", Qt::Key_Print, none, 0, 0, 0x2C);
        row("pause", Qt::Key_Pause, none, 0, 0, 0x13);
        row("menu", Qt::Key_Menu, none, 0, 0, 0x5D);
        row("caps lock", Qt::Key_CapsLock, none, 0, 0, 0x14);
        row("num lock", Qt::Key_NumLock, none, 0, 0, 0x90);
        row("scroll lock", Qt::Key_ScrollLock, none, 0, 0, 0x91);
        row("page down", Qt::Key_PageDown, none, 0, 0, 0x22);
        row("up", Qt::Key_Up, none, 0, 0, 0x26);
        row("F1", Qt::Key_F1, none, 0, 0, 0x70);
        row("F12", Qt::Key_F12, none, 0, 0, 0x7B);
        // F13 continues the run past F12: 0x7B plus 1 gives 0x7C.
        row("F13 has no row", Qt::Key_F13, none, 0, 0, 0x7C);
        row("media key", Qt::Key_VolumeUp, none, 0, 0, 0xAF);
        row("unknown key", Qt::Key_unknown, none, 0, 0, KeyHook::UnnamedKey);
    }
    void virtualKeys()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(quint32, scanCode);
        QFETCH(quint32, keysym);
        QFETCH(int, expected);
        QCOMPARE(KeyHook::VirtualKey(key, modifiers, scanCode, keysym), expected);
    }

    void messages_data()
    {
        QTest::addColumn<bool>("press");
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<int>("expected");
        const Qt::KeyboardModifiers none = Qt::NoModifier;
        QTest::newRow("letter") << true << int(Qt::Key_A) << none << Down;
        QTest::newRow("letter released") << false << int(Qt::Key_A) << none << Up;
        QTest::newRow("shifted letter")
            << true << int(Qt::Key_A) << Qt::KeyboardModifiers(Qt::ShiftModifier) << Down;
        QTest::newRow("control") << true << int(Qt::Key_Control) << none << Down;
        QTest::newRow("F1") << true << int(Qt::Key_F1) << none << Down;
        // F10 and Alt give system messages, and any key held with the Alt modifier does too, on
        // both press and release.
        QTest::newRow("F10") << true << int(Qt::Key_F10) << none << SysDown;
        QTest::newRow("F10 released") << false << int(Qt::Key_F10) << none << SysUp;
        QTest::newRow("alt") << true << int(Qt::Key_Alt) << none << SysDown;
        // A released Alt carries the Alt modifier, and it still maps to the system up message.
        QTest::newRow("alt released")
            << false << int(Qt::Key_Alt) << Qt::KeyboardModifiers(Qt::AltModifier) << SysUp;
        QTest::newRow("AltGr") << true << int(Qt::Key_AltGr) << none << SysDown;
        QTest::newRow("letter with alt")
            << true << int(Qt::Key_A) << Qt::KeyboardModifiers(Qt::AltModifier) << SysDown;
        QTest::newRow("letter with alt released")
            << false << int(Qt::Key_A) << Qt::KeyboardModifiers(Qt::AltModifier) << SysUp;
    }
    void messages()
    {
        QFETCH(bool, press);
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(int, expected);
        QCOMPARE(KeyHook::MessageFor(press, key, modifiers), expected);
    }

    // Each key is reported once however far its event climbs through the widgets, and the
    // focused line edit still gets what is typed.
    void oneReportPerKeyAndTheWidgetStillTypes()
    {
        TypingWindow window;
        QVERIFY(window.showActive());
        Listener listener;
        QTest::keyClick(window.window(), Qt::Key_A);
        QTest::keyClick(window.window(), Qt::Key_F5); // the line edit ignores it: it climbs
        QTest::keyClick(window.window(), Qt::Key_B, Qt::ShiftModifier);
        // A click with Shift is wrapped in Shift's own press and release, so the Shift down report
        // comes before B's reports and the Shift up report after them.
        const QVector<Report> expected{{0x41, Down}, {0x41, Up},   {0x74, Down}, {0x74, Up},
                                       {0xA0, Down}, {0x42, Down}, {0x42, Up},   {0xA0, Up}};
        QVERIFY2(listener.reports == expected, qPrintable(describe(listener.reports)));
        // Reporting does not consume the keys: the line edit still types, and F5 adds no text.
        QCOMPARE(window.edit->text(), QStringLiteral("ab"));
    }

    void systemKeysThroughTheWindow()
    {
        TypingWindow window;
        QVERIFY(window.showActive());
        Listener listener;
        QTest::keyClick(window.window(), Qt::Key_X, Qt::AltModifier);
        // With Alt held, the Alt key and X both come as system messages.
        const QVector<Report> expected{
            {0xA4, SysDown}, {0x58, SysDown}, {0x58, SysUp}, {0xA4, SysUp}};
        QVERIFY2(listener.reports == expected, qPrintable(describe(listener.reports)));
    }

    // A real key event carries its X11 codes: the Ukrainian letter on the A key is the A key.
    void nativeCodesOfARealEvent()
    {
        TypingWindow window;
        QVERIFY(window.showActive());
        Listener listener;
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            // The event carries the A key's X11 code, 38, while its Qt key and text are the
            // Ukrainian letter. The report goes by the place, and the edit still gets the letter.
            QKeyEvent event(type, 0x0424, Qt::NoModifier, x11(30), 0x6c6, 0,
                            QString(QChar(0x0444)));
            QCoreApplication::sendEvent(window.window(), &event);
        }
        const QVector<Report> expected{{0x41, Down}, {0x41, Up}};
        QVERIFY2(listener.reports == expected, qPrintable(describe(listener.reports)));
        QCOMPARE(window.edit->text(), QString(QChar(0x0444)));
    }

    // The keyboard repeats a held key as release and press pairs; the releases are not real. The
    // hook reports every press, also of the keys whose repeats no widget gets (KeyRepeat), and
    // the focused line edit types a held letter or space over and over.
    void autoRepeatIsFurtherPresses_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("vk");
        QTest::addColumn<QString>("typed");
        QTest::newRow("letter") << int(Qt::Key_B) << QStringLiteral("b") << 0x42
                                << QStringLiteral("bbb");
        QTest::newRow("space") << int(Qt::Key_Space) << QStringLiteral(" ") << 0x20
                               << QStringLiteral("   ");
        // Return types nothing into the line edit, so its expected text is empty.
        QTest::newRow("return") << int(Qt::Key_Return) << QStringLiteral("\r") << 0x0D << QString();
    }
    void autoRepeatIsFurtherPresses()
    {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(int, vk);
        QFETCH(QString, typed);
        // As in the program, whose main window takes the repeats of held answering keys away.
        KeyRepeat::Watch();
        TypingWindow window;
        QVERIFY(window.showActive());
        Listener listener;
        QWindow *w = window.window();
        const auto qtKey = Qt::Key(key);
        // The first press is real. Each of the two pairs that follow is marked as auto-repeat, and
        // the final release is real.
        QTest::simulateEvent(w, true, qtKey, Qt::NoModifier, text, false);
        for (int i = 0; i < 2; ++i) {
            QTest::simulateEvent(w, false, qtKey, Qt::NoModifier, text, true);
            QTest::simulateEvent(w, true, qtKey, Qt::NoModifier, text, true);
        }
        QTest::simulateEvent(w, false, qtKey, Qt::NoModifier, text, false);
        // The auto-repeat releases are not reported: three presses and one release.
        const QVector<Report> expected{{vk, Down}, {vk, Down}, {vk, Down}, {vk, Up}};
        QVERIFY2(
            listener.reports == expected,
            qPrintable(QStringLiteral("the hook reported %1").arg(describe(listener.reports))));
        QVERIFY2(window.edit->text() == typed,
                 qPrintable(QStringLiteral("the line edit holds \"%1\"").arg(window.edit->text())));
    }

    // Keys go to the program only while one of its windows is in front.
    void nothingWhileNoWindowIsActive()
    {
        {
            // The window is shown, made active and then destroyed at the end of this block.
            TypingWindow front;
            QVERIFY(front.showActive());
        }
        // The window that was in front is gone and none of the program's windows is active.
        QTRY_VERIFY_EXPECTED(!QGuiApplication::focusWindow());
        TypingWindow window;
        // Creates the native window without showing it, so window() is not null for the key click
        // below.
        window.winId();
        Listener listener;
        QTest::keyClick(window.window(), Qt::Key_A);
        QVERIFY2(listener.reports.isEmpty(), qPrintable(describe(listener.reports)));
        QVERIFY(window.showActive());
        QTest::keyClick(window.window(), Qt::Key_A);
        // Two reports, one for the press and one for the release, once the window is active.
        QCOMPARE(listener.reports.size(), 2);
    }

    void injectionReachesEveryProcedure()
    {
        // inject calls every registered procedure directly, with no window involved.
        Listener first;
        Listener second;
        KeyHook::inject(0x41, Down);
        QVERIFY(first.reports == (QVector<Report>{{0x41, Down}}));
        QVERIFY(second.reports == (QVector<Report>{{0x41, Down}}));
        KeyHook::remove(first.handle);
        QVERIFY(!KeyHook::isRegistered(first.handle));
        KeyHook::inject(0x41, Up);
        // The removed procedure missed the release, while the other one got both reports.
        QCOMPARE(first.reports.size(), 1);
        QCOMPARE(second.reports.size(), 2);
        // Removing twice, or removing nothing, is harmless.
        KeyHook::remove(first.handle);
        // The destructor of first also removes its handle again when the test ends.
        KeyHook::remove(0);
    }

    // A procedure may end its own or a later registration while a key is reported, and may add
    // one: what was removed is not called again, even for the key being reported.
    void registrationsChangeDuringAReport()
    {
        int calls = 0;
        int later = 0;
        int self = 0;
        // self and later are read by reference when the procedure runs, so they hold their handles
        // by then, even though self is assigned only after add returns.
        self = KeyHook::add([&](int, int) {
            ++calls;
            KeyHook::remove(self);
            KeyHook::remove(later);
        });
        int laterCalls = 0;
        later = KeyHook::add([&](int, int) { ++laterCalls; });
        // The first procedure removes both registrations during this report, so later is skipped
        // even for this key, and the release that follows reaches no procedure.
        KeyHook::inject(0x41, Down);
        KeyHook::inject(0x41, Up);
        QCOMPARE(calls, 1);
        QCOMPARE(laterCalls, 0);
    }
};

ZR35_TEST_MAIN(TestKeyHook)
#include "tst_keyhook.moc"
