#include "tests/support/testmain.h"
#include "tests/support/unanswereddialogs.h"
#include "tests/support/waitlimit.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>

namespace {

// A notice with a text, as the program's notices have; `refusesClose`: one that shows work under
// way and turns the user's close down.
class Notice : public QDialog
{
public:
    Notice(const QString &text, bool refusesClose) : m_refusesClose(refusesClose)
    {
        new QLabel(text, this);
    }
    void reject() override
    {
        if (!m_refusesClose)
            QDialog::reject();
    }

private:
    bool m_refusesClose;
};

// Short, for the watch's own test: what it waits out is a dialog that nobody answers at all.
constexpr int LimitMs = 300;

} // namespace

class TestUnansweredDialogs : public QObject
{
    Q_OBJECT
private slots:
    // A dialog in exec() that nobody answers is closed once it has held the test for the limit,
    // and named with its text; one that turns the user's close down is ended all the same.
    void closesADialogNobodyAnswers_data()
    {
        QTest::addColumn<bool>("refusesClose");
        QTest::newRow("a notice") << false;
        QTest::newRow("a dialog that turns the close down") << true;
    }
    void closesADialogNobodyAnswers()
    {
        QFETCH(bool, refusesClose);
        const UnansweredDialogs watch(LimitMs, false);
        Notice notice(QStringLiteral("The mouse is offline."), refusesClose);
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(notice.exec(), int(QDialog::Rejected));
        QVERIFY2(clock.elapsed() >= LimitMs,
                 qPrintable(QStringLiteral("the dialog was closed after %1 ms, before the limit")
                                .arg(clock.elapsed())));
        QCOMPARE(watch.rejected(), QStringList{"QDialog: The mouse is offline."});
    }

    // A dialog shown modally without exec() holds nothing: the test goes on beside it, however
    // long it stays.
    void leavesADialogShownWithoutExec()
    {
        const UnansweredDialogs watch(LimitMs, false);
        Notice notice(QStringLiteral("Updating"), false);
        notice.setModal(true);
        notice.show();
        QTest::qWait(4 * LimitMs);
        QVERIFY2(notice.isVisible(), "the dialog shown without exec() was closed");
        QVERIFY2(watch.rejected().isEmpty(),
                 qPrintable(watch.rejected().join(QLatin1String("; "))));
    }
};

ZR35_TEST_MAIN(TestUnansweredDialogs)
#include "tst_unanswereddialogs.moc"
