#include <chrono>
#include <vector>

#include "Commands.h"
#include "Texts.h"
#include "logdata/LogScan.h"

namespace ui {
namespace {

using Clock = std::chrono::steady_clock;

// A task hands the paths it finds to the UI thread in batches, at most ten times a second: each
// exchange with the UI thread costs far more than the entries it carries, and twenty tasks that
// each sent one path at a time would keep the UI thread so busy that the user's input, a close
// included, and the hot-key ticks would wait behind them. On the UI thread itself each path goes
// in at once. For each path the entry is appended and the first entry made current, as always.
constexpr auto kBatchInterval = std::chrono::milliseconds(100);

class FoundPaths {
 public:
  explicit FoundPaths(const Controls& c)
      : c_(c), onUiThread_(GetWindowThreadProcessId(c.window, nullptr) == GetCurrentThreadId()) {}
  ~FoundPaths() { Flush(); }

  void Add(Text path) {
    paths_.push_back(std::move(path));
    if (onUiThread_ || Clock::now() >= due_) Flush();
  }

 private:
  void Flush() {
    if (paths_.empty()) return;
    RunOnUiThread(c_.window, [this] {
      for (const Text& path : paths_) {
        AppendComboEntry(c_, path);
        SetComboCurrent(c_, 0);
      }
    });
    paths_.clear();
    due_ = Clock::now() + kBatchInterval;
  }

  const Controls c_;
  const bool onUiThread_;
  std::vector<Text> paths_;
  Clock::time_point due_ = Clock::now();  // the first path goes out at once
};

}  // namespace

void RefreshLogList(const Controls& c) {
  const Text directory = GetDirText(c);
  if (directory.empty()) {
    ShowInfoMessage(text::kNoDirectoryMessage, text::kFailCaption);
    return;
  }
  FoundPaths found(c);
  logdata::ScanLogDirectory(directory, text::kLogFilePattern,
                            [&found](const Text& dir, const Text& name) { found.Add(dir + name); });
}

}  // namespace ui
