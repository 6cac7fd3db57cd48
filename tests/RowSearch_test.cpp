#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "StoreOf.h"
#include "logdata/RowSearch.h"

namespace {

using logdata::RowQuery;

TEST(RowSearch, CellMatchesLikeAListMatchesItsItems) {
  struct Case {
    const char* cell;
    const char* text;
    bool prefix;
    bool matches;
  };
  const Case cases[] = {
      {"2024-03-02", "2024-03", true, true},
      {"2024-03-02", "2024-03-02", false, true},
      {"2024-03-02", "2024-03", false, false},     // exact form: the whole cell
      {"2024-03-02", "2024-03-021", true, false},  // longer than the cell
      {"#Fields:", "#fie", true, true},            // ASCII letters in any case
      {"GET", "gEt", false, true},
      {"\xC8\xD5\xC6\xDA", "\xC8\xD5", true, true},  // 日期: a whole two-byte character
      {"\xC8\xD5\xC6\xDA", "\xC8", true, false},     // the text ends inside a character
      {"\xB0\x41", "\xB0\x61", true, false},         // a second byte is not a letter to fold
      {"abc", "", true, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(logdata::CellMatches(c.cell, RowQuery{c.text, c.prefix, true}), c.matches)
        << c.cell << " / " << c.text << " prefix " << c.prefix;
  }
}


// The first cell only, searched from the start row on and, wrapping, from the top.
TEST(RowSearch, FindsTheFirstMatchingRowFromTheStartRow) {
  const logdata::LogRowStore rows = StoreOf(
      "#Fields: date time\r\n"              // 0
      "2024-03-01 00:00:01\r\n"             // 1
      "2024-03-02 00:00:02\r\n"             // 2
      "2024-03-02 2024-03-09\r\n"           // 3
      "2024-03-03 00:00:03\r\n"             // 4
      "\r\n");                              // 5: no cells
  struct Case {
    size_t start;
    const char* text;
    bool wrap;
    long row;
  };
  const Case cases[] = {
      {0, "2024-03-02", true, 2}, {3, "2024-03-02", true, 3}, {4, "2024-03-02", true, 2},
      {4, "2024-03-02", false, -1}, {0, "#f", true, 0},       {1, "#f", true, 0},
      {0, "2024-03-09", true, -1},  {0, "00:00", true, -1},   {99, "2024", true, 1},
      {99, "2024", false, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(logdata::FindRowByFirstCell(rows, c.start, RowQuery{c.text, true, c.wrap}), c.row)
        << "from " << c.start << " for " << c.text;
  }
  EXPECT_EQ(logdata::FindRowByFirstCell(rows, 0, RowQuery{"2024-03", false, true}), -1);
  EXPECT_EQ(logdata::FindRowByFirstCell(logdata::LogRowStore(), 0, RowQuery{"x", true, true}), -1);
}

}  // namespace
