#include <atomic>
#include <chrono>
#include <memory>

#include "Commands.h"

namespace ui {
namespace {

using Clock = std::chrono::steady_clock;

// Lines are found in small steps and their count is handed to the UI thread ten times a second:
// the first rows show at once and the table grows while the file is still being read. Each
// count costs the UI thread a new item count for the list (its scroll bar is redrawn), so
// telling it more often takes time from the UI thread without showing the user more.
constexpr size_t kLinesPerStep = 4096;
constexpr auto kBatchInterval = std::chrono::milliseconds(100);

// The newest parse that has begun. An older task stops before it reads its next part.
std::atomic<uint64_t> g_latestParse{0};

void NoteLatest(uint64_t generation) {
  uint64_t seen = g_latestParse.load();
  while (seen < generation && !g_latestParse.compare_exchange_weak(seen, generation)) {
  }
}

// Tells the table about the lines of one parse as they are found: the lines go straight into the
// index that the table reads, and the table only learns their count.
class LineHandOver {
 public:
  LineHandOver(const Controls& c, uint64_t generation) : c_(c), generation_(generation) {}

  // Finds the lines the splitter can give now, telling the table whenever a batch is due (or,
  // with `flush`, at the end). False once a later parse has begun or the window is gone.
  bool Run(logdata::LineSplitter& splitter, logdata::LineIndex& lines, bool flush) {
    while (splitter.Next(lines, kLinesPerStep) != 0) {
      if (Clock::now() >= due_ && !Post(lines)) return false;
    }
    return !flush || lines.size() == told_ || Post(lines);
  }

 private:
  bool Post(logdata::LineIndex& lines) {
    told_ = lines.Publish();
    if (g_latestParse.load() != generation_ || !PostParseLines(c_, generation_, told_))
      return false;
    due_ = Clock::now() + kBatchInterval;
    return true;
  }

  const Controls c_;
  const uint64_t generation_;
  size_t told_ = 0;
  Clock::time_point due_ = Clock::now();  // the first rows go out at once
};

bool ParseInto(const Controls& c, uint64_t generation, const Text& path,
               std::shared_ptr<const logdata::LogBuffer> spare) {
  std::shared_ptr<logdata::LineIndex> lines;
  std::unique_ptr<logdata::LineSplitter> splitter;
  LineHandOver handOver(c, generation);
  using logdata::NextPart;
  const logdata::ReadResult read = logdata::ReadLogFileInParts(
      path,
      [&](const std::shared_ptr<const logdata::LogBuffer>& buffer, size_t filled) {
        // Checked at every part, line end or not: a replaced parse reads no further.
        if (g_latestParse.load() != generation) return NextPart::kStop;
        if (!lines) {
          lines = std::make_shared<logdata::LineIndex>(buffer->size());
          if (!SetParseSource(c, generation, {buffer, lines})) return NextPart::kStop;
          splitter = std::make_unique<logdata::LineSplitter>(buffer->view());
        }
        splitter->SetAvailable(filled);
        // Once the text has ended, its last rows go out at once, not after the rest is read.
        if (!handOver.Run(*splitter, *lines, /*flush=*/splitter->Done())) return NextPart::kStop;
        return splitter->Done() ? NextPart::kSkipRest : NextPart::kKeep;
      },
      logdata::kReadPartSize, std::move(spare));
  if (!read.buffer || !lines) return false;
  splitter->SetComplete(read.size);
  handOver.Run(*splitter, *lines, /*flush=*/true);
  return true;
}

}  // namespace

void ParseSelectedLog(const Controls& c) {
  uint64_t generation = 0;
  try {
    // The table is emptied before anything is read; what it showed is let go of here, and the
    // memory of its text read into again when nothing else holds it.
    logdata::LogRowSource previous;
    generation = BeginParse(c, previous);
    if (generation == 0) return;
    NoteLatest(generation);
    previous.lines.reset();
    const Text path = GetComboText(c);
    if (ParseInto(c, generation, path, std::move(previous.text))) return;
  } catch (...) {
    // No memory on the way (for the line index, say): like a file that cannot be read.
  }
  if (generation == 0) return;
  try {
    AbandonParse(c, generation);  // rows of a file that failed half-way are not kept
  } catch (...) {
    // Not even that could be done; the next parse empties the table.
  }
}

}  // namespace ui
