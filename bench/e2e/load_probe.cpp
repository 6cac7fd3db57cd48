// Bare measurements of what loading a big log costs under the system, without the program:
//
//   load_probe floor LOG
//     What any reader of LOG has to pay: reserves a buffer of the file's length, then, part by
//     part (1 MiB), commits the part's pages, writes one byte to each and reads the part into
//     them, as the program does. Prints the total, and the time in commit+touch and in ReadFile.
//   load_probe upfront LOG
//     The same work in phases: commit the whole buffer, touch all of it, then read all of it.
//   load_probe core LOG
//     The program's own reader (ReadLogLines: the parts and the line index), without a window.
//   load_probe itemcount ROWS [hidden]
//     An owner-data report list of 14 columns with the program's styles, on screen (or hidden),
//     its item count raised to ROWS in 100 steps as a parse does: the time of the
//     LVM_SETITEMCOUNT calls, and of the repaints after them. Under Wine a call costs the same at
//     a thousand rows as at twelve million: it is the scroll bar's redraw, which a hidden list
//     does not pay.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "logdata/Cp936.h"
#include "logdata/LogText.h"

namespace {

using Clock = std::chrono::steady_clock;
double MsSince(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

constexpr size_t kPage = 4096;
constexpr size_t kPart = logdata::kReadPartSize;

struct OpenLog {
  HANDLE file = INVALID_HANDLE_VALUE;
  size_t size = 0;
};

OpenLog Open(const wchar_t* path) {
  OpenLog log;
  log.file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  LARGE_INTEGER length{};
  if (log.file != INVALID_HANDLE_VALUE && GetFileSizeEx(log.file, &length))
    log.size = static_cast<size_t>(length.QuadPart);
  return log;
}

void Touch(char* at, size_t count) {
  for (size_t i = 0; i < count; i += kPage) static_cast<volatile char*>(at)[i] = 0;
}

bool ReadPart(HANDLE file, char* into, size_t count) {
  DWORD read = 0;
  return ReadFile(file, into, static_cast<DWORD>(count), &read, nullptr) && read == count;
}

int Floor(const wchar_t* path, bool upfront) {
  const auto start = Clock::now();
  const OpenLog log = Open(path);
  if (log.file == INVALID_HANDLE_VALUE || log.size == 0) {
    std::printf("error=cannot_open\n");
    return 1;
  }
  char* const buffer =
      static_cast<char*>(VirtualAlloc(nullptr, log.size, MEM_RESERVE, PAGE_READWRITE));
  double commitMs = 0, touchMs = 0, readMs = 0;
  bool ok = buffer != nullptr;
  if (ok && upfront) {
    auto t = Clock::now();
    ok = VirtualAlloc(buffer, log.size, MEM_COMMIT, PAGE_READWRITE) != nullptr;
    commitMs = MsSince(t);
    t = Clock::now();
    Touch(buffer, log.size);
    touchMs = MsSince(t);
  }
  for (size_t done = 0; ok && done < log.size;) {
    const size_t count = std::min(kPart, log.size - done);
    auto t = Clock::now();
    if (!upfront) {
      ok = VirtualAlloc(buffer + done, count, MEM_COMMIT, PAGE_READWRITE) != nullptr;
      commitMs += MsSince(t);
      t = Clock::now();
      Touch(buffer + done, count);
      touchMs += MsSince(t);
      t = Clock::now();
    }
    ok = ok && ReadPart(log.file, buffer + done, count);
    readMs += MsSince(t);
    done += count;
  }
  const double totalMs = MsSince(start);
  CloseHandle(log.file);
  if (buffer) VirtualFree(buffer, 0, MEM_RELEASE);
  if (!ok) {
    std::printf("error=read_failed\n");
    return 1;
  }
  std::printf("floor_ms=%.1f commit_ms=%.1f touch_ms=%.1f read_ms=%.1f bytes=%zu\n", totalMs,
              commitMs, touchMs, readMs, log.size);
  return 0;
}

int Core(const wchar_t* path) {
  const auto start = Clock::now();
  const logdata::LogLines read = logdata::ReadLogLines(logdata::Cp936FromWide(path));
  const double ms = MsSince(start);
  if (!read.text) {
    std::printf("error=read_failed\n");
    return 1;
  }
  std::printf("core_ms=%.1f lines=%zu bytes=%zu\n", ms, read.lines->size(), read.size);
  return 0;
}

void Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

int ItemCount(long rows, bool hidden) {
  InitCommonControls();
  const DWORD style = WS_OVERLAPPEDWINDOW | (hidden ? 0 : WS_VISIBLE) | LVS_REPORT | LVS_OWNERDATA;
  HWND list = CreateWindowExW(0, WC_LISTVIEWW, L"", style, 0, 0, 1300, 700, nullptr, nullptr,
                              nullptr, nullptr);
  // The program's list styles.
  const DWORD extended = LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_FLATSB |
                         LVS_EX_INFOTIP | LVS_EX_SUBITEMIMAGES;
  SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, extended, extended);
  for (int c = 0; c < 14; ++c) {
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH;
    column.cx = 90;
    SendMessageW(list, LVM_INSERTCOLUMNW, c, reinterpret_cast<LPARAM>(&column));
  }
  Pump();
  constexpr int kSteps = 100;
  double worstSetMs = 0, worstPaintMs = 0, totalSetMs = 0, totalPaintMs = 0;
  for (int step = 1; step <= kSteps; ++step) {
    const long count = static_cast<long>(static_cast<long long>(rows) * step / kSteps);
    auto t = Clock::now();
    SendMessageW(list, LVM_SETITEMCOUNT, count, LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
    const double setMs = MsSince(t);
    t = Clock::now();
    UpdateWindow(list);
    Pump();
    const double paintMs = MsSince(t);
    worstSetMs = std::max(worstSetMs, setMs);
    worstPaintMs = std::max(worstPaintMs, paintMs);
    totalSetMs += setMs;
    totalPaintMs += paintMs;
  }
  std::printf("rows=%ld set_total_ms=%.1f set_worst_ms=%.2f paint_total_ms=%.1f "
              "paint_worst_ms=%.2f count=%ld\n",
              rows, totalSetMs, worstSetMs, totalPaintMs, worstPaintMs,
              static_cast<long>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)));
  DestroyWindow(list);
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring mode = argc == 3 ? argv[1] : L"";
  if (mode == L"floor" || mode == L"upfront") return Floor(argv[2], mode == L"upfront");
  if (mode == L"core") return Core(argv[2]);
  if (argc >= 3 && std::wstring(argv[1]) == L"itemcount")
    return ItemCount(_wtol(argv[2]), argc == 4 && std::wstring(argv[3]) == L"hidden");
  std::printf("usage: load_probe floor|upfront|core LOG | itemcount ROWS [hidden]\n");
  return 2;
}
