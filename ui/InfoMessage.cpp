#include "Commands.h"
#include "logdata/Cp936.h"

namespace ui {
namespace {

// Whether the program may take the foreground: no window is in front, or one of this thread's.
bool ThreadMayTakeForeground() {
  const HWND foreground = GetForegroundWindow();
  return !foreground || GetWindowThreadProcessId(foreground, nullptr) == GetCurrentThreadId();
}

// The window of this thread that the user returns to after a box: the topmost visible, enabled
// top-level one. A box still open lies above the main window and keeps it disabled, so it wins;
// with no box left it is the main window.
HWND WindowToReturnTo() {
  HWND found = nullptr;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM out) -> BOOL {
        if (!IsWindowVisible(window) || !IsWindowEnabled(window)) return TRUE;
        *reinterpret_cast<HWND*>(out) = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

}  // namespace

void ShowInfoMessage(const Text& text, const Text& caption) {
  const bool programInFront = ThreadMayTakeForeground();
  MessageBoxW(nullptr, logdata::WideFromCp936(text).c_str(),
              logdata::WideFromCp936(caption).c_str(), MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
  // The platform may leave the thread with no active window when a task-modal box closes. The
  // user expects to be back where they were: in the box beneath, or in the main window. A box
  // that opened while another program was in front gives nothing the focus. On a task thread,
  // which has no other windows, nothing is found.
  if (!programInFront || !ThreadMayTakeForeground()) return;
  if (const HWND back = WindowToReturnTo()) SetForegroundWindow(back);
}

}  // namespace ui
