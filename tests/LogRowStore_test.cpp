#include <gtest/gtest.h>

#include <string>

#include "StoreOf.h"
#include "logdata/LogRowStore.h"

namespace {

using logdata::LogRowStore;

TEST(LogRowStore, GenerationsGrowAcrossStoresAndSurviveClear) {
  LogRowStore first;
  const uint64_t a = first.Reset();
  LogRowStore second =
      StoreOf("a b\r\nc\r\n");  // a store made later goes on from the newest number
  const uint64_t b = second.generation();
  EXPECT_GT(b, a);
  EXPECT_GT(first.Reset(), b);

  ASSERT_EQ(second.RowCount(), 2u);
  const logdata::LogRowSource taken = second.Clear();  // handed back, to be let go of elsewhere
  EXPECT_TRUE(taken.text && taken.lines);
  EXPECT_EQ(second.RowCount(), 0u);
  EXPECT_EQ(second.generation(), b);
  EXPECT_EQ(second.Cell(0, 0), "");
  second.ShowLines(2);  // lines of a parse that was cleared stay gone
  EXPECT_EQ(second.RowCount(), 0u);
}

TEST(LogRowStore, CellsOutsideTheTableAreEmpty) {
  const LogRowStore store = StoreOf("0 1 2 3 4 5 6 7 8 9 10 11 12 13 14\r\nx\r\n");
  EXPECT_EQ(store.Cell(0, 0), "0");
  EXPECT_EQ(store.Cell(0, 13), "13");
  EXPECT_EQ(store.Cell(0, 14), "");  // the table has 14 columns
  EXPECT_EQ(store.Cell(1, 0), "x");
  EXPECT_EQ(store.Cell(1, 1), "");
  EXPECT_EQ(store.Cell(2, 0), "");
}

// Rows appear as the parse publishes them, never beyond what it has published, whatever count
// reaches the store.
TEST(LogRowStore, ShowsOnlyPublishedLines) {
  const std::string bytes = "a\r\nb\r\nc\r\n";
  auto lines = std::make_shared<logdata::LineIndex>(bytes.size());
  LogRowStore store;
  store.Reset();
  store.SetSource({BufferOf(bytes), lines});
  logdata::LineSplitter splitter(bytes);
  splitter.Next(*lines, 2);
  store.ShowLines(2);
  EXPECT_EQ(store.RowCount(), 0u);  // found, not yet published
  lines->Publish();
  store.ShowLines(3);
  EXPECT_EQ(store.RowCount(), 2u);
  EXPECT_EQ(store.Cell(1, 0), "b");
  EXPECT_EQ(store.Cell(2, 0), "");
  splitter.Next(*lines, SIZE_MAX);
  lines->Publish();
  store.ShowLines(3);
  EXPECT_EQ(store.Cell(2, 0), "c");
}

}  // namespace
