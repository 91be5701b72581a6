#include "buttons/page/buttoninterface.h"
#include "macro/macro.h"
#include "platform/desktop/filedialogs.h"
#include "settings/formsetting.h"
#include "shell/dialog.h"
#include "shell/dialogmain.h"
#include "tests/shell/homebench.h"
#include "tests/shell/queuedwork.h"
#include "tests/support/child.h"
#include "tests/support/modalsweeper.h"
#include "tests/support/testmain.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QToolButton>

#include <functional>

using namespace QueuedWork;

namespace {

// Each file dialog asked for is counted in `asked` and answered as cancelled.
void countFileDialogs(int &asked)
{
    FileDialogs::setHandler([&asked](const FileDialogs::Request &) {
        ++asked;
        return QString();
    });
}

// A click of the user's on `control`, in the window's queue as the window system hands it over:
// it reaches the control once the event loop runs.
void postClick(QWidget *control)
{
    const QPoint centre = control->rect().center();
    const QPoint global = control->mapToGlobal(centre);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        QCoreApplication::postEvent(
            control, new QMouseEvent(type, centre, global, Qt::LeftButton, held, Qt::NoModifier));
    }
}

// The tab `tab` of the device page, and the control `name` on the page of class Page it shows.
struct PageControl
{
    const char *tab;
    std::function<QWidget *(Dialog *page)> control;
};

template <typename Page>
PageControl onTab(const char *tab, const char *name)
{
    return {tab, [name](Dialog *page) {
                return child(child<Page>(page, QString()), QLatin1String(name));
            }};
}

} // namespace

Q_DECLARE_METATYPE(PageControl)

// The back arrow is clicked on the device page just after the page queued work of its own
// (queuedwork.h), or as the user's click or key reaches it: while the back arrow waits for the
// device to let go, none of it starts for the page left.
class TestBackArrowWithQueuedWork : public QueuedWorkTest
{
    Q_OBJECT

private slots:
    // A tile clicked and the back arrow at once: the pass's announcement arrives while the back
    // arrow waits for the device. The home page shows at once, with no please-wait over it or
    // before it, and the tile opens the device again, on a page that takes the user's clicks.
    void backArrowAsThePageOpens()
    {
        HomeBench bench(OneReceiverSet);
        Announcements announcements;
        DialogMain window;
        window.show();
        QVERIFY(waitForTiles(window.homePage(), 1));
        clickTile(window);
        QVERIFY(announcements.madeAndQueued());
        {
            ModalSweeper sweeper(anyDialog, 0, 0);
            button(window.devicePage(), "UpArrow")->click();
            QCOMPARE(currentPage(window), 0);
            QVERIFY2(sweeper.swept().isEmpty(), qPrintable(sweeper.sweptText()));
        }
        QVERIFY(waitForTiles(window.homePage(), 1));
        Dialog *page = openTileSettled(window, 0);
        QVERIFY(page);
        QTest::mouseClick(button(page, "SensorButton"), Qt::LeftButton);
        QCOMPARE(child<QStackedWidget>(page, QStringLiteral("stackedWidgetDialog"))->currentIndex(),
                 1);
    }

    // A click on Import arrives while the back arrow waits for the device: no file is asked for
    // and no please-wait opens for the page left.
    void importClickedAsTheBackArrowLeaves()
    {
        HomeBench bench(OneReceiverSet);
        DialogMain window;
        Dialog *page = openDevicePageSettled(window);
        QVERIFY(page);
        int asked = 0;
        countFileDialogs(asked);
        QToolButton *import = button(child(page, QStringLiteral("Buttoninterface")), "ImportData");
        QVERIFY(QMetaObject::invokeMethod(import, &QToolButton::click, Qt::QueuedConnection));
        ModalSweeper sweeper(anyDialog, 0, 0);
        button(page, "UpArrow")->click();
        QCOMPARE(currentPage(window), 0);
        QCOMPARE(asked, 0);
        QVERIFY2(sweeper.swept().isEmpty(), qPrintable(sweeper.sweptText()));
    }

    void userInputAsTheBackArrowLeaves_data()
    {
        QTest::addColumn<PageControl>("clicked");
        QTest::newRow("export") << onTab<Buttoninterface>("ButtonMain", "OutputData");
        QTest::newRow("reset") << onTab<Buttoninterface>("ButtonMain", "Reset");
        QTest::newRow("new macro") << onTab<Macro>("MacroButton", "NewHong");
        QTest::newRow("pairing") << onTab<FormSetting>("FormSetting", "pushButton_2");
        // Space on the device page pairs: given to the window, not to a control of the page.
        QTest::newRow("space") << PageControl{"ButtonMain", nullptr};
    }
    // A click or a key of the user's reaches the window while the back arrow waits for the device
    // to let go, the page still showing: none starts the page's work again (a question, a file
    // dialog, pairing) over the home page.
    void userInputAsTheBackArrowLeaves()
    {
        QFETCH(PageControl, clicked);
        HomeBench bench(OneReceiverSet);
        DialogMain window;
        Dialog *page = openDevicePageSettled(window);
        QVERIFY(page);
        int asked = 0;
        countFileDialogs(asked);
        button(page, clicked.tab)->click();
        if (clicked.control)
            postClick(clicked.control(page));
        else
            QCoreApplication::postEvent(
                &window, new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " "));
        ModalSweeper sweeper(anyDialog, 0, 0);
        button(page, "UpArrow")->click();
        QCOMPARE(currentPage(window), 0);
        QCOMPARE(asked, 0);
        QVERIFY2(sweeper.swept().isEmpty(), qPrintable(sweeper.sweptText()));
    }
};

ZR35_TEST_MAIN(TestBackArrowWithQueuedWork)
#include "tst_backarrowwithqueuedwork.moc"
