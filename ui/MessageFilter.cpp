#include "MessageFilter.h"

#include "ForgedTimers.h"
#include "MainWindow.h"

namespace ui {
namespace {

HHOOK g_hook = nullptr;  // UI thread only

struct NumberRange {
  UINT first, last;
};

constexpr NumberRange kRequestRanges[] = {
    {0x00B0, 0x00FF},       // edit, scroll bar and button requests (EM_, SBM_, BM_)
    {0x0140, 0x01FF},       // combo box, static and list box requests (CB_, STM_, LB_)
    {WM_USER, WM_APP - 1},  // the common controls' requests (LVM_, HDM_, TTM_, ...)
};

bool IsRequestNumber(UINT message) {
  for (const NumberRange& range : kRequestRanges) {
    if (message >= range.first && message <= range.last) return true;
  }
  return false;
}

// The program's windows are the main window, its controls and the windows it owns (the file
// list's drop-down, the table's tip, boxes). Other windows of the thread belong to the system
// (OLE's hidden window takes its own posted requests from other threads of the process).
bool IsPostedRequestToProgram(const MSG& msg) {
  if (!msg.hwnd || !IsRequestNumber(msg.message)) return false;
  const HWND main = MainControls().window;
  return main && GetAncestor(msg.hwnd, GA_ROOTOWNER) == main;
}

LRESULT CALLBACK LookAtMessage(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION) {
    auto* msg = reinterpret_cast<MSG*>(lParam);
    if (msg->message == WM_NOTIFY || msg->message == WM_QUIT || IsForgedTimer(*msg) ||
        IsPostedRequestToProgram(*msg)) {
      msg->message = WM_NULL;
      msg->wParam = 0;
      msg->lParam = 0;
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

void StartFilteringMessages(HWND window) {
  StopFilteringMessages();
  LearnHowTimerRoutinesArrive(window);
  g_hook = SetWindowsHookExW(WH_GETMESSAGE, LookAtMessage, nullptr, GetCurrentThreadId());
}

void StopFilteringMessages() {
  if (g_hook) UnhookWindowsHookEx(g_hook);
  g_hook = nullptr;
}

}  // namespace ui
