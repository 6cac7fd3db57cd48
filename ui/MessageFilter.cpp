#include "MessageFilter.h"

#include <dde.h>

#include "ForgedTimers.h"
#include "MainWindow.h"

namespace ui {
namespace {

// The main window's thread only.
HHOOK g_messageHook = nullptr;
HHOOK g_destructionHook = nullptr;
HWND g_filteredWindow = nullptr;
bool g_destroying = false;

constexpr ATOM kMenuClassAtom = 0x8000;    // "#32768", the system's popup menus
constexpr ATOM kDialogClassAtom = 0x8002;  // "#32770", the system's dialogs and boxes

struct NumberRange {
  UINT first, last;
};

constexpr NumberRange kRequestRanges[] = {
    {0x00B0, 0x00FF},       // edit, scroll bar and button requests (EM_, SBM_, BM_)
    {0x0140, 0x01FF},       // combo box, static, list box and menu requests (CB_, STM_, LB_, MN_)
    {WM_USER, WM_APP - 1},  // dialogs' and common controls' requests (DM_, BFFM_, LVM_, TVM_, ...)
};

bool IsRequestNumber(UINT message) {
  for (const NumberRange& range : kRequestRanges) {
    if (message >= range.first && message <= range.last) return true;
  }
  return false;
}

bool IsSentOnly(UINT message) {
  switch (message) {
    case WM_NOTIFY:
    case WM_CREATE:
    case WM_NCCREATE:
    case WM_INITDIALOG:
    case WM_DESTROY:
    case WM_NCDESTROY:
      return true;
    default:
      return message >= WM_DDE_FIRST && message <= WM_DDE_LAST;
  }
}

bool IsSystemDialogOrMenu(HWND top) {
  const auto atom = static_cast<ATOM>(GetClassLongPtrW(top, GCW_ATOM));
  return atom == kDialogClassAtom || atom == kMenuClassAtom;
}

bool IsProgramWindow(HWND window) {
  const HWND top = GetAncestor(window, GA_ROOT);
  if (IsSystemDialogOrMenu(top)) return true;
  const Controls c = MainControls();
  if (!c.window) return false;
  if (top == c.window || GetAncestor(window, GA_ROOTOWNER) == c.window) return true;
  // The drop-down list of the file list is a top-level window of its own, owned by no one.
  COMBOBOXINFO combo{};
  combo.cbSize = sizeof combo;
  return GetComboBoxInfo(c.combo, &combo) && window == combo.hwndList;
}

bool IsDropped(const MSG& msg) {
  if (msg.message == WM_QUIT) return MainWindowLives();
  if (IsSentOnly(msg.message) || IsForgedTimer(msg)) return true;
  return msg.hwnd && IsRequestNumber(msg.message) && IsProgramWindow(msg.hwnd);
}

LRESULT CALLBACK LookAtMessage(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION) {
    auto* msg = reinterpret_cast<MSG*>(lParam);
    if (IsDropped(*msg)) {
      msg->message = WM_NULL;
      msg->wParam = 0;
      msg->lParam = 0;
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

HHOOK FilterThisThread() {
  return SetWindowsHookExW(WH_GETMESSAGE, LookAtMessage, nullptr, GetCurrentThreadId());
}

// The system calls it from DestroyWindow, on the window's thread, before the window learns of it.
LRESULT CALLBACK NoteDestruction(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_DESTROYWND && reinterpret_cast<HWND>(wParam) == g_filteredWindow) {
    g_destroying = true;
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

void StartFilteringMessages(HWND window) {
  StopFilteringMessages();
  g_filteredWindow = window;
  g_destroying = false;
  LearnHowTimerRoutinesArrive(window);
  g_messageHook = FilterThisThread();
  g_destructionHook = SetWindowsHookExW(WH_CBT, NoteDestruction, nullptr, GetCurrentThreadId());
}

void StopFilteringMessages() {
  if (g_messageHook) UnhookWindowsHookEx(g_messageHook);
  if (g_destructionHook) UnhookWindowsHookEx(g_destructionHook);
  g_messageHook = nullptr;
  g_destructionHook = nullptr;
}

bool MainWindowIsBeingDestroyed() { return g_destroying; }

ThreadMessageFilter::ThreadMessageFilter() : hook_(FilterThisThread()) {}

ThreadMessageFilter::~ThreadMessageFilter() {
  if (hook_) UnhookWindowsHookEx(hook_);
}

}  // namespace ui
