#pragma once

// How often the firmware update and the repair look at the upgrade the device library carries
// out: once a second. Each look moves the update on a step, or notices that the library has
// fallen silent.
namespace UpdatePace {

// The interval between two looks, as it is waited: the same outside tests.
int LookIntervalMs();

// Tests only: the interval is multiplied by `scale`; 1 in the program. Tests that are not about
// the pace look more often instead of waiting out a second at each step. GUI thread, before the
// settings page or the repair dialog is made.
void SetScaleForTests(double scale);

} // namespace UpdatePace
