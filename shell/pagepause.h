#pragma once

// The short pauses of the page changes, which give the device and the pages time to follow the
// user: before the opened device's first pass, on the way back to the home page and before the
// program closes. Each caller waits in its own way; this says how long.
namespace PagePause {

// `ms`, the program's length of a pause, as it is waited: the same outside tests.
int Scaled(int ms);

// Tests only: every page-change pause is multiplied by `scale`; 1 in the program. Tests that are
// not about the pauses shorten them instead of waiting them out at each page change. GUI thread.
void SetDelayScaleForTests(double scale);

} // namespace PagePause
