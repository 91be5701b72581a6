/*
 * Tests four macro notice dialogs, each built from its name: their fixed layout and texts in two
 * languages, that every way of answering closes them with the keyboard starting on the confirm
 * button, that their fonts scale with the screen's dpi, and their texts from the language files.
 * Languages change through setLanguage, which the open dialogs follow. Qt Test runs the slots in
 * the order they are declared, so shippedTexts, which reloads the texts, comes after every test
 * that compares against fixture rows.
 */
#include "core/devicestate.h"
#include "core/languageloader.h"
#include "core/languagetables.h"
#include "core/postmsg.h"
#include "macro/groupmaxthree.h"
#include "macro/keynumberlimit.h"
#include "macro/makemacro.h"
#include "macro/samemacro.h"
#include "platform/desktop/screenmetrics.h"
#include "tests/macro/macrobench.h"
#include "tests/support/child.h"
#include "tests/support/modaldriver.h"
#include "tests/support/picturecheck.h"
#include "tests/support/screens.h"
#include "tests/support/testmain.h"
#include "tests/support/waitlimit.h"

#include <QFrame>
#include <QLabel>
#include <QToolButton>

#include <memory>

namespace {

// Any other name gives nullptr, which the tests dereference at once, so every data row must use
// one of these four names exactly.
std::unique_ptr<QDialog> makeNotice(const QString &name)
{
    if (name == QLatin1String("MakeMacro"))
        return std::make_unique<MakeMacro>();
    if (name == QLatin1String("SameMacro"))
        return std::make_unique<SameMacro>();
    if (name == QLatin1String("GroupMaxThree"))
        return std::make_unique<GroupMaxThree>();
    if (name == QLatin1String("KeyNumberLimit"))
        return std::make_unique<KeyNumberLimit>();
    return nullptr;
}

void setLanguage(int language)
{
    // The state is set before the signal, so anything that reads DeviceState while handling the
    // signal already sees the new language.
    DeviceState::instance()->CurrentLanguage = language;
    emit PostMsg::GetInstance()->SigAllLanguage(language);
}

} // namespace

class TestMacroNotices : public QObject
{
    Q_OBJECT
private slots:
    // Fills the fixture text rows once; fixtureText reads them back as the expected texts.
    void initTestCase() { FillMacroTexts(); }
    // Each test starts in language 0, so the switch to 1 in form does not carry over into the next
    // test.
    void init() { setLanguage(0); }

