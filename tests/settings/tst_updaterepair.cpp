#include "core/devicestate.h"
#include "core/firmwareimages.h"
#include "core/languageloader.h"
#include "core/languagetables.h"
#include "core/postmsg.h"
#include "settings/repairrun.h"
#include "settings/updaterepair.h"
#include "shell/widgets/theme.h"
#include "tests/support/child.h"
#include "tests/support/screens.h"
#include "tests/support/testmain.h"
#include "tests/support/waitlimit.h"

#include <QDir>
#include <QFontInfo>
#include <QLabel>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QToolButton>

#include <initializer_list>

namespace {

constexpr auto &state = State;

PostMsg *hub()
{
    return PostMsg::GetInstance();
}

// The dialog's widgets by their form names.
struct Widgets
{
    explicit Widgets(const UpDateRepair &dialog)
        : message(child<QLabel>(dialog, QStringLiteral("ToolText_2"))),
          notice(child<QLabel>(dialog, QStringLiteral("ToolText"))),
          start(child<QToolButton>(dialog, QStringLiteral("NewHong_2"))),
          cancel(child<QToolButton>(dialog, QStringLiteral("NewHong"))),
          close(child<QToolButton>(dialog, QStringLiteral("CloseButton"))),
          bar(child<QProgressBar>(dialog, QStringLiteral("progressBar_2")))
    {}
    QLabel *message;
    QLabel *notice;
    QToolButton *start;
    QToolButton *cancel;
    QToolButton *close;
    QProgressBar *bar;
};

// A row for each of `layouts` in each language, as the columns "language" and "layout".
void addLayoutRows(std::initializer_list<const char *> layouts)
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("layout");
    for (int language : {0, 1}) {
        for (const char *layout : layouts) {
            QTest::addRow("%s %s", language == 0 ? "en" : "uk", layout)
                << language << QString::fromLatin1(layout);
        }
    }
}

// Where a label may break a line without a visible mark.
constexpr QChar BreakHere(0x200B);

// What of `expected` the message line of the shown `dialog` does not show, each said in words:
// the text itself (where it may break is no part of it), a word wider than the line, lines beyond
// its height, the line running under what stands below it or out of the dialog.
QStringList messageMisfits(const UpDateRepair &dialog, const QString &expected)
{
    const Widgets w(dialog);
    QStringList wrong;
    const QString shown = w.message->text();
    if (QString(shown).remove(BreakHere) != expected)
        wrong << QStringLiteral("the line shows \"%1\"").arg(shown);
    const QFontMetrics metrics = w.message->fontMetrics();
    const int room = w.message->contentsRect().width();
    for (const QString &word :
         shown.split(QRegularExpression(QStringLiteral("[\\s\\x{200B}]+")), Qt::SkipEmptyParts)) {
        if (metrics.horizontalAdvance(word) > room)
            wrong << QStringLiteral("the word \"%1\" needs %2 px of the line's %3")
                         .arg(word)
                         .arg(metrics.horizontalAdvance(word))
                         .arg(room);
    }
    const int height = w.message->heightForWidth(w.message->width());
    if (height > w.message->height())
        wrong << QStringLiteral("its lines need %1 px of the line's %2")
                     .arg(height)
                     .arg(w.message->height());
    const QWidget *panel = w.message->parentWidget();
    for (const QWidget *below :
         {static_cast<const QWidget *>(w.bar), static_cast<const QWidget *>(w.start),
          static_cast<const QWidget *>(w.cancel)}) {
        if (below->isVisibleTo(&dialog) && below->geometry().intersects(w.message->geometry()))
            wrong << QStringLiteral("the line runs under %1").arg(below->objectName());
        if (below->isVisibleTo(&dialog) && !panel->rect().contains(below->geometry()))
            wrong << QStringLiteral("%1 stands outside the dialog").arg(below->objectName());
    }
    if (!panel->rect().contains(w.message->geometry()) || panel->size() != dialog.size())
        wrong << QStringLiteral("the line (%1 px high) leaves the dialog (%2 px high)")
                     .arg(w.message->geometry().bottom())
                     .arg(dialog.height());
    return wrong;
}

