// A parse whose task meets a failed allocation at each point in turn, against the real window:
// the program goes on, the table is empty (nothing half-shown), the log is released, and once
// nothing fails the parse shows every row. Its own program: it replaces the global operator new.
// Only the task's allocations fail; the UI thread's are left alone.
#include <windows.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "ScratchDir.h"
#include "WindowFixture.h"
#include "ui/Controls.h"
#include "ui/Layout.h"

namespace {

std::atomic<DWORD> g_uiThread{0};
std::atomic<long> g_failAt{0};  // 0: nothing fails
std::atomic<long> g_allocations{0};
std::atomic<bool> g_failed{false};

void* Allocate(std::size_t size) {
  if (g_failAt.load() != 0 && GetCurrentThreadId() != g_uiThread.load() &&
      ++g_allocations == g_failAt.load()) {
    g_failed = true;
    return nullptr;
  }
  return std::malloc(size == 0 ? 1 : size);
}

void* AllocateOrThrow(std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return AllocateOrThrow(size); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace ui_testing {
namespace {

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
    g_allocations = 0;
    g_failed = false;
    g_failAt = n;
    PostMessageW(c_.window, WM_COMMAND, MAKEWPARAM(ui::kParseItemId, 0), 0);
    PumpFor(50);  // the task starts
    ASSERT_TRUE(PumpUntil([&] { return ThreadCount() <= threads; }, 10000)) << "allocation " << n;
    PumpFor(50);  // rows posted before it ended
    g_failAt = 0;
    ASSERT_TRUE(Released(path)) << "allocation " << n;
    if (!g_failed) break;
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
