#include "ForgedTimers.h"

#include "MainWindow.h"

namespace ui {
namespace {

HHOOK g_hook = nullptr;  // UI thread only

// This program's windows run no timer routines; elsewhere on the thread a real routine is code of
// a loaded module.
bool IsForgedTimer(const MSG& msg) {
  if (msg.message != WM_TIMER || msg.lParam == 0) return false;
  const HWND window = MainControls().window;
  if (msg.hwnd && window && (msg.hwnd == window || IsChild(window, msg.hwnd))) return true;
  HMODULE module = nullptr;
  return !GetModuleHandleExW(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      reinterpret_cast<LPCWSTR>(msg.lParam), &module);
}

LRESULT CALLBACK LookAtMessage(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION) {
    auto* msg = reinterpret_cast<MSG*>(lParam);
    if (IsForgedTimer(*msg)) msg->message = WM_NULL;
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

void StartDroppingForgedTimers() {
  StopDroppingForgedTimers();
  g_hook = SetWindowsHookExW(WH_GETMESSAGE, LookAtMessage, nullptr, GetCurrentThreadId());
}

void StopDroppingForgedTimers() {
  if (g_hook) UnhookWindowsHookEx(g_hook);
  g_hook = nullptr;
}

}  // namespace ui
