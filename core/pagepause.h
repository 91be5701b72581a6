#pragma once

// The program's fixed pauses around the page changes, which give the device and the pages time to
// follow the user: before the opened device's first pass, on the way back to the home page and
// before the program closes, before the rows bound to a saved macro take its record, and the
// interval of the online check. Each caller waits in its own way; this says how long.
namespace PagePause {

// `ms`, the program's length of a pause, as it is waited: the same outside tests.
int Scaled(int ms);

// Tests only: every such pause is multiplied by `scale`; 1 in the program. Tests that are not about
// the pauses shorten them instead of waiting them out at each page change. The online check takes
// the scale when its worker is made. GUI thread, before the pauses are waited.
void SetDelayScaleForTests(double scale);

} // namespace PagePause
