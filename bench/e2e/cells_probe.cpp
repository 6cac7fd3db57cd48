// Measures, in the real program from outside, what a row with a huge field costs the UI thread.
//
//   cells_probe EXE DIRECTORY ROWS BYTES [REPAINTS]
//     Starts the program, refreshes DIRECTORY (which holds one log of ROWS lines whose first
//     row is a huge field and, after it, BYTES bytes when copied with its fourteen cells), parses
//     it and selects that row. Then repaints the list REPAINTS times (default 50; at most 20 s),
//     timing how long the UI thread takes to answer each repaint and a probe sent after it; then
//     chooses 复制此项 and times it until the success box shows, checks that the clipboard holds
//     BYTES bytes, and closes the box. Prints one line of key=value figures.
#include <windows.h>
#include <commctrl.h>
#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ProbeKit.h"

namespace {

using namespace probe;

// The success box's text.
constexpr wchar_t kCopiedText[] = L"复制本项成功！";
constexpr double kGiveUpMs = 120000;
constexpr double kRepaintBudgetMs = 20000;

unsigned long long PrivateBytes(HANDLE process) {
  PROCESS_MEMORY_COUNTERS counters{};
  GetProcessMemoryInfo(process, &counters, sizeof counters);
  return counters.PagefileUsage;
}

bool IsCopiedBox(HWND box) {
  wchar_t text[64] = {};
  GetDlgItemTextW(box, 0xFFFF, text, 64);
  return wcscmp(text, kCopiedText) == 0;
}

// Selects row `row` of the list in another process: the item's state goes through its memory.
bool SelectRow(HANDLE process, HWND list, int row) {
  LVITEMW item{};
  item.stateMask = item.state = LVIS_SELECTED | LVIS_FOCUSED;
  void* remote = VirtualAllocEx(process, nullptr, sizeof item, MEM_COMMIT, PAGE_READWRITE);
  if (!remote) return false;
  const bool written = WriteProcessMemory(process, remote, &item, sizeof item, nullptr);
  if (written) SendMessageW(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(remote));
  VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  return written && SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1),
                                 MAKELPARAM(LVNI_SELECTED, 0)) == row;
}

// How many bytes of text the clipboard holds as CF_TEXT; -1 when it holds none.
long long ClipboardTextBytes() {
  long long size = -1;
  if (!OpenClipboard(nullptr)) return size;
  if (HANDLE block = GetClipboardData(CF_TEXT)) {
    if (const auto* bytes = static_cast<const char*>(GlobalLock(block))) {
      size = static_cast<long long>(strnlen(bytes, GlobalSize(block)));
      GlobalUnlock(block);
    }
  }
  CloseClipboard();
  return size;
}

int Run(const wchar_t* exe, const wchar_t* directory, long rows, long long bytes, int repaints) {
  PROCESS_INFORMATION process{};
  HWND window = nullptr;
  if (!StartProgram(exe, process, window)) return 1;
  const auto fail = [&](const char* what) {
    std::printf("error=%s\n", what);
    CloseProgram(process, window);
    return 1;
  };
  if (!window) return fail("no_main_window");
  HWND list = GetDlgItem(window, kListViewId), combo = GetDlgItem(window, kComboId);
  SendMessageW(GetDlgItem(window, kDirEditId), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(directory));
  PostMessageW(window, WM_COMMAND, kRefreshItemId, 0);
  for (int i = 0; i < 1000 && SendMessageW(combo, CB_GETCOUNT, 0, 0) < 1; ++i) Sleep(10);
  if (SendMessageW(combo, CB_GETCOUNT, 0, 0) < 1) return fail("no_log_found");
  PostMessageW(window, WM_COMMAND, kParseItemId, 0);
  const auto parsed = Clock::now();
  while (SendMessageW(list, LVM_GETITEMCOUNT, 0, 0) < rows && MsSince(parsed) < kGiveUpMs)
    Sleep(10);
  if (SendMessageW(list, LVM_GETITEMCOUNT, 0, 0) < rows) return fail("rows_not_shown");
  if (!SelectRow(process.hProcess, list, 0)) return fail("cannot_select_the_row");

  // Each repaint is sent to the UI thread and waited for; the probe after it sees any paint that
  // the platform left for later.
  std::vector<double> repaintMs, answerMs;
  const auto repaintStart = Clock::now();
  for (int i = 0; i < repaints && MsSince(repaintStart) < kRepaintBudgetMs; ++i) {
    auto start = Clock::now();
    RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    repaintMs.push_back(MsSince(start));
    start = Clock::now();
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(list, LVM_GETITEMCOUNT, 0, 0, SMTO_NORMAL, 60000, &ignored);
    answerMs.push_back(std::max(repaintMs.back(), MsSince(start)));
    Sleep(10);
  }

  const unsigned long long before = PrivateBytes(process.hProcess);
  unsigned long long peak = before;
  const auto copyStart = Clock::now();
  PostMessageW(window, WM_COMMAND, kCopyRowItemId, 0);
  HWND box = nullptr;
  while (!box && MsSince(copyStart) < kGiveUpMs) {
    peak = std::max(peak, PrivateBytes(process.hProcess));
    box = FindWindowOf(process.dwProcessId, L"#32770", IsCopiedBox);
    if (!box) Sleep(1);
  }
  const double copyMs = MsSince(copyStart);
  if (box) SendMessageW(box, WM_COMMAND, IDOK, 0);
  const long long copied = box ? ClipboardTextBytes() : -1;
  std::printf(
      "repaints=%zu repaint_p50_ms=%.2f repaint_max_ms=%.2f ui_p50_ms=%.2f ui_max_ms=%.2f "
      "copy_ms=%.1f copy_box=%d copied_bytes=%lld copy_complete=%d copy_private_rise=%llu\n",
      repaintMs.size(), Percentile(repaintMs, 50), Percentile(repaintMs, 100),
      Percentile(answerMs, 50), Percentile(answerMs, 100), copyMs, box ? 1 : 0, copied,
      copied == bytes ? 1 : 0, peak - before);
  CloseProgram(process, window);
  return box && copied == bytes ? 0 : 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc == 5 || argc == 6) {
    return Run(argv[1], argv[2], _wtol(argv[3]), _wcstoi64(argv[4], nullptr, 10),
               argc == 6 ? _wtoi(argv[5]) : 50);
  }
  std::printf("usage: cells_probe EXE DIRECTORY ROWS BYTES [REPAINTS]\n");
  return 2;
}
