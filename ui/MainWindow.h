// The program's one top-level window: building it, keeping the table fitted to it, and the
// handles that actions and background tasks use to reach its controls.
#pragma once

#include <windows.h>

namespace ui {

// What actions touch. Plain handles, so a task can hold a copy; an operation on a handle whose
// window is gone does nothing.
struct Controls {
  HWND window = nullptr;
  HWND dirEdit = nullptr;
  HWND combo = nullptr;
  HWND listView = nullptr;
};

// Builds the window with its menu bar, timer and controls while no handler runs, raises the
// created, moved and size-changed events, then shows it. False if the window cannot be created.
bool CreateMainWindow();

// Sizes the table to the window's outer size less fixed margins (the size-changed handler).
void FitListToWindow();

// The main window's controls, on the thread that owns it; all null elsewhere and once it has
// been destroyed.
Controls MainControls();

// Whether the program's main window exists, on any thread.
bool MainWindowLives();

// Messages of the main window.
enum : UINT {
  // Wakes the UI thread to run the calls that tasks have queued (UiCalls.h); carries nothing.
  kRunOnUiThreadMessage = WM_APP + 1,
  // Posted by a parse task: wParam is its generation, lParam how many lines it has published.
  kParseLinesMessage,
  // Sent while a menu is open: takes DDE messages out of the queue (MenuLoopWatch.h).
  kTakeDdeMessages,
};

}  // namespace ui
