// A timer message may carry a routine, which dispatching it calls, and any program can post the
// UI thread such a message with a routine of its choosing. Windows hands out the address a
// routine was set with and, before calling it, checks that a timer of the thread has it. Wine
// hands out a handle of its own instead (0xffff0000 and a small index) and calls whatever the
// message carries. Which of the two the system does is learnt once, from a timer with a routine
// of the program's own, rather than from a version number: where addresses come, the system's
// check stands; where handles come, a routine passes only in the form and on the windows where
// the system sets routines (ForgedTimers.cpp).
#pragma once

#include <windows.h>

namespace ui {

// Sets a timer with a routine on `window` (of this thread) and notes how its message carries
// the routine, once per process. Takes about one timer period (10 ms), before the window sets
// timers of its own.
void LearnHowTimerRoutinesArrive(HWND window);

// Whether `msg` is a timer message whose routine the system did not set.
bool IsForgedTimer(const MSG& msg);

}  // namespace ui
