#pragma once

#include "shell/programentry.h"

// The whole program started in this test's process, as from a launcher without arguments; returns
// once its window closes (or at once for a second instance).
inline int runProgram()
{
    char name[] = "zr35-mouse-software";
    char *argv[] = {name, nullptr};
    int argc = 1;
    return ProgramMain(argc, argv);
}
