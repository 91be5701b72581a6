#include "buttons/page/buttoninterface.h"
#include "core/devicecache.h"
#include "core/languageloader.h"
#include "core/languagetables.h"
#include "core/postmsg.h"
#include "macro/macro.h"
#include "macro/macrosync.h"
#include "platform/appdir.h"
#include "platform/devicelib/simulationcontrol.h"
#include "sensor/model/sensorcodes.h"
#include "sensor/sensor.h"
#include "sensor/sensordpi.h"
#include "shell/dialog.h"
#include "shell/dialogmain.h"
#include "shell/widgets/myconmbobox.h"
#include "tests/shell/homebench.h"
#include "tests/shell/keptmacro.h"
#include "tests/support/child.h"
#include "tests/support/helperchecks.h"
#include "tests/support/modaldriver.h"
#include "tests/support/records.h"
#include "tests/support/testmain.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <utility>

namespace {

// Closes every device-offline notice as it shows, as a user reads and closes each one, and keeps
// what each said.
class OfflineNotices : public QObject
{
public:
    // `whileOpen` runs once for each notice, while it shows.
    explicit OfflineNotices(std::function<void()> whileOpen = {})
        : m_whileOpen(std::move(whileOpen))
    {
        connect(&m_poll, &QTimer::timeout, this, &OfflineNotices::poll);
        m_poll.start(10);
    }
    int count() const { return m_texts.size(); }
    QStringList texts() const { return m_texts; }

private:
    void poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->inherits("MouseOffLine") || !modal->isVisible())
            return;
        // Marked on the notice itself: the next one may well be built where this one was.
        if (!modal->property("counted").toBool()) {
            modal->setProperty("counted", true);
            m_texts << child<QLabel>(modal, QStringLiteral("label"))->text();
            if (m_whileOpen) {
                // Apart from this poll's timer, which does not run while its own call runs: a
                // notice that opens then is closed by the poll as any other. This one is closed
                // on the next poll.
                QTimer::singleShot(0, this, m_whileOpen);
                return;
            }
        }
        child<QToolButton>(modal, QStringLiteral("CloseButton"))->click();
    }

    std::function<void()> m_whileOpen;
    QTimer m_poll;
    QStringList m_texts;
};

} // namespace

// One action of the user that the mouse does not take gives one device-offline notice, whatever
// the control goes on to do by itself and however many writes the action makes, and the notice
// says what became of the change.
class TestOneNoticePerAction : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        ReloadLanguageFilesForTest(AppDir::filePath(QStringLiteral("Language")));
        shortenFixedDelays();
    }

    // Whatever raises it, the notice does not open over itself, and once closed it opens again
    // only after the user's next input.
    void noticeOpensOncePerUserInput()
    {
        HomeBench bench(OneReceiverSet);
        QVERIFY(bench.ok());
        DialogMain window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        PostMsg *hub = PostMsg::GetInstance();
        bool raisedWhileOpen = false;
        OfflineNotices notices([&] {
            // Once: a notice that did open over the first would raise one more, and so on.
            if (!std::exchange(raisedWhileOpen, true))
                emit hub->SigMouseOffLineo(OfflineNotice::RefreshTimedOut);
        });
        emit hub->SigMouseOffLineo(OfflineNotice::NotAnswering);
        QCOMPARE(notices.count(), 1);
        QCOMPARE(notices.texts().first(),
                 MouseOffLineTexts.text(0, OfflineNotice::NotAnswering, QString()));
        emit hub->SigMouseOffLineo(OfflineNotice::NotAnswering);
        QCOMPARE(notices.count(), 1);
        QTest::keyClick(&window, Qt::Key_Shift);
        emit hub->SigMouseOffLineo(OfflineNotice::NotAnswering);
        QCOMPARE(notices.count(), 2);
    }
};

ZR35_TEST_MAIN(TestOneNoticePerAction)
#include "tst_onenoticeperaction.moc"
