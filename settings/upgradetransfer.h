#pragma once

#include "platform/devicelib/devicelib.h"
#include "settings/upgradewatchdog.h"

#include <QByteArray>
#include <QString>

#include <functional>

// The firmware images the device library writes, for the update engine or for the repair, and the
// failure record each keeps while its device may be cut off in boot mode.
//
// The library's upgrade callback carries nothing that names a transfer, but the library calls back
// on the function it was handed with the image. So each transfer takes one of a few fixed entry
// points, and keeps it until its end has come: whatever left or began meanwhile, an end that comes
// through it settles that transfer and nothing else.
//
// One image is written at a time. A transfer the silence check gave up on (a busy machine can hold
// it up past the limit and then let it write the device) keeps its entry point until its end
// comes; no new transfer begins while its device is still there, and a start is told that the
// previous transfer has not ended yet. Once its device has left, a new transfer may begin through
// another entry point; the old one's end then settles its own record, and tells no one of a
// success: the dialogs show the run begun since.
//
// A transfer's record is its own: written as it begins; taken back (with the record it replaced
// restored) when the library refuses the image; at its end removed when the image went through,
// or written again when it failed in time. A late end that failed leaves it as it is. Removed
// only while no other open transfer writes a record of the same target, whose record it then is.
//
// One state per entry point, under one lock:
//
//   state    what it means                         goes to  when, by whom
//   Free     no image with the library through it  Writing  Begin: the owner, just before
//                                                           UsbUpgrade_Start (GUI thread)
//   Writing  the library may be writing the        Ending   its end comes (upgrade thread)
//            image; its messages count             GivenUp  GiveUpIfSilent: the owner's
//                                                           silence check (GUI thread)
//                                                  Free     HandOver: the library refused
//                                                           the image (GUI thread)
//   GivenUp  the owner told the failure for the    Ending   its end comes (upgrade thread)
//            library's silence; its end is awaited
//   Ending   the end came: its record is being     Free     once the record is settled,
//            settled                                        before the owner hears of the end
//
// A new transfer begins only while no transfer is Writing or Ending, every GivenUp one's device
// has left, and an entry point is Free. Any thread, unless said otherwise; the lock is never held
// across a library call, a file write or an emission.
class UpgradeTransfer
{
public:
    // The entry points: the one being written, and those given up on whose devices left while
    // the library may still owe their ends.
    static constexpr int Count = 4;

    enum class State
    {
        Free,
        Writing,
        GivenUp,
        Ending,
    };

    // What the library said of a transfer, as its owner hears of it once the record is settled.
    enum class Message
    {
        // Progress of the image being written; the value is the percentage.
        Progress,
        // The end of the image being written; the value is 1 when it went through.
        End,
        // The end of the transfer the silence check gave up on, no other begun since.
        LateEnd,
        // The end of a transfer given up on whose device left, another begun since: the dialogs
        // show that one, so this end tells no one.
        LeftBehindEnd,
    };
    // Called on the library's upgrade thread, never under the lock.
    using Receiver = std::function<void(Message message, int value)>;

    enum class Began
    {
        Yes,
        // A transfer has not ended yet: the image waits for it.
        PreviousNotEnded,
        // The failure record could not be written: the image must not be handed over, as nothing
        // could repair a device cut off in the middle of it. The registry is as it was.
        RecordNotWritten,
    };

    // Whether a new transfer may begin now. GUI thread: it asks the devices whether those of the
    // transfers given up on have left.
    static bool MayBegin();
    // Opens a transfer that writes `image` and keeps `record`: the record is written (and what it
    // replaced kept, unless that device is current by now), the silence is measured from `nowMs`,
    // a reading of `watchdog`'s clock, and every message of the library through the transfer's
    // entry point goes to `receiver`. `*transfer` receives its number. GUI thread, which alone
    // begins transfers.
    static Began Begin(UpgradeWatchdog &watchdog, qint64 nowMs, const QString &record,
                       const QByteArray &image, Receiver receiver, int *transfer);
    // The function the library calls back on for the transfer: the one HandOver gives it.
    static UsbUpgradeCallback EntryPoint(int transfer);
    // Hands the transfer's `image` to the library (UsbUpgrade_Start), to call back on its entry
    // point. False when the library refused it: nothing of it will report, and the device holds
    // what it held before, so the transfer is closed and the record it replaced comes back
    // (NotTaken). GUI thread.
    static bool HandOver(int transfer, const QByteArray &image);
    // The owner's silence check with a reading of the watchdog's clock taken before the lock: true
    // when the transfer, still being written, has been silent for the limit. It is then given up
    // on, and keeps its entry point until its end comes. GUI thread.
    static bool GiveUpIfSilent(int transfer, const UpgradeWatchdog &watchdog, qint64 nowMs);

    static State Now(int transfer);
    // The transfers not Free, in words ("" when none): for a test that checks none is left open.
    static QString OpenTransfers();
    // Tests only: called on the library's upgrade thread as a transfer's entry point is freed at
    // its end, before its owner hears of the end; null for none.
    static void SetOnCloseForTests(void (*onClose)(int transfer));
    // Tests only, for a library that will never end what it took (a silent one, or a bus loaded
    // anew): every entry point is free again.
    static void ForgetForTests();

private:
    static void NotTaken(int transfer);
};
