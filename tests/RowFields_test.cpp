// A row's fields, found once and kept for the rows on screen, read the same as cutting the line
// anew for each cell, and go with the parse they came from.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StoreOf.h"
#include "logdata/LogRowStore.h"

namespace {

using logdata::FieldAt;
using logdata::LogRowStore;

TEST(RowFields, CellsAreTheFieldsOfTheLineInAnyOrderAsked) {
  const std::vector<std::string> lines = {
      "a b c",
      "",           // no fields
      " a",         // an empty first field
      "a  b ",      // an empty field between; the trailing space adds none
      "a\x81 b c",  // the space after 0x81 is its second half
      "0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15",  // more fields than columns
      std::string(70000, 'x') + " y",           // a field longer than 64 KiB
      "\xB0\xA1 \xB0\xA1\xB0",  // a first byte that ends the text (no CR LF after it)
  };
  std::string text;
  for (const std::string& line : lines) text += line + (&line == &lines.back() ? "" : "\r\n");
  const LogRowStore store = StoreOf(text);
  ASSERT_EQ(store.RowCount(), lines.size());
  for (size_t row = 0; row < lines.size(); ++row) {
    // Last column first, then every column twice: the kept fields serve the later asks.
    EXPECT_EQ(store.Cell(row, 13), FieldAt(lines[row], 13)) << "row " << row;
    for (int pass = 0; pass < 2; ++pass) {
      for (size_t column = 0; column <= LogRowStore::kColumnCount; ++column) {
        const std::string_view expected =
            column < LogRowStore::kColumnCount ? FieldAt(lines[row], column) : "";
        EXPECT_EQ(store.Cell(row, column), expected) << "row " << row << ", column " << column;
      }
    }
    EXPECT_EQ(store.FirstCell(row), FieldAt(lines[row], 0)) << "row " << row;
  }
}

// Rows that share a slot of the kept fields, asked in turn, each get their own.
TEST(RowFields, RowsFarApartKeepTheirOwnFields) {
  std::string text;
  for (int i = 0; i < 600; ++i) text += "r" + std::to_string(i) + " c" + std::to_string(i) + "\r\n";
  const LogRowStore store = StoreOf(text);
  for (size_t round = 0; round < 2; ++round) {
    for (size_t row = 0; row < 600; row += 64) {
      EXPECT_EQ(store.Cell(row, 1), "c" + std::to_string(row));
      EXPECT_EQ(store.Cell(599 - row, 0), "r" + std::to_string(599 - row));
    }
  }
}

// A new parse, or a table emptied, must not show the fields kept from the old text.
TEST(RowFields, KeptFieldsGoWithTheParse) {
  LogRowStore store = StoreOf("first second\r\n");
  ASSERT_EQ(store.Cell(0, 1), "second");

  const std::string next = "x y\r\n";  // shorter: offsets of the old fields would overrun it
  store.Reset();
  auto lines = IndexOf(next);
  store.SetSource({BufferOf(next), lines});
  store.ShowLines(lines->size());
  EXPECT_EQ(store.Cell(0, 0), "x");
  EXPECT_EQ(store.Cell(0, 1), "y");

  (void)store.Clear();
  const std::string again = "p q r\r\n";
  lines = IndexOf(again);
  store.SetSource({BufferOf(again), lines});
  store.ShowLines(lines->size());
  EXPECT_EQ(store.Cell(0, 2), "r");
  EXPECT_EQ(store.Cell(0, 1), "q");
}

}  // namespace
