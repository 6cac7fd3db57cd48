// Where the user is after a message box of the UI thread closes.
#include <functional>
#include <thread>

#include "MessageBoxWatcher.h"
#include "WindowFixture.h"
#include "ui/Layout.h"

namespace ui_testing {
namespace {

// Waits up to `ms` milliseconds for `done`, without processing messages (from any thread).
bool WaitFor(const std::function<bool()>& done, int ms = 3000) {
  for (int waited = 0; !done(); waited += 10) {
    if (waited >= ms) return false;
    Sleep(10);
  }
  return true;
}

// The one open message box other than `other`, once there is one.
HWND WaitForBoxOtherThan(HWND other) {
  HWND found = nullptr;
  WaitFor([&] {
    for (HWND box : OpenMessageBoxes()) {
      if (box != other) found = box;
    }
    return found != nullptr;
  });
  return found;
}

bool IsAbove(HWND upper, HWND lower) {
  for (HWND w = GetWindow(upper, GW_HWNDNEXT); w; w = GetWindow(w, GW_HWNDNEXT)) {
    if (w == lower) return true;
  }
  return false;
}

using InfoMessageTest = MainWindowTest;

// The About box, and inside its loop the update notice above it. Closing the upper box leaves
// the user in the lower one, in front of the disabled main window, where Enter closes it; with
// no box left the main window is active again.
TEST_F(InfoMessageTest, ClosingTheUpperOfTwoBoxesReturnsToTheLowerOne) {
  HWND lower = nullptr, upper = nullptr, activeAfterUpper = nullptr;
  bool lowerAboveMain = false, lowerClosedByEnter = false;
  std::thread user([&] {
    lower = WaitForBoxOtherThan(nullptr);
    PostMessageW(c_.window, WM_COMMAND, ui::kCheckUpdateItemId, 0);
    upper = WaitForBoxOtherThan(lower);
    PostMessageW(upper, WM_COMMAND, IDOK, 0);
    WaitFor([&] { return !IsWindow(upper); });
    Sleep(300);
    activeAfterUpper = GetForegroundWindow();
    lowerAboveMain = IsAbove(lower, c_.window);
    SendKeyPress(VK_RETURN);
    lowerClosedByEnter = WaitFor([&] { return !IsWindow(lower); }, 2000);
    if (!lowerClosedByEnter) PostMessageW(lower, WM_COMMAND, IDOK, 0);
  });
  SendMessageW(c_.window, WM_COMMAND, ui::kAboutItemId, 0);  // returns when the About box closes
  user.join();
  ASSERT_NE(upper, nullptr);
  EXPECT_EQ(activeAfterUpper, lower);
  EXPECT_TRUE(lowerAboveMain);
  EXPECT_TRUE(lowerClosedByEnter);
  PumpFor(200);
  EXPECT_EQ(GetForegroundWindow(), c_.window);
  EXPECT_TRUE(IsWindowEnabled(c_.window));
}

// Another program, here Wine's notepad, is in front when a box of the UI thread opens (as when
// F7 is pressed there). Closing the box must not bring the main window to the front.
TEST_F(InfoMessageTest, ABoxOpenedWhileAnotherProgramIsInFrontGivesTheWindowNoFocus) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION other{};
  wchar_t commandLine[] = L"notepad.exe";
  ASSERT_TRUE(CreateProcessW(nullptr, commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                             &startup, &other));
  WaitForInputIdle(other.hProcess, 5000);
  HWND otherWindow = nullptr;
  PumpUntil([&] {
    otherWindow = GetForegroundWindow();
    DWORD process = 0;
    GetWindowThreadProcessId(otherWindow, &process);
    return process == other.dwProcessId;
  });
  ASSERT_NE(otherWindow, c_.window);

  {
    MessageBoxWatcher boxes(c_.window, /*closeAfterMs=*/200);
    SendMessageW(c_.window, WM_COMMAND, ui::kAboutItemId, 0);
    PumpFor(300);
    EXPECT_EQ(boxes.Seen().size(), 1u);
  }
  EXPECT_NE(GetForegroundWindow(), c_.window);
  TerminateProcess(other.hProcess, 0);
  WaitForSingleObject(other.hProcess, 5000);
  CloseHandle(other.hProcess);
  CloseHandle(other.hThread);
}

}  // namespace
}  // namespace ui_testing
