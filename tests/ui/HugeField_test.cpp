// A row whose field is tens of megabytes: repainting it and copying it, against the real window.
// Each test prints what it measured, so that the numbers can be quoted.
#include <windows.h>

#include <commctrl.h>
#include <psapi.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "MessageBoxWatcher.h"
#include "ScratchDir.h"
#include "WindowFixture.h"
#include "ui/Commands.h"
#include "ui/Controls.h"
#include "ui/Layout.h"

namespace ui_testing {
namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The first field of the big row: "x" and then 32 Mi times 中, 64 MiB + 1 byte in all. Pairs make
// cutting the line slow, and the odd start puts every pair across any even cut.
constexpr size_t kPairs = size_t{32} << 20;
const std::string kPair = "\xD6\xD0";  // 中 in code page 936

std::string BigField() {
  std::string field = "x";
  field.reserve(1 + 2 * kPairs);
  for (size_t i = 0; i < kPairs; ++i) field += kPair;
  return field;
}

size_t PrivateBytes() {
  PROCESS_MEMORY_COUNTERS counters{};
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
  return counters.PagefileUsage;
}

// The highest private bytes of this process while it lives, read every millisecond.
class PeakMemory {
 public:
  PeakMemory()
      : base_(PrivateBytes()), peak_(base_), thread_([this] {
          while (!stop_) {
            peak_ = std::max(peak_.load(), PrivateBytes());
            Sleep(1);
          }
        }) {}
  ~PeakMemory() { Stop(); }
  // How far the private bytes rose above where they were at the start.
  size_t Rise() {
    Stop();
    return peak_ - base_;
  }

 private:
  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  const size_t base_;
  std::atomic<size_t> peak_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

class HugeFieldTest : public MainWindowTest {
 protected:
  // Parses a log whose first row is the big field and "b c", its second "small row".
  void ParseBigLog() {
    dir_.Write(L"u_ex171127.log", BigField() + " b c\r\nsmall row\r\n");
    SetDir(dir_.Root());
    SendMessageW(Control(ui::kRefreshButtonId), BM_CLICK, 0, 0);
    SendMessageW(Control(ui::kParseButtonId), BM_CLICK, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return ui::RowCount(c_) == 2; }, 30000));
  }

  ScratchDir dir_;
};

// Painting asks for each visible cell at every repaint: the cost of that must not grow with the
// field. Converting the whole field and cutting the line once per column took seconds here.
TEST_F(HugeFieldTest, RepaintingTheRowDoesNotGoOverTheWholeFieldAgain) {
  ASSERT_NO_FATAL_FAILURE(ParseBigLog());
  const auto start = Clock::now();
  for (int round = 0; round < 10; ++round) {
    for (int column = 0; column < 14; ++column) ShownCell(c_.listView, 0, column);
    RedrawWindow(c_.listView, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  }
  const double ms = MsSince(start);
  std::printf("10 repaints of a row with a 64 MiB field, every cell asked each time: %.0f ms\n",
              ms);
  EXPECT_LT(ms, 1500);  // generous: a full conversion per cell took several seconds

  // What fits of the field, cut before the pair that does not; the other cells in full.
  EXPECT_EQ(ShownCell(c_.listView, 0, 0), L"x" + std::wstring(510, L'中'));
  EXPECT_EQ(ShownCell(c_.listView, 0, 1), L"b");
  EXPECT_EQ(ShownCell(c_.listView, 0, 2), L"c");
  EXPECT_EQ(ShownCell(c_.listView, 0, 3), L"");
  EXPECT_EQ(ShownCell(c_.listView, 1, 1), L"row");
}

// The whole row reaches the clipboard, in both forms, and the copy holds no more than the
// clipboard's two blocks: joining the cells, converting a copy and then copying each result
// again held about twice as much for a moment.
TEST_F(HugeFieldTest, CopyingTheRowPutsItAllOnTheClipboardWithoutExtraCopies) {
  ASSERT_NO_FATAL_FAILURE(ParseBigLog());
  LVITEMW selected{};
  selected.stateMask = selected.state = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageW(c_.listView, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&selected));
  ASSERT_EQ(ui::SelectedRow(c_), 0);

  const std::string tail = "  b  c" + std::string(2 * 12, ' ');
  const size_t bytes = 1 + 2 * kPairs + tail.size();
  const size_t blocks = (bytes + 1) + (bytes + 1) * sizeof(wchar_t);  // CF_TEXT, CF_UNICODETEXT
  MessageBoxWatcher boxes(c_.window);
  PeakMemory memory;
  const auto start = Clock::now();
  SendMessageW(c_.window, WM_COMMAND, MAKEWPARAM(ui::kCopyRowItemId, 0), 0);
  const double ms = MsSince(start);
  const size_t rise = memory.Rise();
  std::printf(
      "copy of a row of %zu bytes: %.0f ms; private bytes rose by %.0f MiB, the clipboard's "
      "blocks are %.0f MiB\n",
      bytes, ms, rise / 1048576.0, blocks / 1048576.0);
  EXPECT_LT(rise, blocks);  // a copy of the row beside them takes it past

  ASSERT_TRUE(OpenClipboard(nullptr));
  HANDLE ansi = GetClipboardData(CF_TEXT);
  ASSERT_TRUE(ansi);
  const auto* text = static_cast<const char*>(GlobalLock(ansi));
  const std::string field = BigField();
  EXPECT_EQ(strnlen(text, bytes + 1), bytes);
  EXPECT_TRUE(std::memcmp(text, field.data(), field.size()) == 0);
  EXPECT_EQ(std::string(text + field.size()), tail);
  GlobalUnlock(ansi);
  HANDLE wide = GetClipboardData(CF_UNICODETEXT);
  ASSERT_TRUE(wide);
  const auto* units = static_cast<const wchar_t*>(GlobalLock(wide));
  const std::wstring expected =
      L"x" + std::wstring(kPairs, L'中') + std::wstring(tail.begin(), tail.end());
  EXPECT_TRUE(units && expected.compare(units) == 0);
  GlobalUnlock(wide);
  CloseClipboard();

  const auto seen = boxes.Seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].text, L"复制本项成功！");
}

// Another program holding the clipboard open: the copy fails, says nothing, and leaves the
// clipboard to its holder.
TEST_F(HugeFieldTest, CopyWhileTheClipboardIsHeldElsewhereShowsNothing) {
  enum { kTrying, kHeld, kRefused };
  std::atomic<int> holding{kTrying};
  std::atomic<bool> release{false};
  std::thread holder([&] {
    holding = OpenClipboard(nullptr) ? kHeld : kRefused;
    while (!release) Sleep(5);
    if (holding == kHeld) CloseClipboard();
  });
  while (holding == kTrying) Sleep(5);
  if (holding != kHeld) {
    release = true;
    holder.join();
    FAIL() << "cannot hold the clipboard for the test";
  }
  MessageBoxWatcher boxes(c_.window);
  SendMessageW(c_.window, WM_COMMAND, MAKEWPARAM(ui::kCopyRowItemId, 0), 0);
  PumpFor(300);
  release = true;
  holder.join();
  EXPECT_TRUE(boxes.Seen().empty());
  ASSERT_TRUE(OpenClipboard(nullptr));  // not left open by the failed copy
  CloseClipboard();
}

}  // namespace
}  // namespace ui_testing
