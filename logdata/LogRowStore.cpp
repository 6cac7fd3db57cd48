#include "LogRowStore.h"

#include <algorithm>
#include <atomic>

namespace logdata {

uint64_t LogRowStore::Reset() {
  // Numbered across the process: parse tasks compare against the newest number handed out by
  // any store, so a store made later must not start counting again from 1.
  static std::atomic<uint64_t> lastGeneration{0};
  SetSource({});
  generation_ = ++lastGeneration;
  return generation_;
}

LogRowSource LogRowStore::Clear() {
  rowCount_ = 0;
  fields_.Clear();
  return std::move(source_);
}

void LogRowStore::SetSource(LogRowSource source) {
  source_ = std::move(source);
  fields_.Clear();
  rowCount_ = 0;
}

void LogRowStore::ShowLines(size_t count) {
  if (source_.text && source_.lines) rowCount_ = std::min(count, source_.lines->Published());
}

std::string_view LogRowStore::Line(size_t row) const {
  return source_.lines->Line(source_.text->view(), row);
}

std::string_view LogRowStore::Cell(size_t row, size_t column) const {
  if (row >= rowCount_ || column >= kColumnCount) return {};
  const std::string_view line = Line(row);
  return fields_.Get(row, line).Field(line, column);
}

std::string_view LogRowStore::FirstCell(size_t row) const {
  return row < rowCount_ ? FieldAt(Line(row), 0) : std::string_view{};
}

}  // namespace logdata
