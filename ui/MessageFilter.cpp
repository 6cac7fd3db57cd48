#include "MessageFilter.h"

#include "ForgedTimers.h"

namespace ui {
namespace {

HHOOK g_hook = nullptr;  // UI thread only

LRESULT CALLBACK LookAtMessage(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION) {
    auto* msg = reinterpret_cast<MSG*>(lParam);
    if (IsForgedTimer(*msg)) {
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
