// What another program on the desktop can send or post to the window, its controls, the other
// windows of the UI thread and the thread itself: whatever it is, the program goes on, reads no
// pointer it was handed and runs no routine it was handed. Its own timers and notifications, and
// tools that read the table from outside, still work.
#include <windows.h>

#include <commctrl.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "AccessViolations.h"
#include "OtherProgram.h"
#include "ScratchDir.h"
#include "WindowFixture.h"
#include "ui/Controls.h"
#include "ui/Layout.h"
#include "ui/Startup.h"
#include "ui/UiCalls.h"

namespace ui_testing {
namespace {

constexpr UINT kSystemTimer = 0x0118;  // WM_SYSTIMER: dispatched like WM_TIMER, routine and all
constexpr uintptr_t kGarbage = 0x4141414141414141;

class OtherProgramTest : public MainWindowTest {
 protected:
  // Loads a log of three lines into the table.
  void LoadRows() {
    dir_.Write(L"u_ex171127.log",
               "#Fields: date time\r\n2017-11-27 08:00:01\r\n2017-11-27 08:00:02\r\n");
    SetDir(dir_.Root());
    SendMessageW(Control(ui::kRefreshButtonId), BM_CLICK, 0, 0);
    SendMessageW(Control(ui::kParseButtonId), BM_CLICK, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return SendMessageW(c_.listView, LVM_GETITEMCOUNT, 0, 0) == 3; }));
  }

  POINT RowCentre(int row) const {
    RECT rect{LVIR_LABEL, 0, 0, 0};
    SendMessageW(c_.listView, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&rect));
    return {rect.left + 20, (rect.top + rect.bottom) / 2};
  }

  ScratchDir dir_;
  const DWORD uiThread_ = GetCurrentThreadId();
};

BOOL WINAPI FullQueue(HWND, UINT, WPARAM, LPARAM) {
  SetLastError(ERROR_NOT_ENOUGH_QUOTA);
  return FALSE;
}

// When the window's queue is full, PostMessageW fails: a task's call is then still run, later,
// and not reported as not run as if the window were gone.
TEST_F(OtherProgramTest, CallsAreRunWhenTheirWakeUpCannotBePosted) {
  ui::SetWakeUpPoster(FullQueue);
  std::atomic<int> ran{0}, reported{0}, done{0};
  std::vector<std::thread> tasks;
  for (int i = 0; i < 3; ++i) {
    tasks.emplace_back([&, window = c_.window] {
      if (ui::RunOnUiThread(window, [&] { ++ran; })) ++reported;
      ++done;
    });
  }
  const bool ended = PumpUntil([&] { return done == 3; }, 5000);
  ui::SetWakeUpPoster(nullptr);
  PumpUntil([&] { return done == 3; }, 5000);
  for (std::thread& t : tasks) t.join();
  EXPECT_TRUE(ended);
  EXPECT_EQ(ran, 3);
  EXPECT_EQ(reported, 3);
}

}  // namespace
}  // namespace ui_testing
