// Measures a parse in the real program from outside, or the naive design for comparison.
//
//   parse_probe program KESTRUNE_EXE DIRECTORY ROWS [PARSES]
//     Starts the program, puts DIRECTORY (which holds one log of ROWS lines) into its directory
//     box, refreshes, parses, and probes the list with SendMessageTimeout every 10 ms until it
//     holds ROWS rows, then for half a second more. Prints one line of key=value figures: the
//     time from the parse command to the first and to the last row, the UI thread's answer times
//     (p50, p99 and max over every probe of the load, and the same for an idle program before
//     it), and the program's private bytes before the parse, once the table is shown, and at
//     the peak; with PARSES, the same file is parsed that many times in a row (as a user presses
//     F7 again), one line each. Wine reports the current private bytes as the peak, so the peak is
//     also taken from a reading at every probe; a peak shorter than a probe interval can go unseen.
//   parse_probe naive LOG SECONDS
//     One cross-thread message per row and per cell into a normal report list view, as a plain
//     design would do it; runs for at most SECONDS and prints the rows per second it reached.
#include <windows.h>
#include <commctrl.h>
#include <psapi.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "logdata/Cp936.h"
#include "logdata/LogTable.h"

#include "ProbeKit.h"

namespace {

using namespace probe;

// Often enough to see a stall of the UI thread, rarely enough not to cause one.
constexpr int kProbeIntervalMs = 10;
// Probes after the last row: the UI thread must stay responsive once the table is full, too.
constexpr int kTailProbes = 50;
// A 2 GiB log takes a few seconds; this only ends a run that will never finish.
constexpr double kGiveUpMs = 120000;
constexpr UINT kProbeTimeoutMs = 10000;

// The program's private bytes (commit charge) now and at its peak.
std::pair<unsigned long long, unsigned long long> PrivateBytes(HANDLE process) {
  PROCESS_MEMORY_COUNTERS counters{};
  GetProcessMemoryInfo(process, &counters, sizeof counters);
  return {counters.PagefileUsage, counters.PeakPagefileUsage};
}

int RunProgram(const wchar_t* exe, const wchar_t* directory, long rows, int parses) {
  PROCESS_INFORMATION process{};
  HWND window = nullptr;
  if (!StartProgram(exe, process, window)) return 1;
  if (!window) {
    std::printf("error=no_main_window\n");
    CloseProgram(process, nullptr);
    return 1;
  }
  HWND list = GetDlgItem(window, kListViewId), combo = GetDlgItem(window, kComboId);
  SendMessageW(GetDlgItem(window, kDirEditId), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(directory));
  PostMessageW(window, WM_COMMAND, kRefreshItemId, 0);
  for (int i = 0; i < 1000 && SendMessageW(combo, CB_GETCOUNT, 0, 0) < 1; ++i) Sleep(10);
  if (SendMessageW(combo, CB_GETCOUNT, 0, 0) < 1) {
    std::printf("error=no_log_found\n");
    CloseProgram(process, window);
    return 1;
  }
  Sleep(300);
  const unsigned long long before = PrivateBytes(process.hProcess).first;
  // How long an idle program takes to answer a probe: the floor of what the probe can see.
  std::vector<double> idleMs;
  for (int i = 0; i < 100; ++i, Sleep(kProbeIntervalMs))
    Probe(list, LVM_GETITEMCOUNT, idleMs, kProbeTimeoutMs);

  bool complete = false;
  for (int parse = 1; parse <= parses; ++parse) {
    std::vector<double> answerMs;
    answerMs.reserve(16384);
    unsigned long long sampledPeak = before;
    const auto start = Clock::now();
    PostMessageW(window, WM_COMMAND, kParseItemId, 0);
    double firstRowMs = -1;
    LRESULT count = 0;
    complete = false;
    // A parse after the first begins by emptying the full table: rows count once it has.
    bool emptied = parse == 1;
    for (;;) {
      count = Probe(list, LVM_GETITEMCOUNT, answerMs, kProbeTimeoutMs);
      sampledPeak = std::max(sampledPeak, PrivateBytes(process.hProcess).first);
      emptied = emptied || count < rows;
      if (!emptied) count = 0;
      if (count > 0 && firstRowMs < 0) firstRowMs = MsSince(start);
      if (count >= rows) {
        complete = true;
        break;
      }
      if (MsSince(start) > kGiveUpMs) break;
      Sleep(kProbeIntervalMs);
    }
    const double lastRowMs = MsSince(start);
    const size_t loadProbes = answerMs.size();
    for (int i = 0; i < kTailProbes; ++i) {
      Sleep(kProbeIntervalMs);
      Probe(list, LVM_GETITEMCOUNT, answerMs, kProbeTimeoutMs);
      sampledPeak = std::max(sampledPeak, PrivateBytes(process.hProcess).first);
    }
    const auto [shown, reportedPeak] = PrivateBytes(process.hProcess);
    const unsigned long long peak = std::max({sampledPeak, reportedPeak, shown});
    std::printf(
        "parse=%d rows=%ld shown_rows=%ld complete=%d first_row_ms=%.1f last_row_ms=%.1f "
        "ui_p50_ms=%.2f ui_p99_ms=%.2f ui_max_ms=%.2f probes=%zu load_probes=%zu "
        "idle_p50_ms=%.2f idle_p99_ms=%.2f idle_max_ms=%.2f "
        "private_before=%llu private_shown=%llu private_peak=%llu private_peak_reported=%llu\n",
        parse, rows, static_cast<long>(count), complete ? 1 : 0, firstRowMs, lastRowMs,
        Percentile(answerMs, 50), Percentile(answerMs, 99), Percentile(answerMs, 100),
        answerMs.size(), loadProbes, Percentile(idleMs, 50), Percentile(idleMs, 99),
        Percentile(idleMs, 100), before, shown, peak, reportedPeak);
    if (!complete) break;
  }
  CloseProgram(process, window);
  return complete ? 0 : 1;
}

int RunNaive(const logdata::Text& path, int seconds) {
  InitCommonControls();
  HWND list = CreateWindowExW(0, WC_LISTVIEWW, L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE | LVS_REPORT,
                              0, 0, 1300, 700, nullptr, nullptr, nullptr, nullptr);
  for (int c = 0; c < 14; ++c) {
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH;
    column.cx = 80;
    SendMessageW(list, LVM_INSERTCOLUMNW, c, reinterpret_cast<LPARAM>(&column));
  }
  std::atomic<bool> stop{false}, done{false};
  std::atomic<long> rows{0};
  const auto start = Clock::now();
  // Each row the loader hands over goes to the list with one message per cell.
  std::thread task([&] {
    logdata::LoadLogTable(path, [&](logdata::LogRow row) {
      if (stop) return;
      LVITEMW item{};
      item.mask = LVIF_TEXT;
      item.iItem = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
      item.pszText = const_cast<wchar_t*>(L"");
      const int index =
          static_cast<int>(SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
      for (size_t j = 0; j < row.size(); ++j) {
        std::wstring cellText = logdata::WideFromCp936(row[j]);
        LVITEMW cell{};
        cell.iSubItem = static_cast<int>(j);
        cell.pszText = cellText.data();
        SendMessageW(list, LVM_SETITEMTEXTW, index, reinterpret_cast<LPARAM>(&cell));
      }
      ++rows;
    });
    done = true;
  });
  const double loadStart = MsSince(start);
  while (!done) {
    if (MsSince(start) > seconds * 1000.0) stop = true;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
  task.join();
  const double elapsed = MsSince(start) - loadStart;
  std::printf("naive_rows=%ld naive_ms=%.1f naive_rows_per_s=%.1f finished=%d\n", rows.load(),
              elapsed, rows * 1000.0 / elapsed, stop ? 0 : 1);
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if ((argc == 5 || argc == 6) && std::wstring(argv[1]) == L"program") {
    return RunProgram(argv[2], argv[3], _wtol(argv[4]), argc == 6 ? _wtoi(argv[5]) : 1);
  }
  if (argc == 4 && std::wstring(argv[1]) == L"naive") {
    return RunNaive(logdata::Cp936FromWide(argv[2]), _wtoi(argv[3]));
  }
  std::printf("usage: parse_probe program EXE DIRECTORY ROWS [PARSES] | naive LOG SECONDS\n");
  return 2;
}
