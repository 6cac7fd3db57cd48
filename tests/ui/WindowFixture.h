// Creates the real main window for a test and destroys it afterwards; runs the UI thread's
// messages the way the program's message loop does.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "ui/MainWindow.h"

namespace ui_testing {

// Processes the UI thread's messages for `ms` milliseconds.
void PumpFor(int ms);
// Processes messages until `done` holds or `ms` milliseconds have passed; returns `done()`.
bool PumpUntil(const std::function<bool()>& done, int ms = 5000);

// The threads of the process. Nothing records a task, so its thread is how a test sees it.
std::set<DWORD> ThreadIds();
size_t ThreadCount();

std::wstring WindowTextOf(HWND window);
// The entries of a combo box, in order.
std::vector<std::wstring> ComboEntries(HWND combo);
// The text the list view shows in a cell (asked through the list view, as painting does), in
// room for 511 characters.
std::wstring ShownCell(HWND list, int row, int column);
// A control's outer rectangle relative to the client area of its parent.
RECT ClientRectOf(HWND control);

// A click through real input at `client` in `window`: a button's down and up events
// (MOUSEEVENTF_...). No messages are processed.
void ClickAt(HWND window, POINT client, DWORD down, DWORD up);
// One key event through real input (no messages are processed).
void SendKey(WORD key, bool up);
// Presses and releases a key with modifiers through real input, without processing messages
// (from any thread).
void SendKeyPress(WORD key, bool shift = false, bool control = false, bool alt = false);
// The same from the UI thread, which then processes its messages for a moment.
void PressKey(WORD key, bool shift = false, bool control = false, bool alt = false);
// Types `text` as characters through real input, then processes messages for a moment.
void TypeText(const std::wstring& text);

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  HWND Control(int id) const { return GetDlgItem(c_.window, id); }
  void SetDir(const std::wstring& dir) { SetWindowTextW(c_.dirEdit, dir.c_str()); }

  ui::Controls c_;
};

}  // namespace ui_testing
