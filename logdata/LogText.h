// The pieces behind LoadLogTable, exposed so that a viewer can show a big file without copying
// every field: the file's bytes in one buffer, the end of each line as an offset into it, and
// fields cut from a line on demand. All of them follow one rule for characters: a byte of 0x80 or
// above and the byte after it form one character, and separators count only at character starts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "LineIndex.h"
#include "LogTable.h"

namespace logdata {

// The whole content of one file, read into one buffer of its length.
// Its bytes go back with the release function it was made with; once made, it keeps its size.
class LogBuffer {
 public:
  using Release = void (*)(char*);
  LogBuffer() = default;
  LogBuffer(char* bytes, size_t size, Release release) : bytes_(bytes, release), size_(size) {}
  LogBuffer(std::unique_ptr<char[]> bytes, size_t size)
      : LogBuffer(bytes.release(), size, [](char* b) { delete[] b; }) {}

  const char* data() const { return bytes_.get(); }
  size_t size() const { return size_; }
  std::string_view view() const { return {bytes_.get(), size_}; }
  char* writable() { return bytes_.get(); }

 private:
  friend char* TakeSpareBytes(std::shared_ptr<const LogBuffer>, size_t, Release, size_t&);

  std::unique_ptr<char, Release> bytes_{nullptr, [](char*) {}};
  size_t size_ = 0;
};

// The bytes of `spare` for reading a file of `size` bytes into, when nothing else holds it, it
// was made with `release` and it holds at least `size` bytes; the caller owns them from then on
// and learns in `oldSize` how many there were. Null otherwise. `spare` is let go of either way.
char* TakeSpareBytes(std::shared_ptr<const LogBuffer> spare, size_t size,
                     LogBuffer::Release release, size_t& oldSize);

// What the reader of a file's parts asks for after each one.
enum class NextPart {
  kKeep,      // the next part, into the buffer after the bytes so far
  kSkipRest,  // the text has ended: read the rest of the file, keeping none of it
  kStop,      // no more: the read fails
};

// Reads the file at `path` (code page 936) whole, denying writers while it is open, into one
// buffer of the file's length, in parts of `partSize` bytes, so that a viewer can show lines
// while the rest is read: after each part, onPart(buffer, filled) learns how many leading bytes
// hold content, and says what comes next. The buffer is shared so that bytes already shown stay
// valid whatever happens next: the `filled` bytes handed over are never changed. Once onPart has
// said kSkipRest, `filled` stays as it was, the rest of the file is still read (a read error
// there fails the read as anywhere else), and the whole pages past `filled` are given back to the
// system before returning. The result is the buffer and how many bytes hold content, or a null
// buffer for an empty path, a missing or unreadable file, a sharing conflict, a length outside
// 1 .. 2^31-1, or a stopped read. The file is released before returning, on every path, also
// when onPart throws.
// `spare` is the buffer of an earlier read: when nothing else holds it any more and it is big
// enough, its memory is read into again instead of fresh memory, which costs the system much
// less to provide; otherwise it is let go of here, on the reading thread.
inline constexpr size_t kReadPartSize = size_t{1} << 20;
using OnReadPart =
    std::function<NextPart(const std::shared_ptr<const LogBuffer>& buffer, size_t filled)>;
struct ReadResult {
  std::shared_ptr<const LogBuffer> buffer;
  size_t size = 0;
};
ReadResult ReadLogFileInParts(const Text& path, const OnReadPart& onPart,
                              size_t partSize = kReadPartSize,
                              std::shared_ptr<const LogBuffer> spare = nullptr);

// Bytes taken from log files by every read of this process so far, kept or skipped: lets a test
// see how much a parse read before it stopped.
uint64_t BytesReadFromLogs();
// Adds to that count; each backend's read calls it after each part.
void CountBytesRead(size_t bytes);

// Finds the lines of a text, resumable so that a caller can hand lines over in batches.
// The text ends at the first NUL or 0x1A at a character start, or before a byte of 0x80 or above
// that is followed by a NUL. Lines end at CR LF; bytes after the last CR LF form one more line
// only if there is at least one of them. Line i spans [LineStart(i), ends[i]).
class LineSplitter {
 public:
  explicit LineSplitter(std::string_view bytes) : bytes_(bytes), available_(bytes.size()) {}

