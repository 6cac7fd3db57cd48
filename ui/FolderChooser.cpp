#include <shlobj.h>

#include <memory>
#include <vector>

#include "Commands.h"
#include "Texts.h"
#include "logdata/Cp936.h"

namespace ui {
namespace {

// Disables every visible, enabled top-level window of this process while it lives and gives
// each its enabled state back afterwards, so a chooser without an owner is modal for the whole
// program too.
class ProgramWindowsDisabled {
 public:
  ProgramWindowsDisabled() {
    EnumWindows(
        [](HWND w, LPARAM self) -> BOOL {
          DWORD process = 0;
          GetWindowThreadProcessId(w, &process);
          if (process != GetCurrentProcessId() || !IsWindowVisible(w) || !IsWindowEnabled(w)) return TRUE;
          try {  // no exception goes back through the system's enumeration
            reinterpret_cast<ProgramWindowsDisabled*>(self)->disabled_.push_back(w);
          } catch (...) {
            return FALSE;
          }
          return TRUE;
        },
        reinterpret_cast<LPARAM>(this));
    for (HWND w : disabled_) EnableWindow(w, FALSE);
  }
  ~ProgramWindowsDisabled() {
    for (HWND w : disabled_) {
      if (IsWindow(w)) EnableWindow(w, TRUE);
    }
  }

 private:
  std::vector<HWND> disabled_;
};

Text BrowseForFolder() {
  const std::wstring prompt = logdata::WideFromCp936(text::kFolderPrompt);
  BROWSEINFOW info{};
  info.hwndOwner = GetActiveWindow();  // the main window when run inline, none on a task thread
  info.lpszTitle = prompt.c_str();
  info.ulFlags = BIF_EDITBOX;
  HWND foreground = GetForegroundWindow();
  HWND active = info.hwndOwner;
  Text result;
  {
    ProgramWindowsDisabled disabled;
    const std::unique_ptr<ITEMIDLIST_ABSOLUTE, decltype(&CoTaskMemFree)> item(
        SHBrowseForFolderW(&info), &CoTaskMemFree);
    wchar_t path[MAX_PATH] = {};
    if (item && SHGetPathFromIDListW(item.get(), path)) result = logdata::Cp936FromWide(path);
  }
  if (foreground && IsWindow(foreground)) SetForegroundWindow(foreground);
  if (active && IsWindow(active)) SetActiveWindow(active);
  return result;
}

// OLE for a task's thread while the chooser runs there, given back on every way out.
class OleForTaskThread {
 public:
  explicit OleForTaskThread(bool needed) : started_(needed && SUCCEEDED(OleInitialize(nullptr))) {}
  ~OleForTaskThread() {
    if (started_) OleUninitialize();
  }
  OleForTaskThread(const OleForTaskThread&) = delete;
  OleForTaskThread& operator=(const OleForTaskThread&) = delete;

 private:
  const bool started_;
};

}  // namespace

void ChooseLogDirectory(const Controls& c) {
  // The UI thread has OLE from start-up; a task thread initialises it for the chooser itself.
  const OleForTaskThread ole(GetWindowThreadProcessId(c.window, nullptr) != GetCurrentThreadId());
  SetDirText(c, BrowseForFolder());  // a cancelled chooser clears the directory
}

}  // namespace ui
