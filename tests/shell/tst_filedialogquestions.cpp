#include "buttons/page/buttoninterface.h"
#include "core/postmsg.h"
#include "core/startup.h"
#include "macro/macro.h"
#include "platform/desktop/filedialogs.h"
#include "platform/devicelib/simulationcontrol.h"
#include "shell/dialog.h"
#include "shell/dialogmain.h"
#include "tests/shell/homebench.h"
#include "tests/shell/keptmacro.h"
#include "tests/support/child.h"
#include "tests/support/helperchecks.h"
#include "tests/support/testmain.h"
#include "tests/support/waitlimit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTimer>

#include <functional>

namespace {

const QString Receiver = QStringLiteral("R");
// What the file the user picks held before: nothing of the left page may replace or delete it.
const QByteArray Earlier = "earlier\n";

// What the user asks of the page's file dialog.
enum class Asked
{
    // A name whose file exists: the dialog asks whether to replace it.
    Replace,
    // The file, chosen in the dialog's list, and the Delete key: the dialog asks whether to delete.
    Delete
};

// An export of the device page, started as the user starts it, and the name of its file.
struct Export
{
    QString fileName;
    std::function<void(Dialog *page)> start;
};

Macro *macroPageOf(Dialog *page)
{
    return child<Macro>(page, QString());
}

// The settings export of the Buttons tab.
const Export SettingsExport{QStringLiteral("Settings.bin"), [](Dialog *page) {
                                child<QAbstractButton>(page, QStringLiteral("ButtonMain"))->click();
                                child<QAbstractButton>(page, QStringLiteral("OutputData"))->click();
                            }};

// The export of the macro "Kept" from the macro list's menu.
const Export MacroExport{
    QStringLiteral("Kept.ini"), [](Dialog *page) {
        child<QAbstractButton>(page, QStringLiteral("MacroButton"))->click();
        auto *list = child<QListWidget>(macroPageOf(page), QStringLiteral("listWidgetHong"));
        QListWidgetItem *kept = list->findItems(QStringLiteral("Kept"), Qt::MatchExactly).value(0);
        list->setCurrentItem(kept);
        QTimer::singleShot(0, list, [] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            // Export is the first of a macro's actions.
            menu->setActiveAction(menu->actions().value(0));
            QTest::keyClick(menu, Qt::Key_Return);
        });
        emit list->customContextMenuRequested(list->visualItemRect(kept).center());
    }};

QString homeFile(const QString &name)
{
    return QDir::home().filePath(name);
}

QByteArray fileContent(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

[[nodiscard]] bool writeEarlier(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(Earlier) == Earlier.size();
}

// The device page of the one device, open, and a file of the export's name in the home folder
// holding what it held before.
struct ExportScene
{
    explicit ExportScene(const Export &exporting) : path(homeFile(exporting.fileName)) {}

    [[nodiscard]] bool open()
    {
        ZR35_VERIFY(bench.ok());
        ZR35_VERIFY(writeEarlier(path));
        page = openDevicePageSettled(window);
        ZR35_VERIFY(page);
        return true;
    }

    HomeBench bench{OneReceiverSet};
    QString path;
    DialogMain window;
    Dialog *page = nullptr;
};

// The user in the toolkit's own file dialog: asks for `asked` of the file `name`, and pulls the
// receiver out as soon as the dialog's question shows. Whatever is still open over the home page
// is noted and answered, a question yes and anything else closed, so that the test fails instead
// of waiting in it; so is what is still open after the limit for what will come (waitlimit.h).
class FileDialogUser : public QObject
{
public:
    FileDialogUser(const DialogMain &window, Asked asked, const QString &name)
        : m_window(window), m_asked(asked), m_name(name)
    {
        connect(&m_poll, &QTimer::timeout, this, &FileDialogUser::poll);
        m_poll.start(10);
        m_limit.start();
    }

    QString question() const { return m_question; }
    QStringList failure() const { return m_failure; }

private:
    void poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (m_limit.hasExpired(WaitLimit::ExpectedMs) ||
            (m_unplugged && currentPage(m_window) == 0)) {
            m_failure << QStringLiteral("open over the home page: ") +
                             QLatin1String(modal->metaObject()->className());
            // The user, back from the receiver, answers what is still asked: yes.
            auto *box = qobject_cast<QMessageBox *>(modal);
            if (QAbstractButton *yes = box ? box->button(QMessageBox::Yes) : nullptr)
                yes->click();
            else
                modal->close();
            return;
        }
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            if (m_question.isEmpty()) {
                m_question = box->text();
                m_unplugged = SimulationControl::plugReceiver(Receiver, false);
            }
            return;
        }
        if (auto *dialog = qobject_cast<QFileDialog *>(modal); dialog && !m_done) {
            if (m_asked == Asked::Replace)
                askReplace(dialog);
            else
                askDelete(dialog);
        }
    }

    // The name typed and the dialog's Save. Queued, as the key below: the dialog's question runs
    // a loop of its own, outside this poll.
    void askReplace(QFileDialog *dialog)
    {
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (!name)
            return;
        m_done = true;
        name->setText(m_name);
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    }

    // Once the dialog's list shows the file: the file clicked there, and the Delete key.
    void askDelete(QFileDialog *dialog)
    {
        auto *list = dialog->findChild<QListView *>(QStringLiteral("listView"));
        if (!list)
            return;
        const QAbstractItemModel *files = list->model();
        for (int row = 0; row < files->rowCount(list->rootIndex()); ++row) {
            const QModelIndex file = files->index(row, 0, list->rootIndex());
            const QRect shown = list->visualRect(file);
            if (file.data().toString() == m_name && !shown.isEmpty())
                QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, shown.center());
        }
        if (list->selectionModel()->selectedRows().isEmpty())
            return;
        m_done = true;
        list->setFocus();
        QTimer::singleShot(0, list, [list] { QTest::keyClick(list, Qt::Key_Delete); });
    }

    const DialogMain &m_window;
    Asked m_asked;
    QString m_name;
    bool m_done = false;
    bool m_unplugged = false;
    QString m_question;
    QStringList m_failure;
    QTimer m_poll;
    QElapsedTimer m_limit;
};

} // namespace

