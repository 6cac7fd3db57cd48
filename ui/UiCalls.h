// The window's side of RunOnUiThread (Controls.h). A task queues its call inside the process and
// posts a message that carries nothing: the message only wakes the UI thread, which then runs the
// calls waiting in the queue. Whoever else sends or posts that message, with whatever parameters,
// can at most make the UI thread look at the queue sooner.
#pragma once

#include <windows.h>

namespace ui {

// The window's timer that brings the next wake-up when input was waiting.
inline constexpr UINT_PTR kUiCallsTimerId = 2;

// The window takes calls from now on (when it has been created) ...
void OpenUiCalls(HWND window);
// ... and takes none from now on (when it is destroyed): calls still waiting are not run, and
// their tasks learn that the window is gone.
void CloseUiCalls(HWND window);

// Runs the calls still waiting for `window` when its periodic tick comes: their wake-up may
// not have been posted, as a full queue refuses it. When none waits it costs one lock.
void RunStrandedUiCalls(HWND window);

// How wake-ups are posted: PostMessageW unless a test puts in one that fails, as PostMessageW
// does when the window's queue is full. Null restores PostMessageW.
using WakeUpPoster = BOOL(WINAPI*)(HWND, UINT, WPARAM, LPARAM);
void SetWakeUpPoster(WakeUpPoster poster);

// Runs waiting calls for `window` on its thread (the wake-up message and the timer below). It
// stops after a few milliseconds, or as soon as input waits, so that keys, clicks and a close
// never wait behind more than one call; the rest are run at the next wake-up.
void RunWaitingUiCalls(HWND window);

}  // namespace ui
