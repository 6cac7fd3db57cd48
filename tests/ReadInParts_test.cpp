#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempTree.h"
#include "logdata/LogText.h"

namespace {

using logdata::LogBuffer;
using logdata::ReadLogFileInParts;
using testing_support::TempTree;

std::string Pattern(size_t size, char first) {
  std::string bytes(size, ' ');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(first + i % 23);
  return bytes;
}

std::string Content(const logdata::ReadResult& read) {
  return read.buffer ? std::string(read.buffer->data(), read.size) : std::string();
}

TEST(ReadLogFileInParts, HandsOverEachPartAndStopsWhenAsked) {
  TempTree tree;
  const std::string bytes = Pattern(2500, 'a');
  const logdata::Text path = tree.Write("a.log", bytes);
  std::vector<size_t> filled;
  const auto read = ReadLogFileInParts(
      path,
      [&](const auto& buffer, size_t upTo) {
        EXPECT_EQ(std::string(buffer->data(), upTo), bytes.substr(0, upTo));
        filled.push_back(upTo);
        return true;
      },
      1000);
  EXPECT_EQ(filled, (std::vector<size_t>{1000, 2000, 2500}));
  EXPECT_EQ(Content(read), bytes);

  size_t parts = 0;
  const auto stopped = ReadLogFileInParts(
      path, [&](const auto&, size_t) { return ++parts < 2; }, 1000);
  EXPECT_EQ(parts, 2u);
  EXPECT_FALSE(stopped.buffer);
}

// The memory of an earlier read is read into again only once nothing else holds it; a buffer
// that is still shown keeps its bytes.
TEST(ReadLogFileInParts, ReusesASpareBufferOnlyWhenNothingElseHoldsIt) {
  TempTree tree;
  const std::string big = Pattern(3 << 20, 'a'), small = Pattern(5000, 'A');
  const logdata::Text bigPath = tree.Write("big.log", big),
                      smallPath = tree.Write("small.log", small);
  const auto keepGoing = [](const auto&, size_t) { return true; };

  logdata::ReadResult first = ReadLogFileInParts(bigPath, keepGoing);
  ASSERT_EQ(Content(first), big);
  const char* const memory = first.buffer->data();
  std::shared_ptr<const LogBuffer> shown = first.buffer;

  const auto second =
      ReadLogFileInParts(smallPath, keepGoing, logdata::kReadPartSize, first.buffer);
  EXPECT_EQ(Content(second), small);
  EXPECT_NE(second.buffer->data(), memory);
  EXPECT_EQ(std::string(shown->data(), big.size()), big);

  first.buffer.reset();
  logdata::ReadResult third =
      ReadLogFileInParts(smallPath, keepGoing, logdata::kReadPartSize, std::move(shown));
  EXPECT_EQ(Content(third), small);
  EXPECT_EQ(third.buffer->data(), memory);
  // A spare that is too small is let go of; the read gets memory of its own.
  const auto fourth =
      ReadLogFileInParts(bigPath, keepGoing, logdata::kReadPartSize, std::move(third.buffer));
  EXPECT_EQ(Content(fourth), big);
}

}  // namespace