    // confirmX is the x of the 90 by 24 confirm button at y 110, close is the top left of the 20
    // by 20 close button, and table names the text table fixtureText looks up.
    void form_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("frame");
        QTest::addColumn<QRect>("label");
        QTest::addColumn<int>("confirmX");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QPoint>("close");
        QTest::newRow("MakeMacro")
            << "MakeMacro"
            << "MakeMacroA" << QRect(6, 29, 291, 71) << 100 << "MakeMacro" << QPoint(275, 5);
        // Its long file notices keep clear of the close button. The messages the forms place one
        // pixel wider than the notice stay inside it.
        QTest::newRow("SameMacro")
            << "SameMacro"
            << "SameMacroA" << QRect(0, 23, 300, 87) << 100 << "SameMacro" << QPoint(275, 3);
        // Here the frame and the table share the name MaxThree, and the confirm button sits 5
        // pixels further right.
        QTest::newRow("GroupMaxThree")
            << "GroupMaxThree"
            << "MaxThree" << QRect(0, 30, 300, 71) << 105 << "MaxThree" << QPoint(275, 5);
        // The frame is LimitA while its texts come from the table Limit.
        QTest::newRow("KeyNumberLimit")
            << "KeyNumberLimit"
            << "LimitA" << QRect(0, 30, 300, 71) << 100 << "Limit" << QPoint(275, 5);
    }
    void form()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, frame);
        QFETCH(QRect, label);
        QFETCH(int, confirmX);
        QFETCH(QString, table);
        QFETCH(QPoint, close);
        auto notice = makeNotice(dialog);
        QCOMPARE(notice->objectName(), dialog);
        QCOMPARE(notice->size(), QSize(300, 140));
        QVERIFY(notice->windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(child<QFrame>(notice.get(), qPrintable(frame)));
        QCOMPARE(child<QLabel>(notice.get(), "label")->geometry(), label);
        QCOMPARE(child<QToolButton>(notice.get(), "NewHong")->geometry(),
                 QRect(confirmX, 110, 90, 24));
        QCOMPARE(child<QToolButton>(notice.get(), "CloseButton")->geometry(),
                 QRect(close, QSize(20, 20)));
        // Row 0 of the dialog's table is the message and row 2 of Question is the confirm text;
        // repeating both checks after setLanguage(1) shows that the open dialog relabels itself.
        QCOMPARE(child<QLabel>(notice.get(), "label")->text(), fixtureText(0, table, 0));
        QCOMPARE(child<QToolButton>(notice.get(), "NewHong")->text(),
                 fixtureText(0, QStringLiteral("Question"), 2));
        setLanguage(1);
        QCOMPARE(child<QLabel>(notice.get(), "label")->text(), fixtureText(1, table, 0));
        QCOMPARE(child<QToolButton>(notice.get(), "NewHong")->text(),
                 fixtureText(1, QStringLiteral("Question"), 2));
        // The form must use at least one picture, and every picture it uses must exist.
        QVERIFY(!referencedPictures(notice.get()).isEmpty());
        QCOMPARE(missingPictures(notice.get()), QStringList());
    }

    // The confirm button, the close button, Esc and Return all just close a notice. It opens with
    // the keyboard on its confirm button, not on the close button, where Return does nothing.
    void answers_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        // Each dialog gets four rows: a click on each of the two buttons with key 0, then Esc and
        // Return with no button.
        for (const char *dialog : {"MakeMacro", "SameMacro", "GroupMaxThree", "KeyNumberLimit"}) {
            for (const char *button : {"NewHong", "CloseButton"})
                QTest::addRow("%s %s", dialog, button) << dialog << button << 0;
            QTest::addRow("%s Esc", dialog) << dialog << QString() << int(Qt::Key_Escape);
            QTest::addRow("%s Return", dialog) << dialog << QString() << int(Qt::Key_Return);
        }
    }
    void answers()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, button);
        QFETCH(int, key);
        auto notice = makeNotice(dialog);
        QString focused;
        // The driver is made before exec, which blocks. With a key it waits for the dialog,
        // records which widget has focus and presses the key within ExpectedMs; otherwise it
        // clicks the named button.
        std::unique_ptr<ModalDriver> driver(
            key ? new ModalDriver(ModalDriver::withTheKeyboard(dialog, &focused), key,
                                  WaitLimit::ExpectedMs)
                : new ModalDriver(ModalDriver::named(dialog), button));
        // All four ways of answering end in Rejected.
        QCOMPARE(notice->exec(), int(QDialog::Rejected));
        QVERIFY2(driver->fired(), qPrintable(driver->failure()));
        QVERIFY(!notice->isVisible());
        // Only the keyboard rows record the focused widget.
        if (key)
            QCOMPARE(focused, QStringLiteral("NewHong"));
    }

    void sameMacroTakesTheCallersText()
    {
        SameMacro notice;
        // The caller's text replaces the table text in the label.
        notice.SetText(QStringLiteral("\"Burst\" already exists"));
        QCOMPARE(child<QLabel>(&notice, "label")->text(),
                 QStringLiteral("\"Burst\" already exists"));
    }

    // Every widget is scaled once for the screen, whatever it inherits.
    void fontsFollowTheScreen_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<double>("points");
        QTest::newRow("96") << 96 << 11.0;
        // 11 points at 96 dpi becomes 11 × 96 / 120 = 8.8 points at 120 dpi.
        QTest::newRow("120") << 120 << 8.8;
    }
    void fontsFollowTheScreen()
    {
        QFETCH(int, dpi);
        QFETCH(double, points);
        ScreenMetrics::setHorizontalDpiOverride(dpi);
        KeyNumberLimit notice;
        // Scaling happens while the widgets are built, so the override is reset to 0 straight
        // after construction and later tests use the real screen.
        ScreenMetrics::setHorizontalDpiOverride(0);
        for (const char *name : {"label", "NewHong"}) {
            const auto *widget = child<QWidget>(notice, QLatin1String(name));
            QVERIFY2(qAbs(widget->font().pointSizeF() - points) < 1e-4, name);
        }
    }

    // Last: replaces the fixture rows with the shipped language files.
    void shippedTexts_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<int>("language");
        for (const char *dialog : {"MakeMacro", "SameMacro", "GroupMaxThree", "KeyNumberLimit"}) {
            QTest::addRow("%s en", dialog) << dialog << 0;
            QTest::addRow("%s uk", dialog) << dialog << 1;
        }
    }
    void shippedTexts()
    {
        QFETCH(QString, dialog);
        QFETCH(int, language);
        ReloadLanguageFilesForTest(AppDir::filePath(QStringLiteral("Language")));
        setLanguage(language);
        auto notice = makeNotice(dialog);
        // Any name other than the first three falls through to LimitTexts.
        const TextTable *table = dialog == QLatin1String("MakeMacro")       ? &MakeMacroTexts
                                 : dialog == QLatin1String("SameMacro")     ? &SameMacroTexts
                                 : dialog == QLatin1String("GroupMaxThree") ? &MaxThreeTexts
                                                                            : &LimitTexts;
        const QString shipped = table->text(language, 0, QString());
        // A missing entry would give an empty string, so this check stops an empty label from
        // matching an empty expected text.
        QVERIFY(!shipped.isEmpty());
        QCOMPARE(child<QLabel>(notice.get(), "label")->text(), shipped);
        // Saves a picture named after the dialog and the language, such as
        // macro-notice-samemacro-1.
        ZR35_SAVE_SCREEN(notice.get(),
                         QStringLiteral("macro-notice-%1-%2").arg(dialog.toLower()).arg(language));
    }
};

ZR35_TEST_MAIN(TestMacroNotices)
#include "tst_macronotices.moc"
