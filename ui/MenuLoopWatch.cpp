/*
 * While a menu loop of a window runs, one background watcher sends it kTakeDdeMessages every
 * interval and stops when the loop ends. A shared flag keeps at most one watcher running, and the
 * watcher checks the loop again as it stops, so a menu opened meanwhile is still watched.
 */
#include "MenuLoopWatch.h"

#include <dde.h>

#include <atomic>

#include "BackgroundTask.h"
#include "MainWindow.h"

namespace ui {
namespace {

constexpr DWORD kIntervalMs = 100;

std::atomic<bool> g_watching{false};

bool MenuLoopRuns(HWND window, DWORD thread) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  return IsWindow(window) && GetGUIThreadInfo(thread, &info) && (info.flags & GUI_INMENUMODE);
}

void Watch(HWND window) {
  const DWORD thread = GetWindowThreadProcessId(window, nullptr);
  for (;;) {
    Sleep(kIntervalMs);
    DWORD_PTR result = 0;
    // Sent rather than posted, because the menu loop still answers sent messages; the timeout
    // bounds the wait on a hung thread.
    SendMessageTimeoutW(window, kTakeDdeMessages, 0, 0, SMTO_NORMAL, 10 * kIntervalMs, &result);
    if (MenuLoopRuns(window, thread)) continue;
    g_watching = false;
    // A menu opened just now found the watch still running and started none.
    if (!MenuLoopRuns(window, thread) || g_watching.exchange(true)) return;
  }
}

}  // namespace

void WatchMenuLoop(HWND window) {
  if (g_watching.exchange(true)) return;
  // If the task cannot start, the flag is cleared so a later menu can try again.
  if (!StartBackgroundTask([window] { Watch(window); })) g_watching = false;
}

void TakeDdeMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, WM_DDE_FIRST, WM_DDE_LAST, PM_REMOVE)) {
  }
}

}  // namespace ui
