#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "Commands.h"
#include "Texts.h"
#include "logdata/LogScan.h"

namespace ui {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Each exchange with the UI thread costs far more than one entry, so found paths go to the list
// at most ten times a second, in slices of a few milliseconds of the UI thread's time; between
// two slices the UI thread takes the user's input and the timer ticks that wait (UiCalls.h), so
// that a key, a paint or a close never waits behind more than one slice, however many tasks run.
constexpr auto kHandOverInterval = milliseconds(100);
constexpr auto kSlice = milliseconds(4);
// On the UI thread a directory's paths go in together, before any message is dispatched.
constexpr auto kWholeBatch = std::chrono::hours(24);
// A task's walk stays at most this many paths ahead of the list, so that it holds little memory
// for paths nobody sees yet, and many tasks at once leave the UI thread its share of the
// processor. A batch this big goes over without waiting for the interval: its exchange with the
// UI thread costs little beside its entries.
constexpr size_t kMaxHeld = 4096;

// Hands `paths` to the file list; false once the window is gone.
bool HandOver(const Controls& c, const std::vector<Text>& paths, std::chrono::microseconds slice) {
  for (size_t next = 0; next < paths.size();) {
    if (!AppendComboEntries(c, paths, next, slice)) return false;
  }
  return true;
}

// The paths a walk finds, on their way to the file list. On the UI thread a directory's paths go
// in once it has been listed. A task's walk does not wait for each hand-over: a courier thread of
// its own hands the paths over, the first at once and later ones within the interval after they
// were found, however long the walk then goes on without finding another (a long run of empty
// folders, a slow network share). The walk waits only when it is kMaxHeld paths ahead.
class FoundPaths {
 public:
  explicit FoundPaths(const Controls& c)
      : c_(c), onUiThread_(GetWindowThreadProcessId(c.window, nullptr) == GetCurrentThreadId()) {
    if (!onUiThread_) courier_ = std::thread([this] { Deliver(); });
  }

  // A walk that failed on the way hands over nothing more.
  ~FoundPaths() { StopCourier(false); }

  FoundPaths(const FoundPaths&) = delete;
  FoundPaths& operator=(const FoundPaths&) = delete;

  // The walk has ended: the paths still held go to the list.
  void Finish() {
    if (onUiThread_) {
      Listed();
    } else {
      StopCourier(true);
    }
  }

  void Add(Text path) {
    if (gone_) return;
    if (onUiThread_) {
      paths_.push_back(std::move(path));
      return;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    taken_.wait(lock, [this] { return paths_.size() < kMaxHeld || gone_; });
    paths_.push_back(std::move(path));
    if (paths_.size() == 1 || paths_.size() == kMaxHeld) found_.notify_one();
  }

  // A directory's files have all been found: on the UI thread, messages may be dispatched next.
  void Listed() {
    if (!onUiThread_ || paths_.empty() || gone_) return;
    gone_ = !HandOver(c_, paths_, kWholeBatch);
    paths_.clear();
  }

 private:
  // The courier: waits for paths, then for the end of the interval since the last hand-over,
  // and hands over everything found by then.
  void Deliver() {
    std::vector<Text> batch;
    auto due = Clock::now();
    try {
      for (;;) {
        {
          std::unique_lock<std::mutex> lock(mutex_);
          found_.wait(lock, [this] { return !paths_.empty() || state_ != State::kWalking; });
          found_.wait_until(
              lock, due, [this] { return state_ != State::kWalking || paths_.size() >= kMaxHeld; });
          if (state_ == State::kFailed) return;
          batch.swap(paths_);
        }
        taken_.notify_one();
        if (batch.empty()) return;  // the walk has ended and everything is listed
        if (!HandOver(c_, batch, kSlice)) break;
        batch.clear();
        due = Clock::now() + kHandOverInterval;
      }
    } catch (...) {
      // No memory for the batch: the refresh ends here, as a failed walk would.
    }
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      gone_ = true;
    }
    taken_.notify_one();
  }

  void StopCourier(bool finished) {
    if (!courier_.joinable()) return;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      if (state_ == State::kWalking) state_ = finished ? State::kFinished : State::kFailed;
    }
    found_.notify_one();
    courier_.join();
  }

  enum class State { kWalking, kFinished, kFailed };

  const Controls c_;
  const bool onUiThread_;
  std::atomic<bool> gone_{false};  // the window is gone: nothing more to hand over
  std::mutex mutex_;               // guards paths_ and state_ on a task
  std::condition_variable found_;  // paths_ got its first path or is full, or state_ changed
  std::condition_variable taken_;  // the courier took paths_, or gave up
  std::vector<Text> paths_;
  State state_ = State::kWalking;
  std::thread courier_;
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
