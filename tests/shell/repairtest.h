#pragma once

#include "tests/shell/homebench.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>

#include <memory>

class DialogMain;
class PostMsg;
class QPushButton;
class QToolButton;
class QWidget;
class UpDateRepair;

// The firmware repair from the home page, with the real main window and the settings page's
// dialog, against the simulated library. Three test programs: tst_repair, tst_repairunplugged on
// the devices unplugged and plugged in again while the repair runs, and tst_updateoffer on the
// update the device page offers in the same dialog.
namespace Repair {

// The receiver "R" of kind 1 (class 4: the model's D4M image is its) one version older than the
// shipped receiver image, and the mouse "M" of the first model paired to it, one version older
// than the shipped mouse image. Each set adds what a failed update left behind.
extern const QByteArray Receiver;
extern const QByteArray Mouse;
// The mouse's update failed: it waits in boot mode on its cable; the receiver is listed.
extern const QByteArray MouseFailed;
// The receiver's update failed: it waits in boot mode; the mouse is listed on its cable.
extern const QByteArray ReceiverFailed;
// The devices at the versions of the shipped images.
extern const QByteArray CurrentReceiver;
extern const QByteArray CurrentMouse;
extern const QString MouseRecord;
extern const QString ReceiverRecord;

PostMsg *hub();
QString message(const UpDateRepair *dialog);
QToolButton *button(const UpDateRepair *dialog, const char *name);
QPushButton *repairButton(const DialogMain &window);
QList<int> steps(int from, int to, int by);

// The home page with one tile, its Repair button clicked: the settings page's update dialog shows
// the repair check's result.
UpDateRepair *openRepair(const DialogMain &window);

// What a repair test starts from: the record of a failed update (none when empty), the devices,
// the firmware images (the build's, or a folder the test fills itself) and the library's pace of
// upgrade steps. The main window is made on first use, so that it starts on whatever the test
// still lays out before it: its own images, a stored version, a limit.
class RepairBench : public HomeBench
{
public:
    enum Images
    {
        ShippedImages,
        OwnImages,
    };
    // The simulated library's own pace, left as it is.
    static constexpr int LibraryPace = -1;

    RepairBench(const QString &record, const QByteArray &devices, int stepMs = LibraryPace,
                Images images = ShippedImages);
    // The window goes before the devices do.
    ~RepairBench() override;

    DialogMain &window();
    void show();
    // Shows the window and opens the repair from the home page's Repair button (openRepair): the
    // dialog, null when Repair is not offered or the dialog did not show.
    [[nodiscard]] UpDateRepair *open();
    // The window goes, as at the program's end; the devices stay for a start after it.
    void destroyWindow();

private:
    std::unique_ptr<DialogMain> m_window;
};

// How the repair ended, as the hub told the pages. Written down as each signal is emitted, on the
// library's upgrade thread, and read on the GUI thread: under a lock of its own.
class Ends : public QObject
{
public:
    Ends();
    // Waits for the library's callbacks first: its thread may still be in one of the slots that
    // keep the record, after the last look the test took at it.
    ~Ends() override;
    // The results SigAutoRepair carried, in order.
    QList<int> repaired() const;
    // A progress report of kind 2, the end of a run that went through, came.
    bool done() const;

private:
    mutable QMutex m_mutex;
    QList<int> m_repaired;
    bool m_done = false;
};

// The folder of the registry file, which keeps the failure record.
QString recordFolder();
// The notice that tells why the program does not end; null when none shows.
QWidget *closingNotice();
// The end of a run shows: the dialog can be closed, and its OK closes it.
[[nodiscard]] bool closesWithOk(UpDateRepair *dialog);
bool flagsRestored();
// The flags a running repair sets, in words, for a failure that finds them not restored.
QString runFlags();

// What the two test programs share: no failure record at the start or the end of a test
// function, and the program's own silence limit again after one that shortened it.
class RepairTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
};

} // namespace Repair
