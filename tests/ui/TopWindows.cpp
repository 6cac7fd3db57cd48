/*
 * Finds this process's visible top-level windows of one window class and polls for one of them,
 * and sends key presses as real input. WindowsOfClass walks every top-level window with
 * EnumWindows, passing a local search record through the LPARAM, and keeps those owned by this
 * process, visible and of the class. WaitForWindow repeats that search every 10 ms until `match`
 * accepts a window or the time runs out.
 */
#include "TopWindows.h"

#include <chrono>
#include <cwchar>

namespace ui_testing {

std::vector<HWND> WindowsOfClass(const wchar_t* className) {
  struct Search {
    const wchar_t* className;
    std::vector<HWND> found;
  } search{className, {}};
  EnumWindows(
      [](HWND w, LPARAM p) -> BOOL {
        auto* s = reinterpret_cast<Search*>(p);
        DWORD process = 0;
        GetWindowThreadProcessId(w, &process);
        wchar_t name[64] = {};
        // The class name is read into 64 units, so a longer class name is cut to its first 63
        // units before the comparison.
        GetClassNameW(w, name, 64);
        if (process == GetCurrentProcessId() && IsWindowVisible(w) &&
            wcscmp(name, s->className) == 0) {
          s->found.push_back(w);
        }
        // Returning TRUE keeps the enumeration going, so every matching window is collected, not
        // only the first.
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND WaitForWindow(const wchar_t* className, const std::function<bool(HWND)>& match, int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    for (HWND w : WindowsOfClass(className)) {
      if (match(w)) return w;
    }
    Sleep(10);
  }
  return nullptr;
}

void SendKeys(std::initializer_list<WORD> keys) {
  std::vector<INPUT> inputs;
  for (WORD key : keys) {
    INPUT down{};
    down.type = INPUT_KEYBOARD;
    down.ki.wVk = key;
    INPUT up = down;
    up.ki.dwFlags = KEYEVENTF_KEYUP;
    inputs.push_back(down);
    inputs.push_back(up);
  }
  // Each key's down comes right before its up in one SendInput call, so the keys are pressed one
  // after another, never held together.
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

}  // namespace ui_testing
