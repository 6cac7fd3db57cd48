/*
 * Runs a second copy of the test program, started with a switch, that carries out a list of word
 * actions against windows and threads and reports through its exit code. RunOtherProgram builds
 * the command line from words made by Arg and Post, starts the copy and keeps taking this thread's
 * messages while it waits. In the copy, a static initializer sees the switch, runs Perform over
 * the words and exits before any test starts. Exit code 0 means every action ran, 2 a cell that
 * read otherwise, and 3 an unknown verb or a failed open, allocation or clipboard.
 */
#include "OtherProgram.h"

#include <commctrl.h>
#include <shellapi.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <vector>

#include "ui/Startup.h"

namespace ui_testing {
namespace {

constexpr wchar_t kSwitch[] = L"--kestrune-other-program";

// Words are read with base 0, so "0x1f" and "31" give the same number and an unreadable word gives
// 0; ExitProcess is resolved in the running process.
uintptr_t Number(const std::wstring& word) {
  if (word == L"ExitProcess") {
    return reinterpret_cast<uintptr_t>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "ExitProcess"));
  }
  return static_cast<uintptr_t>(std::wcstoull(word.c_str(), nullptr, 0));
}

HWND Window(const std::wstring& word) { return reinterpret_cast<HWND>(Number(word)); }

// The accessibility tools' way: the item and its text buffer live in the list's process.
int ReadCell(HWND list, int row, int column, const std::wstring& expected) {
  DWORD pid = 0;
  GetWindowThreadProcessId(list, &pid);
  const HANDLE process =
      OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
  if (!process) return 3;
  // The LVITEMW sits at the start of the remote 4096-byte block and its text buffer 1024 bytes in,
  // so 256 wide chars (512 bytes) fit and both live in the list's process.
  constexpr int kChars = 256;
  auto* remote = static_cast<char*>(
      VirtualAllocEx(process, nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
  if (!remote) return 3;
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = reinterpret_cast<wchar_t*>(remote + 1024);
  item.cchTextMax = kChars;
  WriteProcessMemory(process, remote, &item, sizeof item, nullptr);
  DWORD_PTR length = 0;
  SendMessageTimeoutW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(remote), SMTO_NORMAL,
                      3000, &length);
  wchar_t text[kChars] = {};
  // One char short of the buffer, so the last stays zero and the text is always terminated.
  ReadProcessMemory(process, remote + 1024, text, sizeof text - sizeof(wchar_t), nullptr);
  VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  CloseHandle(process);
  return expected == text ? 0 : 2;
}

void SaveBlock(UINT format, const std::wstring& path) {
  std::ofstream out(std::filesystem::path(path), std::ios::binary);
  const HANDLE block = GetClipboardData(format);
  const auto* bytes = block ? static_cast<const char*>(GlobalLock(block)) : nullptr;
  // A format not on the clipboard leaves the file created but empty.
  if (!bytes) return;
  out.write(bytes, static_cast<std::streamsize>(GlobalSize(block)));
  GlobalUnlock(block);
}

int SaveClipboard(const std::wstring& dir) {
  if (!OpenClipboard(nullptr)) return 3;
  SaveBlock(CF_TEXT, dir + L"\\text.bin");
  SaveBlock(CF_UNICODETEXT, dir + L"\\unicode.bin");
  CloseClipboard();
  return 0;
}

int Perform(const std::vector<std::wstring>& w) {
  for (size_t i = 0; i < w.size();) {
    const std::wstring& verb = w[i];
    // Missing trailing words read as "0", so a short action runs with zeros instead of reading
    // past the end.
    const auto at = [&](size_t k) { return i + k < w.size() ? w[i + k] : std::wstring(L"0"); };
    if (verb == L"post") {
      PostMessageW(Window(at(1)), static_cast<UINT>(Number(at(2))), Number(at(3)),
                   static_cast<LPARAM>(Number(at(4))));
      i += 5;
    } else if (verb == L"postthread") {
      PostThreadMessageW(static_cast<DWORD>(Number(at(1))), static_cast<UINT>(Number(at(2))),
                         Number(at(3)), static_cast<LPARAM>(Number(at(4))));
      i += 5;
    } else if (verb == L"send") {
      DWORD_PTR result = 0;
      SendMessageTimeoutW(Window(at(1)), static_cast<UINT>(Number(at(2))), Number(at(3)),
                          static_cast<LPARAM>(Number(at(4))), SMTO_NORMAL, 3000, &result);
      i += 5;
    } else if (verb == L"copydata") {
      // copydata takes only a window and a size, hence the step of 3; the payload is that many 'x'
      // bytes.
      std::vector<char> bytes(Number(at(2)), 'x');
      COPYDATASTRUCT data{1, static_cast<DWORD>(bytes.size()), bytes.data()};
      DWORD_PTR result = 0;
      SendMessageTimeoutW(Window(at(1)), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                          SMTO_NORMAL, 3000, &result);
      i += 3;
    } else if (verb == L"readcell") {
      const int code = ReadCell(Window(at(1)), static_cast<int>(Number(at(2))),
                                static_cast<int>(Number(at(3))), at(4));
      // The first failing readcell ends the run, and later actions are not performed.
      if (code != 0) return code;
      i += 5;
    } else if (verb == L"saveclipboard") {
      if (const int code = SaveClipboard(at(1))) return code;
      i += 2;
    } else {
      // An unknown word stops with 3 instead of being skipped, so a mistyped action fails the
      // test.
      return 3;
    }
  }
  return 0;
}

// Started with the switch, the test program is only the other program: this runs while its
// statics are set up, before any test.
const bool g_ranAsOtherProgram = [] {
  int argc = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (!argv) return false;
  if (argc < 2 || std::wstring(argv[1]) != kSwitch) {
    LocalFree(argv);
    return false;
  }
  // Never returns in the copy: its exit code is Perform's result.
  ExitProcess(static_cast<UINT>(Perform(std::vector<std::wstring>(argv + 2, argv + argc))));
}();

}  // namespace

