// Measures a refresh of the file list in the real program from outside, and the bare walk of
// the same tree for comparison.
//
//   refresh_probe walk DIRECTORY
//     The bare walk: FindFirstFileW / FindNextFileW over DIRECTORY as the program lists it (a
//     folder's "*.log", then its "*.*" for the subfolders, depth first), counting the files and
//     doing nothing else. Prints walk_ms and files, then scan_ms: the program's own scan of the
//     same tree (logdata::ScanLogDirectory), counting the files it reports.
//   refresh_probe program KESTRUNE_EXE DIRECTORY FILES button|task
//     Starts the program, puts DIRECTORY (which holds FILES logs) into its directory box and
//     refreshes with the refresh button (the walk on the UI thread) or with the menu item that
//     starts the same refresh task as F5. Probes the file list with SendMessageTimeout every
//     10 ms until it holds FILES entries and the walk has ended. Prints refresh_ms (every log
//     listed), ended_ms (the walk has ended: the button's message has been answered, or the
//     task's thread is gone) and the UI thread's answer times.
//   refresh_probe held KESTRUNE_EXE DIRECTORY FILES
//     Holds F5 down for a second (real key input: every hot-key tick starts one more refresh
//     task), waits one more second and presses Esc. Prints the UI thread's answer times while
//     the tasks run, the entries listed by then, and the time from Esc to the end of the process.
#include <windows.h>
#include <psapi.h>
#include <tlhelp32.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "logdata/Cp936.h"
#include "logdata/LogScan.h"

#include "ProbeKit.h"

namespace {

using namespace probe;

constexpr int kProbeIntervalMs = 10;
constexpr double kGiveUpMs = 120000;
constexpr UINT kProbeTimeoutMs = 30000;

void PrintAnswers(const char* prefix, const std::vector<double>& answerMs) {
  std::printf("%s_p50_ms=%.2f %s_p99_ms=%.2f %s_max_ms=%.2f %s_probes=%zu ", prefix,
              Percentile(answerMs, 50), prefix, Percentile(answerMs, 99), prefix,
              Percentile(answerMs, 100), prefix, answerMs.size());
}

struct Program {
  PROCESS_INFORMATION process{};
  HWND window = nullptr;

  bool Start(const wchar_t* exe, const wchar_t* directory) {
    if (!StartProgram(exe, process, window)) return false;
    if (!window) {
      std::printf("error=no_main_window\n");
      return false;
    }
    SendMessageW(GetDlgItem(window, kDirEditId), WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>(directory));
    Sleep(300);
    return true;
  }

  // Ends the program (if it is still there) and returns how it ended.
  DWORD Close() {
    if (!process.hProcess) return 1;
    const DWORD code = CloseProgram(process, window);
    process = {};
    return code;
  }
};

void SendKey(WORD key, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  SendInput(1, &input, sizeof input);
}

// `dir` ends in a backslash. Each level's subfolder listing stays open while its subfolders are
// walked, as in the program.
long BareWalk(const std::wstring& dir) {
  long files = 0;
  WIN32_FIND_DATAW data;
  HANDLE search = FindFirstFileW((dir + L"*.log").c_str(), &data);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ++files;
    } while (FindNextFileW(search, &data));
    FindClose(search);
  }
  search = FindFirstFileW((dir + L"*.*").c_str(), &data);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && data.cFileName[0] != L'.') {
        files += BareWalk(dir + data.cFileName + L"\\");
      }
    } while (FindNextFileW(search, &data));
    FindClose(search);
  }
  return files;
}

int Walk(const wchar_t* directory) {
  std::wstring dir = directory;
  if (dir.empty() || dir.back() != L'\\') dir.push_back(L'\\');
  auto start = Clock::now();
  const long files = BareWalk(dir);
  std::printf("walk_ms=%.1f files=%ld ", MsSince(start), files);
  long scanned = 0;
  start = Clock::now();
  logdata::ScanLogDirectory(logdata::Cp936FromWide(directory), "*.log",
                            [&scanned](const logdata::Text&, const logdata::Text&) { ++scanned; });
  std::printf("scan_ms=%.1f scanned=%ld\n", MsSince(start), scanned);
  return 0;
}

std::set<DWORD> ThreadsOf(DWORD processId) {
  std::set<DWORD> ids;
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return ids;
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
    if (entry.th32OwnerProcessID == processId) ids.insert(entry.th32ThreadID);
  }
  CloseHandle(snapshot);
  return ids;
}

// Whether the threads that the program started after `before` have all ended (a refresh task's).
// `seen` keeps a handle to each of them, so that one that ends between two looks is not missed.
// Once one is seen, the threads are no longer listed (listing them costs the program's walk
// time under Wine): a task's thread ends only after the threads it started.
bool TaskThreadsEnded(DWORD processId, const std::set<DWORD>& before,
                      std::vector<HANDLE>& seen, std::set<DWORD>& seenIds) {
  for (DWORD id : seen.empty() ? ThreadsOf(processId) : std::set<DWORD>{}) {
    if (before.count(id) || seenIds.count(id)) continue;
    seenIds.insert(id);
    if (const HANDLE thread = OpenThread(SYNCHRONIZE, FALSE, id)) seen.push_back(thread);
  }
  if (seen.empty()) return false;  // not started yet
  return std::all_of(seen.begin(), seen.end(),
                     [](HANDLE t) { return WaitForSingleObject(t, 0) == WAIT_OBJECT_0; });
}

