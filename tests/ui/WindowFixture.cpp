/*
 * Implements the helpers that let a UI test drive the real main window: pumping the UI thread's
 * messages through the program's own ProcessMessage, reading controls' texts, sending real mouse
 * and keyboard input, and listing the process's threads. MainWindowTest::SetUp creates the main
 * window and keeps its controls in c_; TearDown releases the hot keys, destroys the window and
 * drains its messages. A test runs between the two on the same thread and waits for background
 * tasks with PumpUntil, which keeps the window answering while they work.
 */
#include "WindowFixture.h"

#include <commctrl.h>
#include <ole2.h>
#include <tlhelp32.h>

#include <vector>

#include "ui/Startup.h"

namespace ui_testing {

void PumpFor(int ms) {
  PumpUntil([] { return false; }, ms);
}

bool PumpUntil(const std::function<bool()>& done, int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  // `done` is checked before any message is processed, so a condition that already holds returns
  // at once; otherwise it is checked again after each round, until the deadline passes.
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      // WM_QUIT is dropped here, so the quit message of a destroyed window ends nothing; every
      // other message takes the program's own path.
      if (msg.message != WM_QUIT) ui::ProcessMessage(msg);
    }
    // Waits up to 5 ms for new input, so the loop does not spin while a task works on another
    // thread.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
  return true;
}

std::vector<std::wstring> ComboEntries(HWND combo) {
  std::vector<std::wstring> entries;
  const LRESULT count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    // The buffer has one more unit for the NUL; the resize to the length CB_GETLBTEXT returns
    // drops it again.
    std::wstring text(static_cast<size_t>(SendMessageW(combo, CB_GETLBTEXTLEN, i, 0)) + 1, L'\0');
    text.resize(static_cast<size_t>(
        SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.data()))));
    entries.push_back(text);
  }
  return entries;
}

void ClickAt(HWND window, POINT client, DWORD down, DWORD up) {
  // Mouse input without a move flag acts where the cursor is, so the cursor is first put on the
  // point in screen coordinates.
  ClientToScreen(window, &client);
  SetCursorPos(client.x, client.y);
  INPUT inputs[2] = {};
  inputs[0].type = inputs[1].type = INPUT_MOUSE;
  inputs[0].mi.dwFlags = down;
  inputs[1].mi.dwFlags = up;
  SendInput(2, inputs, sizeof(INPUT));
}

std::wstring ShownCell(HWND list, int row, int column) {
  wchar_t buffer[512] = {};
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = buffer;
  // Room for 511 characters and the NUL; a longer cell comes back cut.
  item.cchTextMax = 512;
  SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
  return buffer;
}

// The threads of the process. Nothing records a task, so its thread is how a test sees it.
std::set<DWORD> ThreadIds() {
  std::set<DWORD> ids;
  // The snapshot lists the threads of every process, so only those owned by this process are kept.
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return ids;
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
    if (entry.th32OwnerProcessID == GetCurrentProcessId()) ids.insert(entry.th32ThreadID);
  }
  CloseHandle(snapshot);
  return ids;
}

size_t ThreadCount() { return ThreadIds().size(); }

std::wstring WindowTextOf(HWND window) {
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

RECT ClientRectOf(HWND control) {
  RECT rect;
  GetWindowRect(control, &rect);
  // Mapping two points converts both corners of the rectangle at once.
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

void SendKey(WORD key, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  SendInput(1, &input, sizeof(INPUT));
}

void SendKeyPress(WORD key, bool shift, bool control, bool alt) {
  std::vector<WORD> keys;
  if (shift) keys.push_back(VK_SHIFT);
  if (control) keys.push_back(VK_CONTROL);
  if (alt) keys.push_back(VK_MENU);
  keys.push_back(key);
  std::vector<INPUT> inputs;
  for (WORD k : keys) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = k;
    inputs.push_back(in);
  }
  // Modifiers go down first and come up last, in reverse: Ctrl+C gives Ctrl down, C down, C up,
  // Ctrl up.
  for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = *it;
    in.ki.dwFlags = KEYEVENTF_KEYUP;
    inputs.push_back(in);
  }
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void TypeText(const std::wstring& text) {
  std::vector<INPUT> inputs;
  for (wchar_t ch : text) {
    // Each UTF-16 unit is sent as a Unicode down and up, so a character outside the BMP goes as
    // its two surrogates one after the other.
    for (DWORD flags : {DWORD{KEYEVENTF_UNICODE}, DWORD{KEYEVENTF_UNICODE | KEYEVENTF_KEYUP}}) {
      INPUT in{};
      in.type = INPUT_KEYBOARD;
      in.ki.wScan = ch;
      in.ki.dwFlags = flags;
      inputs.push_back(in);
    }
  }
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
  // Pumps so that the typed characters reach the controls before the caller looks at them.
  PumpFor(150);
}

void PressKey(WORD key, bool shift, bool control, bool alt) {
  SendKeyPress(key, shift, control, alt);
  PumpFor(150);
}

namespace {

// The bit "pressed since the last read" of F5 and F7 outlives a window: it is read away while no
// window polls, so that a press made in one test does not count in the next.
void ForgetHotKeyPresses() {
  GetAsyncKeyState(VK_F5);
  GetAsyncKeyState(VK_F7);
}

}  // namespace

void MainWindowTest::SetUp() {
  // Run before the window exists, so a press made in an earlier test does not count in this one.
  ForgetHotKeyPresses();
  OleInitialize(nullptr);
  ASSERT_TRUE(ui::CreateMainWindow());
  c_ = ui::MainControls();
  // Real input goes to the foreground window, so the main window is put there before any test
  // sends keys or clicks.
  SetForegroundWindow(c_.window);
  PumpFor(100);
}

void MainWindowTest::TearDown() {
  // A test that held a hot key down lets it go, so that no later window sees it held.
  SendKey(VK_F5, true);
  SendKey(VK_F7, true);
  // The test may already have destroyed the window, for example by closing it.
  if (IsWindow(c_.window)) DestroyWindow(c_.window);
  PumpFor(50);  // drains the quit message too
  // OLE is uninitialized only once the window is gone and its messages have been drained.
  OleUninitialize();
  ForgetHotKeyPresses();
}

}  // namespace ui_testing
