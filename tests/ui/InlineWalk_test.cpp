// The refresh button walks the directory tree on the UI thread, dispatching waiting messages
// between subdirectory entries. The window's keyboard rules hold there as in the message loop,
// and closing the window ends the walk.
#include <atomic>
#include <chrono>
#include <thread>

#include "ScratchDir.h"
#include "WindowFixture.h"
#include "ui/Layout.h"

namespace ui_testing {
namespace {

using Clock = std::chrono::steady_clock;

// Many empty directories: under Wine the walk of this tree lasts several seconds.
class BigTree : public ScratchDir {
 public:
  BigTree() {
    for (int i = 0; i < kTop; ++i) {
      const std::wstring top = Root() + L"\\d" + std::to_wstring(i);
      CreateDirectoryW(top.c_str(), nullptr);
      for (int j = 0; j < kEach; ++j) CreateDirectoryW((top + L"\\e" + std::to_wstring(j)).c_str(), nullptr);
    }
  }
  static constexpr int kTop = 120, kEach = 50;
};

// A key pressed by the user while the UI thread is busy, then a moment for it to take effect.
void PressKeyFromAnotherThread(WORD key, bool shift = false) {
  SendKeyPress(key, shift);
  Sleep(300);
}

HWND FocusOf(DWORD thread) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  return GetGUIThreadInfo(thread, &info) ? info.hwndFocus : nullptr;
}

class InlineWalkTest : public MainWindowTest {
 protected:
  // Clicks the refresh button over `tree` and, while its walk runs, lets `during` act from
  // another thread as a user would. Returns when the click's handling has ended.
  void ClickRefreshWhile(const BigTree& tree, const std::function<void()>& during) {
    SetDir(tree.Root());
    SetFocus(Control(ui::kRefreshButtonId));
    walking_ = true;
    std::thread user([&] {
      Sleep(700);
      during();
    });
    SendMessageW(Control(ui::kRefreshButtonId), BM_CLICK, 0, 0);
    walkEnded_ = Clock::now();
    walking_ = false;
    user.join();
  }

  const DWORD uiThread_ = GetCurrentThreadId();
  std::atomic<bool> walking_{false};
  Clock::time_point walkEnded_;
};

TEST_F(InlineWalkTest, TabShiftTabAndEscWorkInTheMiddleOfTheWalk) {
  BigTree tree;
  const HWND refreshButton = Control(ui::kRefreshButtonId);
  HWND afterTab = nullptr, afterShiftTab = nullptr;
  bool walkingAtEsc = false;
  Clock::time_point escPressed;
  ClickRefreshWhile(tree, [&] {
    PressKeyFromAnotherThread(VK_TAB);
    afterTab = FocusOf(uiThread_);
    PressKeyFromAnotherThread(VK_TAB, /*shift=*/true);
    afterShiftTab = FocusOf(uiThread_);
    walkingAtEsc = walking_;
    escPressed = Clock::now();
    PressKeyFromAnotherThread(VK_ESCAPE);
  });
  EXPECT_EQ(afterTab, c_.listView);
  EXPECT_EQ(afterShiftTab, refreshButton);
  ASSERT_TRUE(walkingAtEsc) << "the walk ended before the keys were pressed; the tree is too small";
  EXPECT_FALSE(IsWindow(c_.window));
  EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(walkEnded_ - escPressed).count(), 1000);
}

}  // namespace
}  // namespace ui_testing
