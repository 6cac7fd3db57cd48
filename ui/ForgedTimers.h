// A timer's message may carry the address of a routine, which dispatching it calls; any program
// can post the UI thread such a message with an address of its choosing. While the main window
// lives, every message its thread takes, in any message loop (a box's, a menu's, a walk's), is
// looked at first, and a timer message whose routine cannot be a real one is dropped.
#pragma once

#include <windows.h>

namespace ui {

void StartDroppingForgedTimers();
void StopDroppingForgedTimers();

}  // namespace ui
