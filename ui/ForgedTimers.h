// A timer message may carry a routine, which dispatching it calls, and any program can post a
// thread of the program such a message with a routine of its choosing. Windows hands out the
// address a routine was set with and, before calling it, checks that a timer of the thread has
// it. Wine hands out a handle of its own instead (0xffff0000 and a small index) and calls the
// routine of whatever window procedure sits at that index, which the form alone cannot tell
// apart. Which of the two the system does is learnt once, from a timer with a routine of the
// program's own, rather than from a version number: where addresses come, the system's check
// stands; where handles come, no routine runs. The program sets no timer with a routine; of the
// system's controls on its windows only the table does, one that ends at its first tick
// (ForgedTimers.cpp).
#pragma once

#include <windows.h>

namespace ui {

// Sets a timer with a routine on `window` (of this thread) and notes how its message carries
// the routine, once per process. Takes about one timer period (10 ms), before the window sets
// timers of its own.
void LearnHowTimerRoutinesArrive(HWND window);

// Whether the routine of timer message `msg` must not run: the system would call it unchecked.
bool IsForgedTimer(const MSG& msg);

}  // namespace ui
