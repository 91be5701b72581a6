#include "tests/support/unanswereddialogs.h"

#include "tests/support/modaldriver.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QThread>
#include <QtTest>

UnansweredDialogs::UnansweredDialogs(int limitMs, bool failTest)
    : m_limitMs(limitMs), m_failTest(failTest)
{
    m_clock.start();
    // The loop depth is taken as the dialog shows, before exec() enters its loop.
    qApp->installEventFilter(this);
    // Inside the dialog's loop, as every timer of the GUI thread.
    m_timer.setInterval(100);
    connect(&m_timer, &QTimer::timeout, this, &UnansweredDialogs::look);
    m_timer.start();
}

UnansweredDialogs::~UnansweredDialogs()
{
    qApp->removeEventFilter(this);
}

bool UnansweredDialogs::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show) {
        auto *dialog = qobject_cast<QDialog *>(watched);
        if (dialog && dialog->isWindow())
            m_shown.insert(dialog, Shown{dialog, QThread::currentThread()->loopLevel(), -1});
    } else if (event->type() == QEvent::Hide) {
        m_shown.remove(watched);
    }
    return false;
}

void UnansweredDialogs::look()
{
    for (auto shown = m_shown.begin(); shown != m_shown.end();) {
        if (!shown->dialog)
            shown = m_shown.erase(shown);
        else
            ++shown;
    }
    const QWidget *modal = QApplication::activeModalWidget();
    const int loopLevel = QThread::currentThread()->loopLevel();
    const qint64 now = m_clock.elapsed();
    for (Shown &shown : m_shown) {
        // Another dialog over it holds the thread now; this one holds it again once that one went.
        if (shown.dialog != modal || loopLevel <= shown.loopLevel)
            shown.holdingSince = -1;
        else if (shown.holdingSince < 0)
            shown.holdingSince = now;
    }
    const auto held = m_shown.find(modal);
    if (held == m_shown.end() || held->holdingSince < 0 || now - held->holdingSince < m_limitMs)
        return;
    const QPointer<QDialog> dialog = held->dialog;
    m_shown.erase(held);
    const QString seen = ModalDriver::describe(dialog);
    m_rejected << seen;
    dialog->reject();
    // A dialog that refuses the user's close (one that shows work under way) is ended all the
    // same: the test is to go on.
    if (dialog && dialog->isVisible())
        dialog->QDialog::reject();
    if (!m_failTest)
        return;
    const QByteArray failure =
        QStringLiteral("a dialog nobody answered held the test in its exec() for %1 s and was "
                       "closed: %2")
            .arg(m_limitMs / 1000.0)
            .arg(seen)
            .toLocal8Bit();
    // Outside a test function there is no test to fail; the runner still reads the words.
    if (QTest::currentTestFunction())
        QTest::qFail(failure.constData(), __FILE__, __LINE__);
    else
        qWarning("%s", failure.constData());
}