  // For a buffer that is still being filled: only its first `available` bytes hold content yet.
  // Lines are found up to there; the rest waits for a later call with more.
  void SetAvailable(size_t available) { available_ = available < bytes_.size() ? available : bytes_.size(); }
  // The buffer's content is complete at `size` bytes (no more than it was given).
  void SetComplete(size_t size) {
    bytes_ = bytes_.substr(0, size);
    available_ = bytes_.size();
  }

  // Appends the end offsets of up to `maxLines` further lines to `ends` (a std::vector<LineEnd>
  // or a LineIndex); returns how many. Returns 0 once every line has been found, or when the
  // next one needs bytes not yet available.
  template <class Ends>
  size_t Next(Ends& ends, size_t maxLines);

  bool Done() const { return done_; }

 private:
  std::string_view bytes_;
  size_t available_;
  size_t pos_ = 0;        // next character start to look at
  size_t lineStart_ = 0;  // where the current line began
  bool done_ = false;
};

// Where line `index` begins, given the ends of the lines before it: a line begins after the CR LF
// that ended the previous one.
inline size_t LineStart(const std::vector<LineEnd>& ends, size_t index) {
  return index == 0 ? 0 : size_t{ends[index - 1]} + 2;
}

// Every line end of `bytes` at once.
std::vector<LineEnd> SplitLines(std::string_view bytes);

// A file read whole with its lines found: the text (its first `size` bytes hold content) and the
// end of every line. A null text when the file could not be read.
struct LogLines {
  std::shared_ptr<const LogBuffer> text;
  size_t size = 0;
  std::unique_ptr<LineIndex> lines;
};

// Reads the file at `path` as ReadLogFileInParts does and finds the lines of each part as soon as
// it has been read, while its bytes are still in the cache. No memory for the line index gives
// a null text, as an unreadable file does.
LogLines ReadLogLines(const Text& path, size_t partSize = kReadPartSize,
                      std::shared_ptr<const LogBuffer> spare = nullptr);

// Calls onField(std::string_view) for each field of `line` (single-space separator), in order;
// an empty line has no fields, a trailing space adds none, two spaces in a row give an empty one.
// Stops early when onField returns false.
template <class OnField>
void ForEachField(std::string_view line, OnField onField) {
  const auto* b = reinterpret_cast<const unsigned char*>(line.data());
  const size_t n = line.size();
  size_t start = 0;  // where the current field began
  size_t next = 0;   // the next character start; a byte before it is the second of a pair
  size_t i = 0;
#if defined(__SSE2__)
  // 16 bytes at a time, flagging spaces and bytes of 0x80 or above (the first of a pair, or the
  // second of one that began earlier); the flags are taken in order.
  const __m128i space = _mm_set1_epi8(' ');
  for (; i + 16 <= n; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
    for (unsigned flags = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, space)) |
                                                _mm_movemask_epi8(v));
         flags != 0; flags &= flags - 1) {
      const size_t at = i + static_cast<size_t>(__builtin_ctz(flags));
      if (at < next) continue;
      if (b[at] != ' ') {
        next = at + 2;
        continue;
      }
      if (!onField(line.substr(start, at - start))) return;
      start = next = at + 1;
    }
  }
#endif
  for (i = i > next ? i : next; i < n;) {
    if (b[i] >= 0x80) {
      i += 2;  // the pair: its second byte is never a separator
    } else if (b[i] == ' ') {
      if (!onField(line.substr(start, i - start))) return;
      start = ++i;
    } else {
      ++i;
    }
  }
  if (start < n) onField(line.substr(start));
}

// Field `column` (counted from 0) of `line`, or empty when the line has fewer fields.
std::string_view FieldAt(std::string_view line, size_t column);

}  // namespace logdata
