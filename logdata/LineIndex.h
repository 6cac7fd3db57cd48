// The ends of a text's lines, appended by one thread while other threads read them.
//
// Ends are kept in fixed-size blocks that never move once allocated: an append never copies
// what came before, and a reader never meets memory being reallocated under it. The writer makes
// lines visible with Publish(); a reader uses only lines below Published(), which it may read on
// any thread while the writer goes on appending.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace logdata {

// Line offsets are 32-bit: a readable file is shorter than 2 GiB.
using LineEnd = uint32_t;

class LineIndex {
 public:
  static constexpr unsigned kDefaultBlockBits = 16;  // 64 Ki ends, 256 KiB per block

  // An index for the lines of a text of `textSize` bytes, which has at most textSize / 2 + 1
  // of them (every line but the last ends with a CR LF), in blocks of 2^blockBits ends.
  explicit LineIndex(size_t textSize, unsigned blockBits = kDefaultBlockBits);
  LineIndex(const LineIndex&) = delete;
  LineIndex& operator=(const LineIndex&) = delete;

  // Writer: appends the end of the next line. Allocates a new block when the last one is full
  // (std::bad_alloc when there is no memory for it).
  void push_back(LineEnd end) {
    if ((written_ & mask_) == 0) AddBlock();
    blocks_[written_ >> blockBits_][written_ & mask_] = end;
    ++written_;
  }
  // Writer: how many lines have been appended, published or not.
  size_t size() const { return written_; }
  // Writer: makes every line appended so far visible to readers; returns their count.
  size_t Publish() {
    published_.store(written_, std::memory_order_release);
    return written_;
  }

  // Any thread: how many lines may be read.
  size_t Published() const { return published_.load(std::memory_order_acquire); }
  // Any thread, for a line below a count that Published() returned.
  LineEnd End(size_t line) const { return blocks_[line >> blockBits_][line & mask_]; }
  size_t Start(size_t line) const { return line == 0 ? 0 : size_t{End(line - 1)} + 2; }
  // The bytes of line `line` of `text`, the text the ends were found in.
  std::string_view Line(std::string_view text, size_t line) const {
    const size_t start = Start(line);
    return text.substr(start, End(line) - start);
  }

 private:
  void AddBlock();

  const unsigned blockBits_;
  const size_t mask_;
  const size_t blockCount_;
  std::unique_ptr<std::unique_ptr<LineEnd[]>[]> blocks_;
  size_t written_ = 0;  // the writer's own count
  std::atomic<size_t> published_{0};
};

}  // namespace logdata
