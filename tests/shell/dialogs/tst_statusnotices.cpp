/*
 * Checks the notices that report device and update status. For the offline notice: its text for
 * each mode, its button pictures and colour, and its closing on PostMsg's close signal, on Escape,
 * and on Return and Enter. For the progress notice: its bar, label and button for each kind of
 * report, and what closing it emits. For the new-firmware notice: its texts in both languages.
 * DeviceState is shared by every test, so init() clears the language, the offline mode and the
 * update-checking flag before each one.
 */
#include "core/devicestate.h"
#include "core/postmsg.h"
#include "shell/dialogs/deleteconfirm.h"
#include "shell/dialogs/exeisrun.h"
#include "shell/dialogs/findnewver.h"
#include "shell/dialogs/mouseoffline.h"
#include "shell/dialogs/progress.h"
#include "tests/shell/dialogs/noticetexts.h"
#include "tests/support/child.h"
#include "tests/support/modaldriver.h"
#include "tests/support/picturecheck.h"
#include "tests/support/screens.h"
#include "tests/support/testmain.h"
#include "tests/support/waitlimit.h"

#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QToolButton>

#include <memory>

namespace {
QString labelText(QWidget *dialog)
{
    return child<QLabel>(dialog, "label")->text();
}

// The progress label shows this prefix followed by a colon, the percentage and a percent sign,
// e.g. prefix(0) + ": 55%".
QString prefix(int language)
{
    return noticeText(language, QStringLiteral("ProgressTexts"), 0);
}
} // namespace