// The layout a test names, on a shown dialog: the settings page's update running at 40 %, its
// end, a start without its failure record, the repair ended without the mouse (off its cable, or
// silent), the check's end for a device that needed nothing (its record removed or kept) or was
// never written, a start while a transfer has not ended, or the repair check's notice.
void showLayout(UpDateRepair &dialog, const QString &layout)
{
    dialog.ResetUi();
    if (layout == QLatin1String("ready")) {
        dialog.ShowReady();
    } else if (layout == QLatin1String("device-current") ||
               layout == QLatin1String("record-kept")) {
        // The repair check's end, from the reset layout it starts in.
        dialog.ShowDeviceCurrent(layout == QLatin1String("device-current"));
    } else if (layout == QLatin1String("device-unchanged")) {
        dialog.ShowDeviceUnchanged(true);
    } else if (layout == QLatin1String("previous-not-ended")) {
        // A start from the ready layout while a transfer has not ended.
        dialog.ShowReady();
        dialog.ShowPreviousNotEnded();
    } else if (layout == QLatin1String("notice")) {
        dialog.SetNoticeText(dialog.NoImageText);
        dialog.ShowNotice();
    } else {
        dialog.ShowRunning();
        emit hub()->SigProgress(40, 0);
        if (layout == QLatin1String("done"))
            emit hub()->SigProgress(0, 2);
        else if (layout == QLatin1String("failed"))
            emit hub()->SigProgress(0, 1);
        else if (layout == QLatin1String("repair failed"))
            emit hub()->SigProgress(0, 6);
        else if (layout == QLatin1String("not-started"))
            dialog.ShowNotStarted();
        else if (layout == QLatin1String("mouse-not-written"))
            emit hub()->SigAutoRepair(RepairRun::MouseNotWritten);
        else if (layout == QLatin1String("mouse-silent"))
            emit hub()->SigAutoRepair(RepairRun::MouseSilent);
    }
}

} // namespace

class TestUpDateRepair : public QObject
{
    Q_OBJECT
private slots:
    // The shipped texts, as the main window loads them at start.
    void initTestCase()
    {
        LoadLanguageFiles();
        // The forms' family is no font of a Linux desktop: the texts are measured in the one a
        // desktop with only the program's own font package shows, on every machine.
        QFont::insertSubstitution(Theme::FontFamily(), QStringLiteral("DejaVu Sans"));
        QVERIFY(QFontInfo(Theme::Font(10)).family().startsWith(QStringLiteral("DejaVu Sans")));
    }
    void init()
    {
        DeviceState::ResetForTest();
        RepairRun::Shared().set(RepairRun::State());
    }

