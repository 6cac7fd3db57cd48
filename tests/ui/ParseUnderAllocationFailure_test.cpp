// A parse whose task meets a failed allocation at each point in turn, against the real window:
// the program goes on, the table is empty (nothing half-shown), the log is released, and once
// nothing fails the parse shows every row. Its own program: it replaces the global operator new
// (FailingAllocation.h). Only the task's allocations fail; the UI thread's are left alone.
#include <windows.h>

#include <atomic>
#include <string>

#include "../FailingAllocation.h"
#include "ScratchDir.h"
#include "WindowFixture.h"
#include "ui/Controls.h"
#include "ui/Layout.h"

namespace ui_testing {
namespace {

using testing_support::FailingAllocation;

std::atomic<DWORD> g_uiThread{0};
bool OnATaskThread() { return GetCurrentThreadId() != g_uiThread.load(); }

// A writer can open the log only once no reader holds it (readers deny writers).
bool Released(const std::wstring& path) {
  const HANDLE writer = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (writer == INVALID_HANDLE_VALUE) return false;
  CloseHandle(writer);
  return true;
}

using ParseUnderAllocationFailure = MainWindowTest;

TEST_F(ParseUnderAllocationFailure, EndsWithAnEmptyTableAndTheLogReleased) {
  ScratchDir dir;
  std::string log;
  for (int i = 0; i < 30; ++i) log += "2017-11-27 08:00:0" + std::to_string(i % 10) + " GET /\r\n";
  const std::wstring path = dir.Write(L"u_ex171127.log", log);
  SetDir(dir.Root());
  SendMessageW(Control(ui::kRefreshButtonId), BM_CLICK, 0, 0);
  ASSERT_EQ(SendMessageW(c_.combo, CB_GETCOUNT, 0, 0), 1);
  const size_t threads = ThreadCount();
  g_uiThread = GetCurrentThreadId();

  long n = 1;
  for (;; ++n) {
    bool failed = false;
    {
      const FailingAllocation failing(n, OnATaskThread);
      PostMessageW(c_.window, WM_COMMAND, MAKEWPARAM(ui::kParseItemId, 0), 0);
      PumpFor(50);  // the task starts
      ASSERT_TRUE(PumpUntil([&] { return ThreadCount() <= threads; }, 10000)) << "allocation " << n;
      PumpFor(50);  // rows posted before it ended
      failed = failing.Failed();
    }
    ASSERT_TRUE(Released(path)) << "allocation " << n;
    if (!failed) break;
    EXPECT_EQ(ui::RowCount(c_), 0u) << "allocation " << n;
    ASSERT_LT(n, 1000) << "the parse never completes";
  }
  printf("  the parse's task made %ld allocations, each failed once\n", n - 1);
  EXPECT_GT(n, 2);
  EXPECT_EQ(ui::RowCount(c_), 30u);
  EXPECT_EQ(ui::CellText(c_, 29, 0), "2017-11-27");
}

}  // namespace
}  // namespace ui_testing
