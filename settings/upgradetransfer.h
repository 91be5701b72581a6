#pragma once

#include "settings/upgradewatchdog.h"

#include <QByteArray>
#include <QString>

// The one firmware image the device library writes, for the update engine or for the repair. The
// library writes one image at a time, and its upgrade callback carries nothing that names a
// transfer: so the program too hands it one image at a time, and every message that comes belongs
// to the one transfer open. A transfer the silence check gave up on (a busy machine can hold it up
// past the limit and then let it write the device) stays open until its end comes, its device
// leaves, or the program ends; no new transfer of either owner begins meanwhile, and a start is
// told that the previous transfer has not ended yet.
//
// One state for the whole process, under its own lock. What an end settles (the transfer's
// record, target and version) its owner keeps: nothing can change it while a transfer is open.
//
//   state    what it means                         goes to  when, by whom
//   Idle     no image with the library, and no     Writing  Begin: the owner, just before
//            end awaited                                    UsbUpgrade_Start (GUI thread)
//   Writing  the library may be writing the        Ending   ClaimMessage of its end: the
//            owner's image; its messages count              owner's callback
//                                                  GivenUp  GiveUpIfSilent: the owner's
//                                                           silence check (GUI thread)
//                                                  Idle     NotTaken: the library refused
//                                                           the image (GUI thread)
//   GivenUp  the owner told the failure for the    Ending   ClaimMessage of its late end
//            library's silence; the end is         Idle     MayBegin: its device has left
//            awaited, and every start refused               (GUI thread)
//   Ending   the end came: its owner settles the   Idle     Settled: the owner's callback,
//            record (and, for a late end, what it           once the record is settled
//            tells); every start is refused
//
// Any thread, unless said otherwise; the lock is never held across a library call or an emission.
class UpgradeTransfer
{
public:
    enum class State
    {
        Idle,
        Writing,
        GivenUp,
        Ending,
    };
    enum class Owner
    {
        Update,
        Repair,
    };
    // What a message of the upgrade callback is to its owner.
    enum class Claim
    {
        // None of the owner's: no transfer of its own is open, or the message is no end of one.
        None,
        // Progress of the image being written; the silence starts over.
        Progress,
        // The end of the image being written.
        End,
        // The end of the transfer the silence check gave up on.
        LateEnd,
    };

    // Whether a new transfer may begin now: nothing is open. A transfer given up on whose device
    // has left (nothing waits in boot mode for its image, and no device of its record is plugged
    // in) counts as ended: its record stays. GUI thread: it asks the devices.
    static bool MayBegin();
    // The owner's stage has written `record` and hands `image` to the library next: its messages
    // count from now, and the silence is measured from `nowMs`, a reading of the watchdog's clock.
    // Only after MayBegin, on the GUI thread, which alone begins transfers.
    static void Begin(Owner owner, UpgradeWatchdog &watchdog, qint64 nowMs, const QString &record,
                      const QByteArray &image);
    // The library refused the image: nothing of it will report.
    static void NotTaken(Owner owner);
    // Whose `message` ({7, 1 or 2, value}) is. A message of the image being written starts the
    // silence over. An end moves the transfer to Ending: its owner settles it and then calls
    // Settled. The library's upgrade thread.
    static Claim ClaimMessage(Owner owner, UpgradeWatchdog &watchdog, const unsigned char *message);
    static void Settled(Owner owner);
    // The owner's silence check with a reading of the watchdog's clock taken before the lock: true
    // when the image being written has been silent for the limit. The transfer is then given up on
    // and stays open for its end. GUI thread.
    static bool GiveUpIfSilent(Owner owner, const UpgradeWatchdog &watchdog, qint64 nowMs);

    static State Now();
    // Tests only: a test function starts as the program does, with no transfer open, whatever the
    // one before it left with a library that never ended its transfer.
    static void ForgetForTests();

private:
    State m_state = State::Idle;
    Owner m_owner = Owner::Update;
    // The open transfer's record and image: which device it writes, to know when it has left.
    QString m_record;
    QByteArray m_image;
};