std::wstring Arg(uintptr_t value) {
  wchar_t text[32];
  // Hex with a 0x prefix, e.g. 255 gives "0xff", which Number reads back with base 0.
  swprintf(text, 32, L"0x%llx", static_cast<unsigned long long>(value));
  return text;
}

std::wstring Post(HWND window, UINT message, uintptr_t wParam, const std::wstring& lParam) {
  return L" post " + Arg(reinterpret_cast<uintptr_t>(window)) + L" " + Arg(message) + L" " +
         Arg(wParam) + L" " + lParam;
}

int RunOtherProgram(const std::wstring& actions, int ms) {
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring command = L"\"" + std::wstring(self) + L"\" " + kSwitch + L" " + actions;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION other{};
  if (!CreateProcessW(self, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &other)) {
    return -1;
  }
  CloseHandle(other.hThread);
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  // Waits in 20 ms slices while dispatching this thread's messages, so sends from the copy to this
  // thread's windows get answered; WM_QUIT is dropped rather than handled.
  while (MsgWaitForMultipleObjects(1, &other.hProcess, FALSE, 20, QS_ALLINPUT) != WAIT_OBJECT_0 &&
         std::chrono::steady_clock::now() < end) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message != WM_QUIT) ui::ProcessMessage(msg);
    }
  }
  DWORD code = static_cast<DWORD>(-1);
  // Still running at the deadline: it is terminated and -1 is returned, since code keeps its
  // initial value.
  if (WaitForSingleObject(other.hProcess, 0) != WAIT_OBJECT_0) {
    TerminateProcess(other.hProcess, static_cast<UINT>(-1));
  } else {
    GetExitCodeProcess(other.hProcess, &code);
  }
  CloseHandle(other.hProcess);
  return static_cast<int>(code);
}

}  // namespace ui_testing
