#include "tests/support/modaldriver.h"

#include "tests/support/child.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QKeySequence>
#include <QLabel>
#include <QStringList>
#include <QTest>

ModalDriver::Match ModalDriver::named(const QString &classOrObjectName)
{
    const QByteArray className = classOrObjectName.toLatin1();
    return [classOrObjectName, className](QWidget *modal) {
        return modal->objectName() == classOrObjectName || modal->inherits(className.constData());
    };
}

ModalDriver::Match ModalDriver::keepingText(const QString &classOrObjectName, QString *text)
{
    return [named = named(classOrObjectName), text](QWidget *modal) {
        if (!named(modal))
            return false;
        *text = child<QLabel>(modal, QStringLiteral("label"))->text();
        return true;
    };
}

ModalDriver::Match ModalDriver::withTheKeyboard(const QString &classOrObjectName,
                                                QString *keyboardOn)
{
    return [named = named(classOrObjectName), keyboardOn](QWidget *modal) {
        if (!named(modal) || QApplication::activeWindow() != modal || !modal->focusWidget())
            return false;
        *keyboardOn = modal->focusWidget()->objectName();
        return true;
    };
}

QString ModalDriver::describe(const QWidget *dialog)
{
    QStringList texts;
    for (const QLabel *label : dialog->findChildren<QLabel *>()) {
        if (!label->text().isEmpty())
            texts << label->text();
    }
    return QLatin1String(dialog->metaObject()->className()) + QStringLiteral(": ") +
           texts.join(QStringLiteral(" | "));
}

QList<ModalDriver *> &ModalDriver::liveDrivers()
{
    static QList<ModalDriver *> drivers;
    return drivers;
}

ModalDriver::ModalDriver(Match dialog, const QString &buttonObjectName, int timeoutMs)
    : m_match(std::move(dialog)), m_button(buttonObjectName),
      m_failure(QStringLiteral("no modal dialog was shown")), m_timeoutMs(timeoutMs)
{
    liveDrivers().append(this);
    m_closeLimit.setSingleShot(true);
    connect(&m_closeLimit, &QTimer::timeout, this, &ModalDriver::checkClosed);
    m_poll.setInterval(10);
    connect(&m_poll, &QTimer::timeout, this, &ModalDriver::poll);
    m_limit.setSingleShot(true);
    connect(&m_limit, &QTimer::timeout, this, &ModalDriver::giveUp);
    m_poll.start();
    m_limit.start(timeoutMs);
}

ModalDriver::~ModalDriver()
{
    liveDrivers().removeOne(this);
}

ModalDriver::ModalDriver(Match dialog, int key, int timeoutMs)
    : ModalDriver(std::move(dialog), QString(), timeoutMs)
{
    m_key = key;
}

void ModalDriver::poll()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal)
        return;
    if (m_late) {
        // Nobody would answer it any more: rejected at once, so that exec() returns and the test
        // fails on fired() instead of hanging until the runner's own timeout. A driver made since
        // is the one waiting for it.
        auto *dialog = qobject_cast<QDialog *>(modal);
        if (dialog && m_match(modal) && liveDrivers().last() == this) {
            m_failure =
                QStringLiteral("the dialog showed only after the %1 ms limit").arg(m_timeoutMs);
            dialog->reject();
        }
        return;
    }
    if (!m_match(modal)) {
        m_failure = QStringLiteral("another modal dialog is showing: %1 \"%2\"")
                        .arg(QLatin1String(modal->metaObject()->className()), modal->objectName());
        return;
    }
    if (m_key != 0) {
        QWidget *target = modal->focusWidget() ? modal->focusWidget() : modal;
        answer(modal);
        QTest::keyClick(target, Qt::Key(m_key));
        return;
    }
    auto *button = modal->findChild<QAbstractButton *>(m_button);
    if (!button || !button->isVisible() || !button->isEnabled()) {
        // The dialog may still be filling itself in; keep looking until the time limit.
        m_failure =
            QStringLiteral("the dialog has no visible, enabled button \"%1\"").arg(m_button);
        return;
    }
    answer(modal);
    button->click();
}

void ModalDriver::answer(QWidget *modal)
{
    m_poll.stop();
    m_limit.stop();
    m_fired = true;
    m_failure.clear();
    // The key or the click runs the dialog's own code, which may hold it open in a loop of its
    // own: the limit is armed first.
    m_pressed = modal;
    m_closeLimit.start(m_timeoutMs);
}

void ModalDriver::giveUp()
{
    // The poll goes on for the driver's life, to turn away the dialog should it still come.
    m_late = true;
    if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
        dialog->reject();
}

void ModalDriver::checkClosed()
{
    if (!m_pressed || !m_pressed->isVisible())
        return;
    m_fired = false;
    const QString answer = m_key != 0 ? QKeySequence(m_key).toString() : m_button;
    m_failure = QStringLiteral("pressed \"%1\", but the dialog stayed open").arg(answer);
    if (auto *dialog = qobject_cast<QDialog *>(m_pressed.data()))
        dialog->reject();
}
