// While a menu of the main window is open, the system's menu loop takes the UI thread's messages.
// Under Wine that loop looks at the next message without taking it, and a DDE message that Wine
// cannot unpack (one that another program posts with no data) is looked at again and again,
// before any hook sees it: the loop spins and no key or click reaches the menu. The loop still
// answers messages sent to the thread, so while a menu is open a watcher asks the main window,
// ten times a second, to take DDE messages out of the queue; the program takes part in no DDE
// conversation. Where the system lets the program see them, the filter drops them
// (MessageFilter.h).
#pragma once

#include <windows.h>

namespace ui {

// Called when a menu loop of `window` (on its thread) begins; the watch ends with the loop.
void WatchMenuLoop(HWND window);

// Takes every DDE message out of this thread's queue (kTakeDdeMessages).
void TakeDdeMessages();

}  // namespace ui
