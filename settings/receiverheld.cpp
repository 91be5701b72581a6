/*
 * Keeps the receiver's long-range and LED-mode settings tagged with the selection generation they
 * were learnt under; reads return them only while that generation is current, and a write under a
 * new one clears the old values first.
 */
#include "settings/receiverheld.h"

#include "core/devicestate.h"

bool ReceiverHeld::Current() const
{
    // Zero marks that nothing is kept, so a generation of zero never counts as current.
    return Selection != 0 && Selection == State().Selection.generation();
}

void ReceiverHeld::Follow()
{
    if (Current())
        return;
    Forget();
    Selection = State().Selection.generation();
}

void ReceiverHeld::KeepLongRange(bool on)
{
    Follow();
    LongRangeOn = on;
}

void ReceiverHeld::KeepLedMode(int mode)
{
    Follow();
    Mode = mode;
}

void ReceiverHeld::Forget()
{
    Selection = 0;
    LongRangeOn.reset();
    Mode.reset();
}

std::optional<bool> ReceiverHeld::LongRange() const
{
    return Current() ? LongRangeOn : std::nullopt;
}

std::optional<int> ReceiverHeld::LedMode() const
{
    return Current() ? Mode : std::nullopt;
}
