// A refresh whose batch of file-list entries meets a failed allocation at each point in turn,
// against the real window: the file list is drawn again afterwards, whichever way the refresh
// was started, and once nothing fails every log is listed. Its own program with the parse's
// allocation test: both replace the global operator new (FailingAllocation.h).
#include <windows.h>

#include "../FailingAllocation.h"
#include "ScratchDir.h"
#include "WindowFixture.h"
#include "ui/Controls.h"
#include "ui/Layout.h"

namespace ui_testing {
namespace {

using testing_support::FailingAllocation;

// What the file list was last told about drawing. Only allocations made while its drawing is
// off are counted, so each run fails one step of a batch and nothing else.
bool g_drawingOff = false;
WNDPROC g_comboProc = nullptr;

LRESULT CALLBACK RecordRedraw(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SETREDRAW) g_drawingOff = !wParam;
  return CallWindowProcW(g_comboProc, window, message, wParam, lParam);
}

bool WhileDrawingIsOff() { return g_drawingOff; }

using FileListUnderAllocationFailure = MainWindowTest;

TEST_F(FileListUnderAllocationFailure, IsDrawnAgainAfterEveryFailedBatch) {
  ScratchDir dir;
  dir.Write(L"a.log");
  dir.Write(L"W3SVC1\\u_ex171127.log");
  SetDir(dir.Root());
  g_comboProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(c_.combo, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordRedraw)));

  for (const bool button : {true, false}) {
    SCOPED_TRACE(button ? "the refresh button" : "a refresh task");
    long n = 1;
    for (;; ++n) {
      const LRESULT before = SendMessageW(c_.combo, CB_GETCOUNT, 0, 0);
      bool failed = false;
      {
        const FailingAllocation failing(n, WhileDrawingIsOff);
        if (button) {
          SendMessageW(Control(ui::kRefreshButtonId), BM_CLICK, 0, 0);
        } else {
          const size_t threads = ThreadCount();
          PostMessageW(c_.window, WM_COMMAND, MAKEWPARAM(ui::kRefreshItemId, 0), 0);
          PumpFor(50);  // the task starts
          ASSERT_TRUE(PumpUntil([&] { return ThreadCount() <= threads; }, 10000)) << n;
        }
        failed = failing.Failed();
      }
      EXPECT_FALSE(g_drawingOff) << "allocation " << n;
      if (!failed) {
        EXPECT_EQ(SendMessageW(c_.combo, CB_GETCOUNT, 0, 0), before + 2);
        break;
      }
      ASSERT_LT(n, 100) << "the refresh never completes";
    }
    EXPECT_GT(n, 1) << "no allocation was made while drawing was off";
  }
  SetWindowLongPtrW(c_.combo, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_comboProc));
}

}  // namespace
}  // namespace ui_testing
