#pragma once

// A test that leaves a firmware transfer open would have every later start of the test program
// refused. The benches of the firmware tests call this as they end: once the library has sent
// every end it owes, a transfer still open fails the test that left it, naming the transfers, and
// is let go so that the tests after it start as the program does. A test whose library will never
// end what it took (a silent one) lets its transfer go itself, and says so.
void FailIfTransferLeftOpen();
