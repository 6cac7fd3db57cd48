// The rows behind the table: one loaded file's bytes and the ends of its lines, with fields cut
// when a cell is asked for. The parse that fills it appends lines on its own thread; the store
// shows only the lines it has been told of, and it is used on the viewer's UI thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "LogText.h"
#include "RowFields.h"

namespace logdata {

// Where the rows come from: a parse's text and the index its lines go to, shared with the parse.
struct LogRowSource {
  std::shared_ptr<const LogBuffer> text;
  std::shared_ptr<const LineIndex> lines;
};

class LogRowStore {
 public:
  static constexpr size_t kColumnCount = FieldSpans::kCount;

  // Drops every row and starts a new parse; returns the parse's generation number.
  uint64_t Reset();
  // Drops every row; the parse stays the current one. Returns the rows' source: letting go of a
  // big file's buffer takes time, which the caller can spend on a thread where it does no harm.
  [[nodiscard]] LogRowSource Clear();
  uint64_t generation() const { return generation_; }

  void SetSource(LogRowSource source);
  // What the cells point into; holding it keeps them valid after the store has moved on.
  const LogRowSource& source() const { return source_; }
  // The parse has published `count` lines: they become rows. Never more than it has published.
  void ShowLines(size_t count);

  size_t RowCount() const { return rowCount_; }
  // Field column+1 of the row; empty past the last field and for columns the table lacks.
  // The row's fields are found once and kept while it is among the last rows asked for, so a
  // repaint costs no scan of the line, however long it is.
  std::string_view Cell(size_t row, size_t column) const;
  // The row's first field, found without keeping the row's fields: a search looks at many rows
  // once each and would only push the rows on screen out.
  std::string_view FirstCell(size_t row) const;

 private:
  std::string_view Line(size_t row) const;

  LogRowSource source_;
  mutable RowFieldsCache fields_;  // belongs to source_: emptied whenever that changes
  size_t rowCount_ = 0;
  uint64_t generation_ = 0;
};

}  // namespace logdata