// The UTF-16 text of the paths under `directory`, with their terminators: what the file list
// holds at the least.
unsigned long long PathTextBytes(const wchar_t* directory) {
  unsigned long long bytes = 0;
  logdata::ScanLogDirectory(logdata::Cp936FromWide(directory), "*.log",
                            [&bytes](const logdata::Text& dir, const logdata::Text& name) {
                              bytes += (logdata::WideFromCp936(dir + name).size() + 1) * 2;
                            });
  return bytes;
}

unsigned long long PrivateBytes(HANDLE process) {
  PROCESS_MEMORY_COUNTERS counters{};
  GetProcessMemoryInfo(process, &counters, sizeof counters);
  return counters.PagefileUsage;
}

int Refresh(const wchar_t* exe, const wchar_t* directory, long files, bool button) {
  Program program;
  if (!program.Start(exe, directory)) {
    program.Close();
    return 1;
  }
  const HWND combo = GetDlgItem(program.window, kComboId);
  std::vector<double> answerMs;
  const unsigned long long before = PrivateBytes(program.process.hProcess);
  const std::set<DWORD> threadsBefore = ThreadsOf(program.process.dwProcessId);
  std::vector<HANDLE> taskThreads;
  std::set<DWORD> taskThreadIds;
  std::atomic<bool> buttonAnswered{false};
  std::thread clicker;
  const auto start = Clock::now();
  if (button) {
    // Sent, not posted: the click's handler runs the whole walk before it answers.
    clicker = std::thread([&] {
      SendMessageW(program.window, WM_COMMAND, MAKEWPARAM(kRefreshButtonId, BN_CLICKED),
                   reinterpret_cast<LPARAM>(GetDlgItem(program.window, kRefreshButtonId)));
      buttonAnswered = true;
    });
  } else {
    PostMessageW(program.window, WM_COMMAND, kRefreshItemId, 0);
  }
  LRESULT count = 0;
  double refreshMs = -1, endedMs = -1;
  unsigned long long after = 0;
  while (MsSince(start) < kGiveUpMs) {
    count = Probe(combo, CB_GETCOUNT, answerMs, kProbeTimeoutMs);
    if (refreshMs < 0 && count >= files) {
      refreshMs = MsSince(start);
      after = PrivateBytes(program.process.hProcess);
    }
    if (endedMs < 0 &&
        (button ? buttonAnswered.load()
                : TaskThreadsEnded(program.process.dwProcessId, threadsBefore, taskThreads,
                                   taskThreadIds))) {
      endedMs = MsSince(start);
    }
    if (refreshMs >= 0 && endedMs >= 0) break;
    Sleep(kProbeIntervalMs);
  }
  if (refreshMs < 0) {
    refreshMs = MsSince(start);
    after = PrivateBytes(program.process.hProcess);
  }
  for (HANDLE thread : taskThreads) CloseHandle(thread);
  std::printf("refresh_ms=%.1f ended_ms=%.1f files=%ld listed=%ld complete=%d ", refreshMs,
              endedMs, files, static_cast<long>(count), count == files && endedMs >= 0 ? 1 : 0);
  if (count > 0) {
    std::printf("memory_per_entry=%.1f text_per_entry=%.1f ",
                (static_cast<double>(after) - static_cast<double>(before)) / count,
                static_cast<double>(PathTextBytes(directory)) / files);
  }
  PrintAnswers("ui", answerMs);
  std::printf("exit_code=%lu\n", program.Close());
  if (clicker.joinable()) clicker.join();
  return count == files ? 0 : 1;
}

int HeldThenEsc(const wchar_t* exe, const wchar_t* directory, long files) {
  Program program;
  if (!program.Start(exe, directory)) {
    program.Close();
    return 1;
  }
  const HWND combo = GetDlgItem(program.window, kComboId);
  SetForegroundWindow(program.window);
  Sleep(200);
  std::vector<double> heldMs, afterMs;
  const auto start = Clock::now();
  SendKey(VK_F5, false);
  while (MsSince(start) < 1000) {
    Probe(combo, CB_GETCOUNT, heldMs, kProbeTimeoutMs);
    Sleep(kProbeIntervalMs);
  }
  SendKey(VK_F5, true);
  LRESULT count = 0;
  while (MsSince(start) < 2000) {
    count = Probe(combo, CB_GETCOUNT, afterMs, kProbeTimeoutMs);
    Sleep(kProbeIntervalMs);
  }
  const auto esc = Clock::now();
  SendKey(VK_ESCAPE, false);
  SendKey(VK_ESCAPE, true);
  const bool ended = WaitForSingleObject(program.process.hProcess, 30000) == WAIT_OBJECT_0;
  const double escMs = MsSince(esc);
  std::printf("entries_at_esc=%ld tasks_at_esc=%.1f esc_exit_ms=%.1f ended=%d ",
              static_cast<long>(count), files ? double(count) / files : 0.0, escMs, ended ? 1 : 0);
  PrintAnswers("held", heldMs);
  heldMs.insert(heldMs.end(), afterMs.begin(), afterMs.end());
  PrintAnswers("ui", heldMs);
  std::printf("exit_code=%lu\n", program.Close());
  return ended ? 0 : 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring mode = argc > 1 ? argv[1] : L"";
  if (argc == 3 && mode == L"walk") return Walk(argv[2]);
  if (argc == 6 && mode == L"program") {
    return Refresh(argv[2], argv[3], _wtol(argv[4]), std::wstring(argv[5]) == L"button");
  }
  if (argc == 5 && mode == L"held") return HeldThenEsc(argv[2], argv[3], _wtol(argv[4]));
  std::printf(
      "usage: refresh_probe walk DIR | program EXE DIR FILES button|task | held EXE DIR FILES\n");
  return 2;
}
