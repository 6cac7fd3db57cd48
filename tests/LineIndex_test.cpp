#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "StoreOf.h"
#include "TempTree.h"
#include "logdata/LineIndex.h"
#include "logdata/LogText.h"

namespace {

using logdata::LineEnd;
using logdata::LineIndex;
using logdata::LineSplitter;

// Lines of lengths 0, 1, 2, ... so that every end differs from its position.
std::string Lines(size_t count) {
  std::string text;
  for (size_t i = 0; i < count; ++i) text += std::string(i % 7, 'x') + "\r\n";
  return text;
}

// Around the ends of blocks of 1, 2 and 4 lines, and of the default size, the index gives the
// same lines as a plain list of ends, and nothing is readable before it is published.
TEST(LineIndex, GivesTheSameLinesAsAListAcrossBlockBoundaries) {
  for (const unsigned blockBits : {0u, 1u, 2u, LineIndex::kDefaultBlockBits}) {
    const size_t block = size_t{1} << blockBits;
    for (const size_t count : {size_t{0}, size_t{1}, block - 1, block, block + 1, 2 * block + 1}) {
      const std::string text = Lines(count);
      const std::vector<LineEnd> expected = logdata::SplitLines(text);
      LineIndex lines(text.size(), blockBits);
      LineSplitter splitter(text);
      while (splitter.Next(lines, 3) != 0) {
      }
      EXPECT_EQ(lines.Published(), 0u);
      ASSERT_EQ(lines.Publish(), expected.size()) << blockBits << " " << count;
      EXPECT_EQ(lines.Published(), expected.size());
      for (size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(lines.End(i), expected[i]) << blockBits << " " << count << " " << i;
        ASSERT_EQ(lines.Start(i), logdata::LineStart(expected, i));
      }
    }
  }
}

// A text holds at most one line per CR LF plus one: an index sized for the text takes that many,
// one end per block, without running out of blocks.
TEST(LineIndex, HoldsTheMostLinesATextCanHave) {
  for (const std::string& text : {std::string("\r\n\r\n\r\nx"), std::string("\r\n\r\n\r\n"),
                                  std::string("x"), std::string("\r\n")}) {
    LineIndex lines(text.size(), 0);
    LineSplitter(text).Next(lines, SIZE_MAX);
    EXPECT_EQ(lines.Publish(), logdata::SplitLines(text).size());
    EXPECT_EQ(lines.Line(text, lines.size() - 1), text.back() == 'x' ? "x" : "");
  }
}

// The parse's hand-over as the viewer runs it: a task reads a file in small parts into the shared
// buffer and appends lines to the shared index, telling their count through a channel that orders
// nothing by itself; the "UI thread" shows the rows and reads every cell meanwhile. Run under
// ThreadSanitizer, this shows that the buffer and the index are safe to read while they grow.
TEST(LineIndex, RowsCanBeReadWhileTheParseGoesOn) {
  std::string text;
  for (int i = 0; i < 3000; ++i) text += "2024-03-02 10:00:" + std::to_string(i) + " GET /a\r\n";
  testing_support::TempTree tree;
  const logdata::Text path = tree.Write("big.log", text);

  std::mutex sourceLock;  // stands for the one synchronous exchange that hands the source over
  std::shared_ptr<const logdata::LogBuffer> sharedText;
  std::shared_ptr<const LineIndex> sharedLines;
  std::atomic<size_t> told{0};

  std::thread task([&] {
    std::shared_ptr<LineIndex> lines;
    std::unique_ptr<LineSplitter> splitter;
    const logdata::ReadResult read = logdata::ReadLogFileInParts(
        path,
        [&](const std::shared_ptr<const logdata::LogBuffer>& buffer, size_t filled) {
          if (!lines) {
            lines = std::make_shared<LineIndex>(buffer->size(), 4);
            splitter = std::make_unique<LineSplitter>(buffer->view());
            std::lock_guard<std::mutex> hold(sourceLock);
            sharedText = buffer;
            sharedLines = lines;
          }
          splitter->SetAvailable(filled);
          while (splitter->Next(*lines, 5) != 0)
            told.store(lines->Publish(), std::memory_order_relaxed);
          std::this_thread::sleep_for(std::chrono::microseconds(200));  // the reader keeps up
          return logdata::NextPart::kKeep;
        },
        997);
    splitter->SetComplete(read.size);
    splitter->Next(*lines, SIZE_MAX);
    told.store(lines->Publish(), std::memory_order_relaxed);
  });

  logdata::LogRowStore store;
  store.Reset();
  bool haveSource = false;
  size_t checked = 0;
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (checked < 3000 && std::chrono::steady_clock::now() < giveUp) {
    if (!haveSource) {
      std::lock_guard<std::mutex> hold(sourceLock);
      if (!sharedLines) continue;
      store.SetSource({sharedText, sharedLines});
      haveSource = true;
    }
    store.ShowLines(told.load(std::memory_order_relaxed));
    for (; checked < store.RowCount(); ++checked) {
      ASSERT_EQ(store.Cell(checked, 1), "10:00:" + std::to_string(checked));
      ASSERT_EQ(store.Cell(checked, 3), "/a");
    }
  }
  task.join();
  EXPECT_EQ(checked, 3000u);
}

}  // namespace
