// Every message that a message loop of the UI thread takes (the program's own loop, a box's, a
// menu's, a walk's) passes here before it is dispatched. What another program posts arrives this
// way, to any window of the thread or to the thread itself, with parameters of its choosing.
// Dropped while the main window lives:
// - a timer message whose routine the system did not set (ForgedTimers.h);
// - a notification: a real one is always sent, never posted;
// - a quit message: the program posts its own only once the main window is destroyed, and any
//   loop that took another (a box's, a walk's) would end early and pass it on;
// - a request in the number ranges where the system's controls take requests, posted to a
//   window of the program: many carry a pointer that the control writes through, and the
//   program posts none (it posts itself only WM_CLOSE and its own WM_APP messages).
#pragma once

#include <windows.h>

namespace ui {

// For the main window `window`, on its thread.
void StartFilteringMessages(HWND window);
void StopFilteringMessages();

}  // namespace ui
