// Finding a row of the table by what the user typed, as a list finds an item by its text: the
// first row, from a given one on, whose first cell begins with (or equals) the typed text.
#pragma once

#include <cstddef>
#include <string_view>

#include "LogRowStore.h"

namespace logdata {

struct RowQuery {
  std::string_view text;  // code page 936 bytes
  bool prefix = true;     // the cell begins with the text; otherwise it equals it
  bool wrap = true;       // go on from the first row after the last
};

// Whether `cell` matches `query`, ignoring the case of ASCII letters. Two-byte characters are
// compared whole, so that a second byte never counts as a letter.
bool CellMatches(std::string_view cell, const RowQuery& query);

// The first matching row from `start` on, and then from the top when the query wraps; -1 when
// no row matches. Only the first cell of each row is cut.
long FindRowByFirstCell(const LogRowStore& rows, size_t start, const RowQuery& query);

}  // namespace logdata
