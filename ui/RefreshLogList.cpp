#include <chrono>
#include <vector>

#include "Commands.h"
#include "Texts.h"
#include "logdata/LogScan.h"

namespace ui {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// A task collects the paths it finds and hands them to the UI thread at most ten times a second:
// each exchange with the UI thread costs far more than one entry. It hands them over in slices
// of a few milliseconds of the UI thread's time; between two slices the UI thread takes the
// user's input and the timer ticks that wait (UiCalls.h), so that a key, a paint or a close never
// waits behind more than one slice, however many tasks run.
constexpr auto kHandOverInterval = milliseconds(100);
constexpr auto kSlice = milliseconds(4);
// On the UI thread a directory's paths go in together, before any message is dispatched.
constexpr auto kWholeBatch = std::chrono::hours(24);

class FoundPaths {
 public:
  explicit FoundPaths(const Controls& c)
      : c_(c), onUiThread_(GetWindowThreadProcessId(c.window, nullptr) == GetCurrentThreadId()) {}

  // The walk has ended: the paths still held go to the list. (A walk that failed on the way
  // hands over nothing more.)
  void Finish() { HandOver(); }

  void Add(Text path) {
    if (gone_) return;
    paths_.push_back(std::move(path));
    if (!onUiThread_ && Clock::now() >= due_) HandOver();
  }

  // A directory's files have all been found: on the UI thread, messages may be dispatched next.
  void Listed() {
    if (onUiThread_) HandOver();
  }

 private:
  void HandOver() {
    if (paths_.empty()) return;
    const auto budget = onUiThread_ ? kWholeBatch : kSlice;
    for (size_t next = 0; !gone_ && next < paths_.size();) {
      gone_ = !AppendComboEntries(c_, paths_, next, budget);
    }
    paths_.clear();
    due_ = Clock::now() + kHandOverInterval;
  }

  const Controls c_;
  const bool onUiThread_;
  bool gone_ = false;  // the window is gone: nothing more to hand over
  std::vector<Text> paths_;
  Clock::time_point due_ = Clock::now();  // the first path goes out at once
};

// Refresh clicks that arrive while the button's walks already nest this deep wait for the
// outermost walk to end and then run one after another: each nested walk costs stack, and a
// burst of clicks would otherwise nest until the UI thread's stack runs out. UI thread only.
constexpr int kMaxNestedButtonRefreshes = 4;
int g_buttonRefreshDepth = 0;
int g_waitingButtonRefreshes = 0;

}  // namespace

void RefreshLogList(const Controls& c) {
  const Text directory = GetDirText(c);
  if (directory.empty()) {
    ShowInfoMessage(text::kNoDirectoryMessage, text::kFailCaption);
    return;
  }
  FoundPaths found(c);
  logdata::ScanLogDirectory(
      directory, text::kLogFilePattern,
      [&found](const Text& dir, const Text& name) { found.Add(dir + name); },
      [&found] { found.Listed(); });
  found.Finish();
}

void RefreshLogListFromButton(const Controls& c) {
  if (g_buttonRefreshDepth >= kMaxNestedButtonRefreshes) {
    ++g_waitingButtonRefreshes;
    return;
  }
  // The depth is given back however the walk ends, a failure included.
  struct Nested {
    Nested() { ++g_buttonRefreshDepth; }
    ~Nested() { --g_buttonRefreshDepth; }
  } nested;
  RefreshLogList(c);
  if (g_buttonRefreshDepth == 1) {
    while (g_waitingButtonRefreshes > 0 && IsWindow(c.window)) {
      --g_waitingButtonRefreshes;
      RefreshLogList(c);
    }
    g_waitingButtonRefreshes = 0;  // a closed window needs no more
  }
}

}  // namespace ui
