// What the benchmark probes share: they drive the real program from outside, find its window,
// time how long its UI thread takes to answer, and close it again.
#pragma once

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace probe {

using Clock = std::chrono::steady_clock;
inline double MsSince(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// The program's main window, its controls and its menu commands.
constexpr wchar_t kMainWindowClass[] = L"KestruneMainWindow";
constexpr int kListViewId = 1002, kRefreshButtonId = 1004, kComboId = 1005, kDirEditId = 1008;
constexpr int kCopyRowItemId = 2001, kRefreshItemId = 2003, kParseItemId = 2004;

// Sends `message` and adds how long the UI thread took to answer it to `answerMs`. A probe that
// times out counts with the time it waited.
inline LRESULT Probe(HWND window, UINT message, std::vector<double>& answerMs, UINT timeoutMs) {
  DWORD_PTR result = 0;
  const auto start = Clock::now();
  SendMessageTimeoutW(window, message, 0, 0, SMTO_NORMAL, timeoutMs, &result);
  answerMs.push_back(MsSince(start));
  return static_cast<LRESULT>(result);
}

// Nearest-rank percentile of `values`; 0 when there are none.
inline double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t rank = static_cast<size_t>(std::ceil(p / 100.0 * values.size()));
  return values[std::clamp<size_t>(rank, 1, values.size()) - 1];
}

// The visible top-level window of `processId` of class `className` whose text satisfies `match`.
// Matching the process keeps a window of an earlier run that is still closing from being taken.
template <class Match>
HWND FindWindowOf(DWORD processId, const wchar_t* className, Match match) {
  struct Search {
    DWORD processId;
    const wchar_t* className;
    Match* match;
    HWND found;
  } search{processId, className, &match, nullptr};
  EnumWindows(
      [](HWND window, LPARAM param) -> BOOL {
        auto& s = *reinterpret_cast<Search*>(param);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        wchar_t name[64] = {};
        GetClassNameW(window, name, 64);
        if (owner != s.processId || wcscmp(name, s.className) != 0 || !IsWindowVisible(window) ||
            !(*s.match)(window)) {
          return TRUE;
        }
        s.found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

inline HWND FindMainWindow(DWORD processId) {
  return FindWindowOf(processId, kMainWindowClass, [](HWND) { return true; });
}

// Starts the program at `exe` and waits up to 30 s for its main window, which stays null when it
// does not show. False (with a line saying so) when the program cannot be started.
inline bool StartProgram(const wchar_t* exe, PROCESS_INFORMATION& process, HWND& window) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  std::wstring command = L"\"" + std::wstring(exe) + L"\"";
  if (!CreateProcessW(exe, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    std::printf("error=cannot_start_the_program\n");
    return false;
  }
  window = nullptr;
  for (int i = 0; i < 3000 && !window; ++i, Sleep(10)) {
    window = FindMainWindow(process.dwProcessId);  // shown once its controls exist
  }
  return true;
}

// Closes the program as its close box would, ends it if it has not gone within 30 s, and returns
// its exit code.
inline DWORD CloseProgram(const PROCESS_INFORMATION& process, HWND window) {
  if (window) PostMessageW(window, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(process.hProcess, 30000) != WAIT_OBJECT_0) {
    std::printf("closing=ended_after_30_s ");
    TerminateProcess(process.hProcess, 1);
    WaitForSingleObject(process.hProcess, 10000);
  }
  DWORD code = 1;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return code;
}

}  // namespace probe
