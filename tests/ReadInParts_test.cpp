#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempTree.h"
#include "logdata/LogText.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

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
        return logdata::NextPart::kKeep;
      },
      1000);
  EXPECT_EQ(filled, (std::vector<size_t>{1000, 2000, 2500}));
  EXPECT_EQ(Content(read), bytes);

  size_t parts = 0;
  const auto stopped = ReadLogFileInParts(
      path,
      [&](const auto&, size_t) {
        return ++parts < 2 ? logdata::NextPart::kKeep : logdata::NextPart::kStop;
      },
      1000);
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
  const auto keepGoing = [](const auto&, size_t) { return logdata::NextPart::kKeep; };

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

// Once the text has ended, the rest of the file is still read (a read error there fails the
// load as anywhere), but over bytes nobody is shown: what was handed over stays as it was.
TEST(ReadLogFileInParts, ReadsTheRestAfterTheTextEndedWithoutKeepingIt) {
  TempTree tree;
  const std::string bytes = Pattern(10000, 'a');
  const logdata::Text path = tree.Write("a.log", bytes);
  std::vector<size_t> filled;
  const uint64_t before = logdata::BytesReadFromLogs();
  const auto read = ReadLogFileInParts(
      path,
      [&](const auto& buffer, size_t upTo) {
        EXPECT_TRUE(std::string(buffer->data(), upTo) == bytes.substr(0, upTo));
        filled.push_back(upTo);
        return filled.size() < 3 ? logdata::NextPart::kKeep : logdata::NextPart::kSkipRest;
      },
      1000);
  EXPECT_EQ(filled,
            (std::vector<size_t>{1000, 2000, 3000, 3000, 3000, 3000, 3000, 3000, 3000, 3000}));
  EXPECT_EQ(logdata::BytesReadFromLogs() - before, bytes.size());
  EXPECT_EQ(Content(read), bytes.substr(0, 3000));

  size_t parts = 0;
  const auto stopped = ReadLogFileInParts(
      path,
      [&](const auto&, size_t) {
        return ++parts < 5 ? logdata::NextPart::kSkipRest : logdata::NextPart::kStop;
      },
      1000);
  EXPECT_EQ(parts, 5u);
  EXPECT_FALSE(stopped.buffer);
}

// Whether the system holds memory for the page that `at` lies in.
bool PageHeld(const char* at) {
#ifdef _WIN32
  MEMORY_BASIC_INFORMATION info{};
  return VirtualQuery(at, &info, sizeof info) != 0 && info.State == MEM_COMMIT;
#else
  const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  unsigned char resident = 0;
  void* start = reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(at) / page * page);
  return mincore(start, page, &resident) == 0 && (resident & 1) != 0;
#endif
}

size_t PagesHeld(const char* from, const char* to) {
  size_t held = 0;
  for (const char* at = from; at < to; at += 4096) held += PageHeld(at) ? 1 : 0;
  return held;
}

// A log whose text ends at a NUL near its start shows its rows while the memory for the rest of
// the file, read into fresh memory or into an earlier buffer that held it all, goes back.
TEST(ReadLogLines, GivesBackTheMemoryPastAnEarlyEndOfTheText) {
  TempTree tree;
  constexpr size_t kPart = 64 << 10, kSize = 6 << 20;
  std::string bytes = "a b\r\nc d\r\n";
  bytes += '\0';
  bytes.resize(kSize, 'x');
  const logdata::Text path = tree.Write("ends_early.log", bytes),
                      fullPath = tree.Write("full.log", Pattern(kSize, 'a'));

  for (const bool intoSpare : {false, true}) {
    SCOPED_TRACE(intoSpare ? "into an earlier buffer" : "into fresh memory");
    std::shared_ptr<const LogBuffer> spare;
    if (intoSpare) {
      spare = logdata::ReadLogLines(fullPath).text;
      ASSERT_EQ(PagesHeld(spare->data() + 2 * kPart, spare->data() + kSize),
                (kSize - 2 * kPart) / 4096);
    }
    const logdata::LogLines read = logdata::ReadLogLines(path, kPart, std::move(spare));
    ASSERT_TRUE(read.text);
    ASSERT_EQ(read.lines->size(), 2u);
    EXPECT_EQ(read.lines->Line(read.text->view(), 1), "c d");
    EXPECT_EQ(PagesHeld(read.text->data() + kPart + 4096, read.text->data() + kSize), 0u);
  }
}

}  // namespace
