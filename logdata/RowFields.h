// The fields of the rows last shown, found once per row: a table asks for a row's cells one
// column at a time, and finding field k means scanning fields 0 .. k-1 again, which for a line
// of hundreds of megabytes is far too slow to repeat for every cell of every repaint.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace logdata {

// Where the first `kCount` fields of one line lie, as offsets into the line.
struct FieldSpans {
  static constexpr size_t kCount = 14;
  struct Span {
    uint32_t start = 0, size = 0;  // a line is shorter than 2 GiB
  };
  std::array<Span, kCount> spans{};
  size_t count = 0;  // how many of them the line has

  // One pass over `line`, ending after its kCount-th field.
  static FieldSpans Of(std::string_view line);
  std::string_view Field(std::string_view line, size_t column) const {
    if (column >= count) return {};
    return line.substr(spans[column].start, spans[column].size);
  }
};

// The spans of the last rows asked for, one slot per row number modulo kSlots: the rows on
// screen are consecutive, so they never push each other out. A fixed few kilobytes, whatever
// the number of lines.
class RowFieldsCache {
 public:
  static constexpr size_t kSlots = 128;  // more rows than a screen shows

  // The spans of row `row`, whose bytes are `line`; found now unless they are kept.
  const FieldSpans& Get(size_t row, std::string_view line);
  void Clear();

 private:
  struct Slot {
    size_t row = SIZE_MAX;  // none
    FieldSpans fields;
  };
  std::array<Slot, kSlots> slots_{};
};

}  // namespace logdata
