#include "RowSearch.h"

namespace logdata {
namespace {

unsigned char Folded(unsigned char byte) { return byte >= 'A' && byte <= 'Z' ? byte + ('a' - 'A') : byte; }

}  // namespace

bool CellMatches(std::string_view cell, const RowQuery& query) {
  const std::string_view text = query.text;
  if (text.size() > cell.size() || (!query.prefix && text.size() != cell.size())) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto a = static_cast<unsigned char>(cell[i]), b = static_cast<unsigned char>(text[i]);
    if (a >= 0x80) {
      // A character of two bytes: both must be the same, and the text must not end inside it.
      if (a != b || i + 1 >= text.size() || cell[i + 1] != text[i + 1]) return false;
      ++i;
    } else if (Folded(a) != Folded(b)) {
      return false;
    }
  }
  return true;
}

long FindRowByFirstCell(const LogRowStore& rows, size_t start, const RowQuery& query) {
  const size_t count = rows.RowCount();
  if (count == 0) return -1;
  if (start >= count) {
    if (!query.wrap) return -1;
    start = 0;
  }
  const size_t end = query.wrap ? start + count : count;
  for (size_t i = start; i < end; ++i) {
    const size_t row = i < count ? i : i - count;
    if (CellMatches(rows.FirstCell(row), query)) return static_cast<long>(row);
  }
  return -1;
}

}  // namespace logdata