class TestStatusNotices : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { FillNoticeTexts(); }
    void init()
    {
        DeviceState *state = DeviceState::instance();
        state->CurrentLanguage = 0;
        state->MouseOffLineMode = 0;
        state->UpdateChecking = 0;
    }

    // Modes 0 to 4 each select the matching MouseOffLineTexts entry in both languages. Any other
    // mode, e.g. 5, falls back to one fixed English text, leading spaces included, that the
    // language change leaves as it is.
    void offlineNoticeTextFollowsTheMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("ukrainian");
        const QString table = QStringLiteral("MouseOffLineTexts");
        QTest::newRow("offline") << 0 << noticeText(0, table, 0) << noticeText(1, table, 0);
        QTest::newRow("time-out") << 1 << noticeText(0, table, 1) << noticeText(1, table, 1);
        // Saved, and on its way to the mouse: not the offline text.
        QTest::newRow("macro saved") << 2 << noticeText(0, table, 2) << noticeText(1, table, 2);
        QTest::newRow("macro deleted") << 3 << noticeText(0, table, 3) << noticeText(1, table, 3);
        QTest::newRow("macro renamed") << 4 << noticeText(0, table, 4) << noticeText(1, table, 4);
        const QString fallback = QStringLiteral("   The mouse is offline. Please move first");
        QTest::newRow("other") << 5 << fallback << fallback;
    }
    void offlineNoticeTextFollowsTheMode()
    {
        QFETCH(int, mode);
        QFETCH(QString, english);
        QFETCH(QString, ukrainian);
        // Set before construction, so the notice takes its text from the mode when it is built.
        DeviceState::instance()->MouseOffLineMode = mode;
        MouseOffLine notice;
        QCOMPARE(labelText(&notice), english);
        emit PostMsg::GetInstance()->SigAllLanguage(1);
        QCOMPARE(labelText(&notice), ukrainian);
        // The OK caption follows the language too, from the shared QuestionTexts entry 2.
        QCOMPARE(child<QToolButton>(&notice, "NewHong")->text(),
                 noticeText(1, QStringLiteral("QuestionTexts"), 2));
    }

    void offlineNoticeUsesItsOwnButtonPictures()
    {
        MouseOffLine notice;
        const QString style = child<QToolButton>(&notice, "NewHong")->styleSheet();
        QVERIFY(style.contains(QLatin1String("/ConFirm.png")));
        QVERIFY(style.contains(QLatin1String("/ConFirmClick.png")));
    }

    // The offline notice names its own pictures, but its OK button must look like the OK button
    // of every other notice: the same accent ground, not a neutral grey.
    void offlineNoticeButtonLooksLikeTheOthers()
    {
        MouseOffLine offline;
        DeleteConfirm other(nullptr);
        ZR35_SAVE_SCREEN(&offline, QStringLiteral("notice-offline"));
        ZR35_SAVE_SCREEN(&other, QStringLiteral("notice-deleteconfirm"));
        QToolButton *offlineButton = child<QToolButton>(&offline, "NewHong");
        QToolButton *otherButton = child<QToolButton>(&other, "NewHong");
        // A point of the button's ground left of its centred caption.
        const QPoint ground(6, otherButton->height() / 2);
        // Both buttons are sampled at the same point in their own coordinates.
        const QColor offlineColour = offlineButton->grab().toImage().pixelColor(ground);
        const QColor otherColour = otherButton->grab().toImage().pixelColor(ground);
        // Without this check, two equally grey buttons would also compare equal below.
        QVERIFY2(otherColour.blue() > otherColour.red() + 20,
                 qPrintable(otherColour.name())); // the accent is a blue
        // Compared by name(), the #rrggbb form, so alpha plays no part.
        QCOMPARE(offlineColour.name(), otherColour.name());
    }

    void picturesAreShipped()
    {
        MouseOffLine offline;
        Progress progress;
        FindNewVer newVersion;
        for (QWidget *notice : {static_cast<QWidget *>(&offline), static_cast<QWidget *>(&progress),
                                static_cast<QWidget *>(&newVersion)}) {
            QVERIFY(!referencedPictures(notice).isEmpty());
            QCOMPARE(missingPictures(notice), QStringList());
        }
    }

    // The mouse's answer closes the notice as it comes. A notice still open the time limit after
    // it is closed as the user would, and the test fails on that.
    void offlineNoticeClosesWhenTheMouseReturns()
    {
        MouseOffLine notice;
        bool openWhenTheMouseReturned = false;
        bool closedByTheMouse = false;
        // Fires inside exec()'s loop. The first check proves the notice was open, and the check
        // right after the emit proves the signal itself closed it.
        QTimer::singleShot(50, &notice, [&] {
            openWhenTheMouseReturned = notice.isVisible();
            emit PostMsg::GetInstance()->SigCloseOffOnline();
            closedByTheMouse = !notice.isVisible();
        });
        // Fallback so exec() returns even if the signal leaves the notice open; reject() closes it
        // as the user would.
        QTimer::singleShot(WaitLimit::ExpectedMs, &notice, &QDialog::reject);
        notice.exec();
        QVERIFY2(openWhenTheMouseReturned, "the notice was not open when the mouse returned");
        QVERIFY2(closedByTheMouse, "the notice stayed open when the mouse returned");
        QVERIFY(!notice.isVisible());
    }

    void offlineNoticeClosesOnEscape()
    {
        MouseOffLine notice;
        // Created before exec(), which blocks; the driver finds the notice by name and presses
        // Escape in exec()'s loop.
        ModalDriver escape(ModalDriver::named(QStringLiteral("MouseOffLine")), Qt::Key_Escape);
        notice.exec();
        QVERIFY(escape.fired());
    }

    // A notice that only tells opens with the keyboard on its OK button, not on the close button,
    // where Return does nothing: Return and Enter close it as OK does.
    void answersReturn_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<int>("key");
        // Three notices, each answered once with Return and once with Enter: six rows.
        for (const char *dialog : {"MouseOffLine", "ExeIsRun", "FindNewVer"}) {
            QTest::addRow("%s Return", dialog) << dialog << int(Qt::Key_Return);
            QTest::addRow("%s Enter", dialog) << dialog << int(Qt::Key_Enter);
        }
    }
    void answersReturn()
    {
        QFETCH(QString, dialog);
        QFETCH(int, key);
        std::unique_ptr<QDialog> notice;
        if (dialog == QLatin1String("MouseOffLine"))
            notice = std::make_unique<MouseOffLine>();
        else if (dialog == QLatin1String("ExeIsRun"))
            notice = std::make_unique<ExeIsRun>();
        else
            notice = std::make_unique<FindNewVer>();
        QString focused;
        ModalDriver answer(ModalDriver::withTheKeyboard(dialog, &focused), key,
                           WaitLimit::ExpectedMs);
        notice->exec();
        QVERIFY2(answer.fired(), qPrintable(answer.failure()));
        QVERIFY(!notice->isVisible());
        // All three notices must have given the keyboard to NewHong.
        QCOMPARE(focused, QStringLiteral("NewHong"));
    }

    void progressStartsAtOnePercent()
    {
        Progress dialog;
        // The label starts at 1% while the bar shows 0, and the answer button stays hidden until
        // the work ends.
        QCOMPARE(labelText(&dialog), prefix(0) + QStringLiteral(": 1%"));
        QCOMPARE(child<QProgressBar>(&dialog, "progressBar_2")->value(), 0);
        QVERIFY(child<QToolButton>(&dialog, "NewHong")->isHidden());
    }

    void progressReports_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("bar");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("buttonShown");
        const QString table = QStringLiteral("ProgressTexts");
        // Kind 0, running: bar and label follow the value. Kind 1, failed: the bar keeps the
        // value, the label shows entry 2 and the button shows. Kind 2, succeeded: the bar reads
        // 100 whatever the value (here 10), the label shows entry 1. Kind 4, reset: bar and label
        // go back to 0 whatever the value (here 70).
        QTest::newRow("running") << 55 << 0 << 55 << prefix(0) + QStringLiteral(": 55%") << false;
        QTest::newRow("failed") << 40 << 1 << 40 << noticeText(0, table, 2) << true;
        QTest::newRow("succeeded") << 10 << 2 << 100 << noticeText(0, table, 1) << true;
        QTest::newRow("reset") << 70 << 4 << 0 << prefix(0) + QStringLiteral(": 0%") << false;
    }
    void progressReports()
    {
        QFETCH(int, value);
        QFETCH(int, kind);
        QFETCH(int, bar);
        QFETCH(QString, label);
        QFETCH(bool, buttonShown);
        Progress dialog;
        dialog.SlotProgress(value, kind);
        QCOMPARE(child<QProgressBar>(&dialog, "progressBar_2")->value(), bar);
        QCOMPARE(labelText(&dialog), label);
        QCOMPARE(!child<QToolButton>(&dialog, "NewHong")->isHidden(), buttonShown);
    }

    void progressClosingAfterFailureGoesHome()
    {
        // The spies are attached to the PostMsg instance before the dialog exists, so every
        // emission from it is counted.
        QSignalSpy home(PostMsg::GetInstance(), &PostMsg::SigChangeMainDialog);
        QSignalSpy proceed(PostMsg::GetInstance(), &PostMsg::SigContinue);
        Progress dialog;
        dialog.show();
        // After a failure report (kind 1), the close button must lead home: exactly one
        // SigChangeMainDialog carrying 0, and no SigContinue.
        dialog.SlotProgress(30, 1);
        child<QToolButton>(&dialog, "CloseButton")->click();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(home.count(), 1);
        QCOMPARE(home.at(0).at(0).toInt(), 0);
        QCOMPARE(proceed.count(), 0);
    }

    void progressClosingOtherwiseContinues()
    {
        QSignalSpy home(PostMsg::GetInstance(), &PostMsg::SigChangeMainDialog);
        QSignalSpy proceed(PostMsg::GetInstance(), &PostMsg::SigContinue);
        Progress dialog;
        dialog.show();
        // After a success (kind 2), NewHong continues instead. The closed notice is reset to 0%
        // with an empty bar, ready for its next use.
        dialog.SlotProgress(100, 2);
        child<QToolButton>(&dialog, "NewHong")->click();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(proceed.count(), 1);
        QCOMPARE(home.count(), 0);
        QCOMPARE(labelText(&dialog), prefix(0) + QStringLiteral(": 0%"));
        QCOMPARE(child<QProgressBar>(&dialog, "progressBar_2")->value(), 0);
    }

    void progressIgnoresCloseWhileChecking()
    {
        // While an update check runs, neither the close button nor SigCloseProgress closes the
        // notice; only the answer after a success does.
        DeviceState::instance()->UpdateChecking = 1;
        Progress dialog;
        dialog.show();
        child<QToolButton>(&dialog, "CloseButton")->click();
        emit PostMsg::GetInstance()->SigCloseProgress();
        QVERIFY(dialog.isVisible());
        dialog.SlotProgress(100, 2);
        child<QToolButton>(&dialog, "NewHong")->click();
        QVERIFY(!dialog.isVisible());
    }

    void newFirmwareNoticeTexts()
    {
        FindNewVer notice;
        const QString table = QStringLiteral("NewVerTexts");
        QCOMPARE(labelText(&notice), noticeText(0, table, 0));
        // NoApear's caption is NewVerTexts entry 1 and the label's text is entry 0. Both, and the
        // OK caption, follow the broadcast.
        QCOMPARE(child<QCheckBox>(&notice, "NoApear")->text(), noticeText(0, table, 1));
        emit PostMsg::GetInstance()->SigAllLanguage(1);
        QCOMPARE(labelText(&notice), noticeText(1, table, 0));
        QCOMPARE(child<QCheckBox>(&notice, "NoApear")->text(), noticeText(1, table, 1));
        QCOMPARE(child<QToolButton>(&notice, "NewHong")->text(),
                 noticeText(1, QStringLiteral("QuestionTexts"), 2));
    }
};

ZR35_TEST_MAIN(TestStatusNotices)
#include "tst_statusnotices.moc"
