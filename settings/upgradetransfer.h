#pragma once

#include "settings/upgradewatchdog.h"

#include <QString>

// One image the device library writes for the update engine or for the repair, as the library's
// messages and the GUI thread's look at its silence decide how the transfer ends. The library's
// upgrade callback carries nothing that names a transfer: a message counts for the image being
// written, and once the silence check has given up on a transfer only that transfer's end still
// counts, as a busy machine can hold a transfer up past the limit and then let it write the
// device. Plain data kept in its owner's locked state and used only under that lock, so that a
// message and the silence check never both end the same transfer.
//
// A stage begins: starting() before it writes its failure record, begin() just before
// UsbUpgrade_Start, then taken() or notTaken() with the library's answer.
struct UpgradeTransfer
{
    enum class Claim
    {
        // No image is being written and no end is awaited: the message is none of the owner's.
        None,
        // A message of the image being written; an end message ends the transfer.
        Message,
        // The end of the transfer the silence check gave up on: the Late fields say what it
        // settles.
        LateEnd,
    };

    // The library may be writing the image: from just before UsbUpgrade_Start (the whole transfer
    // may end before it returns) until the end message, the silence check or a refused start.
    bool Writing = false;
    // The silence check gave up on the transfer; its end, should it come before the library takes
    // another image, settles the stage's failure record (LateRecord, which the stage wrote as it
    // began, and LateReplacedRecord, what that one replaced) and, when LateEndTells, tells the
    // dialogs that the run went through after all.
    bool LateEndAwaited = false;
    QString LateRecord;
    QString LateReplacedRecord;
    bool LateEndTells = false;
    // A new stage has written its record, or is about to, and waits for the library's answer: an
    // end that comes now leaves the records alone (the new stage's may be of the same device), and
    // one that went through sets LateEndWroteDevice for the answer to settle.
    bool Starting = false;
    bool LateEndWroteDevice = false;

    void starting();
    // Its messages count, and the silence is measured from `nowMs`, a reading of the watchdog's
    // clock taken before the owner's lock, as for the silence check.
    void begin(UpgradeWatchdog &watchdog, qint64 nowMs);
    // The library took the image. It writes one image at a time: a transfer given up on earlier
    // has ended. Returns the record the stage's good end puts back: `replaced` (what the stage's
    // record replaced), or, when that is the record of the transfer given up on and that one went
    // through meanwhile, what that one replaced.
    QString taken(const QString &replaced);
    // The image did not go to the library (its record could not be written, or the library
    // refused it): nothing of it will report. Returns the record to put back in place of the
    // stage's, as taken() does.
    QString notTaken(const QString &replaced);
    // Whose `message` ({7, 1 or 2, value}) is: a message of the image being written starts the
    // silence over.
    Claim claim(UpgradeWatchdog &watchdog, const unsigned char *message);
    // The silence check with a reading of the watchdog's clock taken before the owner's lock:
    // true when the image being written has been silent for the limit. The transfer is then given
    // up on, and its end awaited with what it settles.
    bool giveUpIfSilent(const UpgradeWatchdog &watchdog, qint64 nowMs, const QString &record,
                        const QString &replaced, bool tells);

private:
    QString settled(const QString &replaced);
};
