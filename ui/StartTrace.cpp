#include "StartTrace.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace ui {

namespace {

// The trace's file, read from the environment once; empty when tracing is off.
const std::wstring& TracePath() {
  static const std::wstring path = [] {
    wchar_t name[MAX_PATH];
    const DWORD length = GetEnvironmentVariableW(L"KESTRUNE_START_TRACE", name, MAX_PATH);
    return length == 0 || length >= MAX_PATH ? std::wstring() : std::wstring(name, length);
  }();
  return path;
}

}  // namespace

void TraceStart(const char* step) {
  const DWORD error = GetLastError();
  const std::wstring& path = TracePath();
  if (path.empty()) {
    SetLastError(error);
    return;
  }
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  // FILETIME counts 100 ns units from 1601; the Unix epoch lies 11,644,473,600 s after it.
  const ULONGLONG ticks = (static_cast<ULONGLONG>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
  char line[160];
  const int size = std::snprintf(line, sizeof line, "%llu %s %lu\n",
                                 (ticks - 116444736000000000ULL) / 10000, step,
                                 static_cast<unsigned long>(error));
  const HANDLE file = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    DWORD written = 0;
    if (size > 0) WriteFile(file, line, static_cast<DWORD>(size), &written, nullptr);
    CloseHandle(file);
  }
  SetLastError(error);
}

}  // namespace ui