Q_DECLARE_METATYPE(Asked)
Q_DECLARE_METATYPE(Export)

// The exports' file dialogs as the device goes: the dialog, and the questions it asks of its own,
// go with the page, and the file the user picked is neither replaced nor deleted.
class TestFileDialogQuestions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { shortenFixedDelays(); }

    void init()
    {
        FileDialogs::setHandler({});
        PrepareUserFolder();
        QVERIFY(writeKeptMacro());
    }

    void cleanup() { FileDialogs::setHandler({}); }

    // The receiver is pulled out while the file dialog asks its question: the question and the
    // dialog close with the page, answered no, and the file stays as it was.
    void questionGoesWithThePage_data()
    {
        QTest::addColumn<Export>("exporting");
        QTest::addColumn<Asked>("asked");
        QTest::newRow("settings, replace") << SettingsExport << Asked::Replace;
        QTest::newRow("settings, delete") << SettingsExport << Asked::Delete;
        QTest::newRow("macro, replace") << MacroExport << Asked::Replace;
        QTest::newRow("macro, delete") << MacroExport << Asked::Delete;
    }
    void questionGoesWithThePage()
    {
        QFETCH(Export, exporting);
        QFETCH(Asked, asked);
        ExportScene scene(exporting);
        QVERIFY(scene.open());
        QSignalSpy offline(PostMsg::GetInstance(), &PostMsg::SigMouseOffLineo);
        FileDialogUser user(scene.window, asked, exporting.fileName);
        exporting.start(scene.page);
        QVERIFY2(!user.question().isEmpty(), "the file dialog asked nothing");
        QVERIFY(waitForHome(scene.window));
        QCOMPARE(fileContent(scene.path), Earlier);
        QVERIFY2(user.failure().isEmpty(), qPrintable(user.failure().join(QLatin1String("; "))));
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(offline.size(), 0);
    }

    // The user answers the file dialog once the receiver has been pulled out and the window has
    // gone home: the export writes nothing.
    void lateAnswerWritesNothing_data()
    {
        QTest::addColumn<Export>("exporting");
        QTest::newRow("settings") << SettingsExport;
        QTest::newRow("macro") << MacroExport;
    }
    void lateAnswerWritesNothing()
    {
        QFETCH(Export, exporting);
        ExportScene scene(exporting);
        QVERIFY(scene.open());
        bool asked = false;
        bool home = false;
        FileDialogs::setHandler([&](const FileDialogs::Request &) {
            asked = true;
            home = SimulationControl::plugReceiver(Receiver, false) && waitForHome(scene.window);
            return scene.path;
        });
        QSignalSpy offline(PostMsg::GetInstance(), &PostMsg::SigMouseOffLineo);
        exporting.start(scene.page);
        QVERIFY(asked);
        QVERIFY(home);
        QCOMPARE(fileContent(scene.path), Earlier);
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(offline.size(), 0);
    }
};

ZR35_TEST_MAIN(TestFileDialogQuestions)
#include "tst_filedialogquestions.moc"
