#include "tests/support/modaldriver.h"
#include "tests/support/modalsweeper.h"
#include "tests/support/testmain.h"
#include "tests/support/waitlimit.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

// A notice with a text and an OK button, as the program's notices have.
class Notice : public QDialog
{
public:
    explicit Notice(const QString &text)
    {
        setObjectName(QStringLiteral("Notice"));
        new QLabel(text, this);
        auto *ok = new QPushButton(QStringLiteral("OK"), this);
        ok->setObjectName(QStringLiteral("OK"));
        ok->move(0, 30);
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    }
};

} // namespace

class TestModalSweeper : public QObject
{
    Q_OBJECT
private slots:
    // The showings the test answers itself are left to it, however long they stay; one more is
    // closed once its grace has passed, and said with its text.
    void closesTheShowingsPastTheAnswered()
    {
        const ModalSweeper sweeper(ModalDriver::named(QStringLiteral("Notice")), 1, 100);
        Notice notice(QStringLiteral("The mouse is offline."));
        // Answered well after the grace: still the test's own.
        QTimer::singleShot(500, &notice, &QDialog::accept);
        QCOMPARE(notice.exec(), int(QDialog::Accepted));
        QVERIFY2(sweeper.swept().isEmpty(), qPrintable(sweeper.sweptText()));

        // The same dialog shown again, and nobody answers it.
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(notice.exec(), int(QDialog::Rejected));
        // Closed once its grace had passed, long before the time limit.
        QVERIFY2(
            clock.elapsed() < WaitLimit::ExpectedMs / 2,
            qPrintable(QStringLiteral("the notice was closed after %1 ms").arg(clock.elapsed())));
        QCOMPARE(sweeper.swept(), QStringList{"QDialog: The mouse is offline."});
        QVERIFY2(sweeper.sweptText().contains(QStringLiteral("The mouse is offline.")),
                 qPrintable(sweeper.sweptText()));
    }

    // Other dialogs are none of its business.
    void leavesOtherDialogsAlone()
    {
        const ModalSweeper sweeper(ModalDriver::named(QStringLiteral("Notice")), 0, 50);
        QDialog other;
        other.setObjectName(QStringLiteral("Question"));
        QTimer::singleShot(300, &other, [&other] { other.done(7); });
        QCOMPARE(other.exec(), 7);
        QVERIFY(sweeper.swept().isEmpty());
    }
};

ZR35_TEST_MAIN(TestModalSweeper)
#include "tst_modalsweeper.moc"
