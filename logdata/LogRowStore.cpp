#include "LogRowStore.h"

#include <algorithm>
#include <atomic>

namespace logdata {

uint64_t LogRowStore::Reset() {
  // Numbered across the process: parse tasks compare against the newest number handed out by
  // any store, so a store made later must not start counting again from 1.
  static std::atomic<uint64_t> lastGeneration{0};
  Clear();
  generation_ = ++lastGeneration;
  return generation_;
}

void LogRowStore::Clear() {
  text_.reset();
  lines_.reset();
  rowCount_ = 0;
}

void LogRowStore::SetSource(std::shared_ptr<const LogBuffer> text,
                            std::shared_ptr<const LineIndex> lines) {
  text_ = std::move(text);
  lines_ = std::move(lines);
  rowCount_ = 0;
}

void LogRowStore::ShowLines(size_t count) {
  if (text_ && lines_) rowCount_ = std::min(count, lines_->Published());
}

std::string_view LogRowStore::Cell(size_t row, size_t column) const {
  if (row >= rowCount_ || column >= kColumnCount) return {};
  return FieldAt(lines_->Line(text_->view(), row), column);
}

}  // namespace logdata
