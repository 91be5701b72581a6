#pragma once

#include "core/record/flashdatamap.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class Dialog;
class DialogMain;
class ModalDriver;

// The factory reset of the button page when the mouse's record that should finish it never
// comes (the mouse falls asleep just before it, or the reply is lost) or the mouse does not take
// that record back with its keys and macros cleared, and when the device changes its way in
// meanwhile. The real main window and pages, the simulated library at zero latency. Two test
// programs: tst_factoryreset, and tst_factoryresetfinishes on the reset finished once the mouse
// answers.
namespace FactoryReset {

// Two receivers, each with its mouse awake: "M1" of the first model (whose sixth button keeps its
// key record and macro through a factory reset) and "M2" of the third model (whose buttons keep
// nothing).
extern const QByteArray TwoReceiversSet;
// The first receiver and its mouse, which can also be plugged in by cable.
extern const QByteArray MouseWithCableSet;

extern const QString FirstMouse;
extern const QString SecondMouse;

// How the reset goes wrong.
extern const QString Asleep;
extern const QString ReplyLost;
extern const QString ClearedRecordRefused;
// The mouse falls asleep once it has reset itself and reported it; or once it has sent the record
// whose keys and macros the program clears, before it gets that record back.
extern const QString AsleepAfterTheClear;
extern const QString AsleepBeforeTheWriteBack;
// Asleep after the clear as above, the mouse is woken by the user under the offline notice that the
// receiver's first default raises as it shows, and the page has read it again, with a server of
// its own, before the reset's event goes on past that default.
extern const QString ReadAgainAsTheDefaultsShow;

bool everySlotUsed(const FlashDataMap &record);

// What a user's earlier sessions left on the mouse behind `receiver`: a key record and a macro
// in every slot. Written through the device link before the window exists; returns what the
// mouse holds.
FlashDataMap storeKeysAndMacros(const QString &receiver, const QString &mouse, int mid,
                                int driveIndex, std::uint8_t seed);

// Clicks the tile of the device behind `receiver` and waits until its record has been read and
// the parameter update of the page is over. `whileOpening`, when given, runs once the service
// pass that opens the device has ended, while the page still takes the device in.
bool openDevice(DialogMain &window, const QString &receiver,
                const std::function<void()> &whileOpening = nullptr);

// Drives the offline notice as a user who waits for it to go: `whenShown` runs once, as it shows
// (*acted: whether it did what it should); should the notice still be open a while later (the
// online check looks every 1.3 s), the user closes it, and the driver has fired.
std::unique_ptr<ModalDriver> waitForTheNoticeToGo(const std::function<bool()> &whenShown,
                                                  bool *acted);

// The receiver reads since the log was last cleared that came before the first record sent to the
// mouse: those of the whole record a reset's write-back answers.
QStringList receiverReadsBeforeTheWriteBack();
// The button page's rows that read a macro binding, with their labels.
QStringList rowsReadingAMacro(const Dialog *page);
// What the battery indicator of the device page says.
QString batteryText(const Dialog *page);
// The long-range mode the receiver holds; -1 when it does not answer.
int receiverLongRange(const QString &receiver);
// The paths the receiver settings were read from since the log was last cleared.
QStringList receiverReadPaths();

// What the test programs share: the start of each test function, the table of the ways the reset
// goes wrong and the reset itself.
class ResetTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

protected:
    static constexpr bool WakingUnderTheNotice = true;

    static void faults(bool wakingUnderTheNotice = false);

    // What happens at the offline notice that ends a reset cut short.
    enum class AtTheNotice
    {
        UserClosesIt,
        // The mouse wakes as it shows; the user waits for it to go.
        MouseWakes,
    };

    // The user opens the first mouse from the home page and resets it from the button page; the
    // mouse resets and reports it, but the whole record that should follow never comes, or the
    // mouse does not take the record with its keys and macros cleared. The offline notice says
    // so, once the reset's wait gives up or, when the pages find the mouse asleep, over the
    // wait; the user closes that notice, or it goes by itself once the mouse has woken. Empty
    // when it goes so; otherwise what went otherwise.
    QString resetFirstMouseWithoutItsRecord(DialogMain &window, const QString &fault,
                                            AtTheNotice atTheNotice = AtTheNotice::UserClosesIt);
};

} // namespace FactoryReset
