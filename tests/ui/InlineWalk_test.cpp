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

HWND FocusOf(DWORD thread) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  return GetGUIThreadInfo(thread, &info) ? info.hwndFocus : nullptr;
}

// A key pressed by the user while `thread` is busy; returns where the focus is once it has
// moved, or after a second if it does not move. Waiting no longer than needed keeps the keys
// well inside the walk on a fast machine too.
HWND PressKeyAndFollowFocus(DWORD thread, WORD key, bool shift = false) {
  const HWND before = FocusOf(thread);
  SendKeyPress(key, shift);
  const auto end = Clock::now() + std::chrono::seconds(1);
  HWND now = before;
  while ((now = FocusOf(thread)) == before && Clock::now() < end) Sleep(10);
  return now;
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
      Sleep(200);  // the click is being handled by then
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
    afterTab = PressKeyAndFollowFocus(uiThread_, VK_TAB);
    afterShiftTab = PressKeyAndFollowFocus(uiThread_, VK_TAB, /*shift=*/true);
    walkingAtEsc = walking_;
    escPressed = Clock::now();
    SendKeyPress(VK_ESCAPE);
  });
  EXPECT_EQ(afterTab, c_.listView);
  EXPECT_EQ(afterShiftTab, refreshButton);
  ASSERT_TRUE(walkingAtEsc) << "the walk ended before the keys were pressed; the tree is too small";
  EXPECT_FALSE(IsWindow(c_.window));
  EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(walkEnded_ - escPressed).count(), 1000);
}

}  // namespace
}  // namespace ui_testing