    // Only type 0 takes the value; the failures and the success enable the close buttons again
    // and say how the update ended; type 6 leaves the start button as the running layout left it;
    // any other type changes nothing. In every layout Return presses the start button while it
    // shows, and Escape the cancel button.
    void progressTypes_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("message"); // running, failed or done
        QTest::addColumn<bool>("startShown");
        QTest::addColumn<bool>("cancelShown");
        QTest::addColumn<bool>("closeEnabled");
        QTest::addColumn<int>("bar");
        QTest::newRow("0 progress") << 0 << "running" << false << false << false << 37;
        QTest::newRow("1 failed") << 1 << "failed" << true << true << true << 10;
        QTest::newRow("2 done") << 2 << "done" << true << true << true << 100;
        QTest::newRow("5 failed half way") << 5 << "failed" << true << true << true << 50;
        QTest::newRow("6 repair failed") << 6 << "failed" << false << true << true << 10;
        QTest::newRow("3 unknown") << 3 << "running" << false << false << false << 10;
        QTest::newRow("7 unknown") << 7 << "running" << false << false << false << 10;
    }
    void progressTypes()
    {
        QFETCH(int, type);
        QFETCH(QString, message);
        QFETCH(bool, startShown);
        QFETCH(bool, cancelShown);
        QFETCH(bool, closeEnabled);
        QFETCH(int, bar);
        UpDateRepair dialog;
        const Widgets w(dialog);
        dialog.show();
        dialog.ResetUi();
        dialog.ShowRunning();
        emit hub()->SigProgress(10, 0);

        emit hub()->SigProgress(37, type);

        const QString expected = message == QLatin1String("running") ? dialog.RunningText
                                 : message == QLatin1String("done")  ? dialog.RepairDoneText
                                                                     : dialog.RepairFailText;
        QCOMPARE(w.message->text(), expected);
        QVERIFY(w.message->isVisible());
        QCOMPARE(w.start->isVisible(), startShown);
        if (startShown)
            QCOMPARE(w.start->text(), dialog.OkText);
        QCOMPARE(w.cancel->isVisible(), cancelShown);
        QCOMPARE(w.cancel->isEnabled(), cancelShown);
        QCOMPARE(w.close->isEnabled(), closeEnabled);
        QVERIFY(w.bar->isVisible());
        QCOMPARE(w.bar->value(), bar);
        QSignalSpy started(w.start, &QAbstractButton::pressed);
        QSignalSpy cancelled(w.cancel, &QAbstractButton::pressed);
        QTest::keyClick(&dialog, Qt::Key_Return);
        QVERIFY2(
            started.size() == (startShown ? 1 : 0),
            qPrintable(
                QStringLiteral("Return pressed the start button %1 times").arg(started.size())));
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY2(
            cancelled.size() == (cancelShown ? 1 : 0),
            qPrintable(
                QStringLiteral("Escape pressed the cancel button %1 times").arg(cancelled.size())));
    }

    // The repair's own end: the message and the OK caption change; the close buttons follow with
    // the SigProgress that comes with it.
    void repairResult_data()
    {
        QTest::addColumn<int>("result");
        QTest::newRow("repaired") << 0;
        QTest::newRow("failed") << 1;
    }
    void repairResult()
    {
        QFETCH(int, result);
        UpDateRepair dialog;
        const Widgets w(dialog);
        dialog.show();
        dialog.ResetUi();
        dialog.ShowRunning();
        emit hub()->SigAutoRepairProgress(55);
        QCOMPARE(w.bar->value(), 55);
        emit hub()->SigAutoRepair(result);
        QCOMPARE(w.message->text(), result == 0 ? dialog.RepairDoneText : dialog.RepairFailText);
        QCOMPARE(w.start->text(), dialog.OkText);
        QVERIFY(w.cancel->isVisible());
        QVERIFY(!w.close->isEnabled());
    }

    // While an image is written nothing closes the dialog: not its buttons, not Escape, not the
    // window's close request. Once the writing ended, Escape closes it.
    void noCloseWhileWriting_data()
    {
        QTest::addColumn<bool>("repair");
        QTest::newRow("a repair writes") << true;
        QTest::newRow("the settings page's update writes") << false;
    }
    void noCloseWhileWriting()
    {
        QFETCH(bool, repair);
        UpDateRepair dialog;
        const Widgets w(dialog);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog, WaitLimit::ExpectedMs));
        dialog.activateWindow();
        showLayout(dialog, QStringLiteral("running"));
        if (repair)
            RepairRun::Shared().with([](RepairRun::State &s) { s.RepairBusy = true; });
        else
            state().ReceiverUpdateState = 1;

        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(dialog.isVisible());
        QVERIFY(!dialog.close());
        QVERIFY(dialog.isVisible());
        dialog.reject();
        QVERIFY(dialog.isVisible());
        // The buttons as a failure enables them: their clicks are refused all the same, Escape
        // (which now clicks the cancel button) too.
        emit hub()->SigProgress(0, 6);
        w.close->click();
        QVERIFY(dialog.isVisible());
        w.cancel->click();
        QVERIFY(dialog.isVisible());
        QSignalSpy cancelled(w.cancel, SIGNAL(clicked()));
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QTRY_COMPARE_EXPECTED(cancelled.count(), 1);
        QVERIFY(dialog.isVisible());

        RepairRun::Shared().with([](RepairRun::State &s) { s.RepairBusy = false; });
        state().ReceiverUpdateState = 3;
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QTRY_VERIFY_EXPECTED(!dialog.isVisible());
    }

    // Closing tells the page how the update ended: at 100 % the firmware is current; short of it
    // on the device page the main window goes home, which finds the devices anew; on the home
    // page, or with no bar shown, the dialog only closes. The start button showing OK after the
    // end closes the same way.
    void closeAfterAnUpdate_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<int>("onDevicePage");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("newVersion");
        QTest::addColumn<int>("home");
        QTest::newRow("100 %, close") << "done" << 1 << "CloseButton" << 1 << 0;
        QTest::newRow("100 %, OK") << "done" << 1 << "NewHong_2" << 1 << 0;
        QTest::newRow("99 % on the device page") << "99" << 1 << "CloseButton" << 0 << 1;
        QTest::newRow("99 % on the device page, cancel") << "99" << 1 << "NewHong" << 0 << 1;
        QTest::newRow("99 % on the home page") << "99" << 0 << "CloseButton" << 0 << 0;
        QTest::newRow("no bar") << "notice" << 1 << "CloseButton" << 0 << 0;
        QTest::newRow("no bar, OK") << "notice" << 1 << "NewHong_2" << 0 << 0;
    }
    void closeAfterAnUpdate()
    {
        QFETCH(QString, layout);
        QFETCH(int, onDevicePage);
        QFETCH(QString, button);
        QFETCH(int, newVersion);
        QFETCH(int, home);
        state().OnDevicePage = onDevicePage;
        UpDateRepair dialog;
        dialog.show();
        if (layout == QLatin1String("99")) {
            showLayout(dialog, QStringLiteral("failed"));
            emit hub()->SigProgress(99, 0);
        } else {
            showLayout(dialog, layout);
        }
        QSignalSpy setNewVer(hub(), SIGNAL(SigSetNewVer()));
        QSignalSpy changeMain(hub(), SIGNAL(SigChangeMainDialog(int)));
        QSignalSpy start(hub(), SIGNAL(SigUpdateStart()));

        child<QToolButton>(dialog, button)->click();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(setNewVer.count(), newVersion);
        QCOMPARE(changeMain.count(), home);
        if (home)
            QCOMPARE(changeMain.first().first().toInt(), 0);
        QCOMPARE(start.count(), 0);
    }

    // The start button of the ready layout starts the settings page's update on the device page
    // and the repair elsewhere; a repair with no image found shows that and writes nothing.
    void startButton_data()
    {
        QTest::addColumn<int>("onDevicePage");
        QTest::newRow("device page") << 1;
        QTest::newRow("home page") << 0;
    }
    void startButton()
    {
        QFETCH(int, onDevicePage);
        state().OnDevicePage = onDevicePage;
        UpDateRepair dialog;
        const Widgets w(dialog);
        dialog.show();
        showLayout(dialog, QStringLiteral("ready"));
        QSignalSpy start(hub(), SIGNAL(SigUpdateStart()));
        QSignalSpy repaired(hub(), SIGNAL(SigAutoRepair(int)));
        w.start->click();
        QCOMPARE(start.count(), onDevicePage);
        QVERIFY(dialog.isVisible());
        if (onDevicePage == 0) {
            QCOMPARE(w.message->text(), dialog.NoImageText);
            QCOMPARE(w.start->text(), dialog.OkText);
            QCOMPARE(repaired.count(), 0);
            QCOMPARE(int(state().AutoRepairRunning.load()), 0);
            QCOMPARE(int(state().UpdateIdle.load()), 1);
        }
    }

    // A language change shows at once only in the fixed notice; the message line keeps the old
    // language until the next layout change.
    void languageChange()
    {
        UpDateRepair dialog;
        const Widgets w(dialog);
        dialog.show();
        showLayout(dialog, QStringLiteral("ready"));
        const QString readyEnglish = dialog.ReadyText;
        state().CurrentLanguage = 1;
        emit hub()->SigAllLanguage(1);
        QCOMPARE(w.notice->text(), AutoRepairTexts.text(1, 0, QString()));
        QCOMPARE(w.message->text(), readyEnglish);
        dialog.ShowReady();
        QCOMPARE(w.message->text(), AutoRepairTexts.text(1, 12, QString()));
        QVERIFY(w.message->text() != readyEnglish);
        state().CurrentLanguage = 0;
        emit hub()->SigAllLanguage(0);
    }

    // Every message the dialog may show fits its line in both languages, as does the fixed notice
    // above it: the labels are aligned to the bottom, so a text too long loses its first line.
    void messagesFit_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("en") << 0;
        QTest::newRow("uk") << 1;
    }
    void messagesFit()
    {
        QFETCH(int, language);
        state().CurrentLanguage = language;
        UpDateRepair dialog;
        const Widgets w(dialog);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog, WaitLimit::ExpectedMs));
        QStringList messages = {dialog.NoDeviceText,          dialog.ManyDevicesText,
                                dialog.MouseRepairDeviceText, dialog.ReceiverRepairDeviceText,
                                dialog.NoImageText,           dialog.WiredConflictText,
                                dialog.WirelessConflictText,  dialog.ReadyText,
                                dialog.RunningText,           dialog.RepairDoneText,
                                dialog.RepairFailText,        dialog.MouseNotWrittenText,
                                dialog.MouseCurrentText,      dialog.DeviceCurrentText,
                                dialog.MouseSilentText,       dialog.PreviousNotEndedText,
                                dialog.DeviceUnchangedText,   dialog.ReceiverWrittenText,
                                dialog.MouseNeedsUpdateText};
        // The file of the failure record, as a user's home folder shows it.
        for (const QString &withFile : {dialog.NotStartedText, dialog.RecordKeptText})
            messages << withFile.arg(QStringLiteral("~/.config/ZR35 Mouse Software/registry.ini"));
        // The settings page's update check puts its own messages into the line.
        for (int entry : {15, 17, 18, 23, 24, 25, 26, 27})
            messages << FormSettingTexts.text(language, entry, QString());
        QStringList tooLong;
        for (const QString &text : messages) {
            QVERIFY(!text.isEmpty());
            w.message->setText(text);
            if (w.message->heightForWidth(w.message->width()) > w.message->height())
                tooLong << text;
        }
        if (w.notice->heightForWidth(w.notice->width()) > w.notice->height())
            tooLong << w.notice->text();
        QVERIFY2(tooLong.isEmpty(), qPrintable(tooLong.join(QStringLiteral(" | "))));
        state().CurrentLanguage = 0;
    }

    // Every message the line shows, the ends of a run and any text of the dialog's tables, shows
    // whole in both languages, however long (a file's path): a message of more lines than the
    // line holds makes it taller, what stands under it moving down, and a word wider than the
    // line is broken where the line ends. A message that fits again gives the dialog its size
    // back.
    void everyMessageShowsWhole_data()
    {
        addLayoutRows({"receiver-image-unread", "mouse-image-unread", "not-started-long-folder",
                       "record-kept-long-folder", "every-text"});
    }
    void everyMessageShowsWhole()
    {
        QFETCH(int, language);
        QFETCH(QString, layout);
        state().CurrentLanguage = language;
        // The failure record in a folder of a name wider than the line, as the user's home folder
        // shows it.
        const QByteArray configHome = qgetenv("XDG_CONFIG_HOME");
        const QString longFolder =
            QStringLiteral("SettingsOfEveryProgramThisUserRunsKeptApartFromTheOthers");
        const QString folder = QDir::homePath() + QLatin1Char('/') + longFolder;
        qputenv("XDG_CONFIG_HOME", folder.toLocal8Bit());
        const QString recordFile =
            QStringLiteral("~/") + longFolder + QStringLiteral("/ZR35 Mouse Software/registry.ini");
        const QStringList unreadImages{QStringLiteral("bin/ZR35_RX4K.bin"),
                                       QStringLiteral("bin/ZR35_RX8K.bin")};
        UpDateRepair dialog;
        const Widgets w(dialog);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog, WaitLimit::ExpectedMs));
        const QString tag =
            (language == 0 ? QStringLiteral("en-") : QStringLiteral("uk-")) + layout;
        QStringList wrong;
        const auto check = [&](const QString &expected, const QString &name) {
            for (const QString &misfit : messageMisfits(dialog, expected))
                wrong << QStringLiteral("%1: %2").arg(name, misfit);
            return saveScreen(&dialog, QStringLiteral("update-dialog-whole-%1").arg(name));
        };
        QString screen;
        dialog.ResetUi();
        dialog.ShowRunning();
        if (layout == QLatin1String("receiver-image-unread")) {
            dialog.ShowImageUnread(FirmwareImages::ReceiverTarget, unreadImages);
            screen = check(ProgressTexts.text(language, 10, QString())
                               .arg(unreadImages.join(QStringLiteral(", "))),
                           tag);
        } else if (layout == QLatin1String("mouse-image-unread")) {
            const QStringList unreadMouse{QStringLiteral("bin/ZR35_MS.bin")};
            dialog.ShowImageUnread(FirmwareImages::MouseTarget, unreadMouse);
            screen = check(ProgressTexts.text(language, 12, QString())
                               .arg(unreadMouse.join(QStringLiteral(", "))),
                           tag);
        } else if (layout == QLatin1String("not-started-long-folder")) {
            dialog.ShowNotStarted();
            screen = check(ProgressTexts.text(language, 3, QString()).arg(recordFile), tag);
        } else if (layout == QLatin1String("record-kept-long-folder")) {
            dialog.ResetUi();
            dialog.ShowDeviceCurrent(false);
            screen = check(ProgressTexts.text(language, 8, QString()).arg(recordFile), tag);
        } else {
            // Every text of the dialog's tables, and the settings page's update check's own
            // messages, put into the line as a notice; a file named by one is the record's.
            struct Texts
            {
                QString name;
                const TextTable *table;
                QList<int> entries;
            };
            const auto all = [language](const TextTable &table) {
                QList<int> entries;
                for (int entry = 0; entry < table.entryCount(language); ++entry)
                    entries << entry;
                return entries;
            };
            const QVector<Texts> tables{
                {QStringLiteral("AutoRepair"), &AutoRepairTexts, all(AutoRepairTexts)},
                {QStringLiteral("Progress"), &ProgressTexts, all(ProgressTexts)},
                {QStringLiteral("FormSetting"),
                 &FormSettingTexts,
                 {15, 17, 18, 23, 24, 25, 26, 27}}};
            for (const Texts &table : tables) {
                for (int entry : table.entries) {
                    QString text = table.table->text(language, entry, QString());
                    if (text.contains(QLatin1String("%1")))
                        text = text.arg(recordFile);
                    dialog.ResetUi();
                    dialog.SetNoticeText(text);
                    dialog.ShowNotice();
                    const QString shown =
                        check(text, QStringLiteral("%1-%2-%3").arg(tag, table.name).arg(entry));
                    if (screen.isEmpty())
                        screen = shown;
                }
            }
        }
        qputenv("XDG_CONFIG_HOME", configHome);
        QVERIFY2(screen.isEmpty(), qPrintable(screen));
        dialog.ResetUi();
        const QSize form(460, 289);
        if (dialog.size() != form || w.bar->geometry() != QRect(85, 200, 290, 26))
            wrong << QStringLiteral("the reset layout keeps a dialog of %1 x %2 px, the bar at %3")
                         .arg(dialog.width())
                         .arg(dialog.height())
                         .arg(w.bar->y());
        state().CurrentLanguage = 0;
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("\n"))));
    }

    // The dialog runs both the update and the repair of a failed update with the same texts, so
    // none of the texts of either run speaks of an update alone.
    void sharedTextsFitBothRuns_data() { messagesFit_data(); }
    void sharedTextsFitBothRuns()
    {
        QFETCH(int, language);
        state().CurrentLanguage = language;
        UpDateRepair dialog;
        const Widgets w(dialog);
        const QStringList texts = {w.notice->text(),      dialog.RepairButtonText,
                                   dialog.ReadyText,      dialog.RunningText,
                                   dialog.RepairDoneText, dialog.RepairFailText};
        const QRegularExpression update(language == 0 ? QStringLiteral("updat")
                                                      : QStringLiteral("онов"),
                                        QRegularExpression::CaseInsensitiveOption);
        for (const QString &text : texts) {
            QVERIFY(!text.isEmpty());
            QVERIFY2(!text.contains(update), qPrintable(text));
        }
        state().CurrentLanguage = 0;
    }

    void screens_data()
    {
        addLayoutRows({"ready", "running", "done", "failed", "notice", "not-started",
                       "mouse-not-written", "mouse-silent", "device-current", "record-kept",
                       "device-unchanged", "previous-not-ended"});
    }
    // The form's size for texts that fit its line; the image ends, whose file names make the
    // line grow, are seen whole in everyMessageShowsWhole.
    void screens()
    {
        QFETCH(int, language);
        QFETCH(QString, layout);
        state().CurrentLanguage = language;
        UpDateRepair dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog, WaitLimit::ExpectedMs));
        showLayout(dialog, layout);
        QCOMPARE(dialog.size(), QSize(460, 289));
        ZR35_SAVE_SCREEN(
            &dialog, QStringLiteral("update-dialog-%1-%2")
                         .arg(language == 0 ? QStringLiteral("en") : QStringLiteral("uk"), layout));
        state().CurrentLanguage = 0;
    }
};

ZR35_TEST_MAIN(TestUpDateRepair)
#include "tst_updaterepair.moc"
