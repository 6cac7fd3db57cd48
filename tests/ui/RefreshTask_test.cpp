// A refresh task hands the logs it finds to the file list while its walk goes on.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "ScratchDir.h"
#include "WindowFixture.h"
#include "ui/Controls.h"
#include "ui/Layout.h"

namespace ui_testing {
namespace {

using Clock = std::chrono::steady_clock;

// The Unix path of a Windows path under Wine; empty elsewhere.
std::string UnixPathOf(const std::wstring& path) {
  using UnixName = char*(CDECL*)(const wchar_t*);
  const auto unixName = reinterpret_cast<UnixName>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  char* name = unixName ? unixName(path.c_str()) : nullptr;
  if (!name) return {};
  std::string unix(name);
  HeapFree(GetProcessHeap(), 0, name);
  return unix;
}

// Makes the empty folders 1 to `count` in `dir`. Under Wine one Unix mkdir makes them in a tenth
// of the time that CreateDirectoryW takes; Wine cannot wait for a Unix program, so the last
// folder is waited for instead.
bool MakeEmptyFolders(const std::wstring& dir, int count) {
  const std::wstring lastFolder = dir + L"\\" + std::to_wstring(count);
  const std::string unix = UnixPathOf(dir);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  std::string command =
      "sh -c \"cd '" + unix + "' && mkdir $(seq 1 " + std::to_string(count) + ")\"";
  std::wstring wide(command.begin(), command.end());
  const bool plain =
      std::all_of(unix.begin(), unix.end(), [](char ch) { return ch > 0 && ch != '\''; });
  if (!unix.empty() && plain &&
      CreateProcessW(L"Z:\\bin\\sh", wide.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                     &startup, &process)) {
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    for (int i = 0; i < 1000 && GetFileAttributesW(lastFolder.c_str()) == INVALID_FILE_ATTRIBUTES;
         ++i) {
      Sleep(10);
    }
  } else {
    for (int f = 1; f <= count; ++f)
      CreateDirectoryW((dir + L"\\" + std::to_wstring(f)).c_str(), nullptr);
  }
  return GetFileAttributesW(lastFolder.c_str()) != INVALID_FILE_ATTRIBUTES;
}

long long MsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

using RefreshTask = MainWindowTest;

// Three logs at the top of the tree, then a long run of empty folders, and one log at the end
// of the walk (Wine lists a folder's entries in name order, so zz comes after many): the logs
// found at the top are listed while the walk goes through the empty folders, not only once it
// finds the next log at the end.
TEST_F(RefreshTask, ListsEachLogWhileTheWalkGoesOn) {
  ScratchDir tree;
  const std::vector<std::wstring> top = {tree.Write(L"a.log"), tree.Write(L"b.log"),
                                         tree.Write(L"c.log")};
  const std::wstring many = tree.Root() + L"\\many";
  ASSERT_TRUE(CreateDirectoryW(many.c_str(), nullptr));
  ASSERT_TRUE(MakeEmptyFolders(many, 5000));
  const std::wstring last = tree.Write(L"zz\\z.log");
  SetDir(tree.Root());

  const auto start = Clock::now();
  PostMessageW(c_.window, WM_COMMAND, MAKEWPARAM(ui::kRefreshItemId, 0), 0);
  ASSERT_TRUE(PumpUntil([&] { return ComboEntries(c_.combo).size() >= top.size(); }, 60000));
  const long long listedMs = MsSince(start);
  std::vector<std::wstring> entries = ComboEntries(c_.combo);
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, top) << "the top logs came only with the last one";
  ASSERT_TRUE(PumpUntil([&] { return ComboEntries(c_.combo).size() > top.size(); }, 60000));
  EXPECT_EQ(ComboEntries(c_.combo).back(), last);
  printf("  the top logs were listed after %lld ms, the last one after %lld ms\n", listedMs,
         MsSince(start));
}

}  // namespace
}  // namespace ui_testing
