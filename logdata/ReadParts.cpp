#include "ReadParts.h"

#include <algorithm>

namespace logdata {

LogBuffer ReuseSpare(std::shared_ptr<const LogBuffer> spare, size_t size,
                     LogBuffer::Release release, GiveBackPagesPast giveBack) {
  size_t oldSize = 0;
  char* const bytes = TakeSpareBytes(std::move(spare), size, release, oldSize);
  if (!bytes) return {};
  LogBuffer reused(bytes, size, release);
  giveBack(bytes, size, oldSize);
  return reused;
}

ReadResult ReadParts(std::shared_ptr<const LogBuffer> buffer, size_t partSize,
                     const OnReadPart& onPart, const ReadInto& readInto,
                     GiveBackPagesPast giveBack) {
  // The buffer's memory was allocated writable; it is shared as const for its readers.
  char* const bytes = const_cast<char*>(buffer->data());
  const size_t size = buffer->size();
  size_t kept = 0, done = 0;
  NextPart next = NextPart::kKeep;
  while (done < size) {
    // Past the end of the text the rest is read over the bytes after it, which nobody is shown.
    char* const into = bytes + (next == NextPart::kKeep ? done : kept);
    const long long got = readInto(into, std::min(size - done, partSize));
    if (got < 0) return {};
    if (got == 0) break;  // shorter than its length said: keep what there is
    CountBytesRead(static_cast<size_t>(got));
    done += static_cast<size_t>(got);
    if (next == NextPart::kKeep) kept = done;
    next = onPart(buffer, kept);
    if (next == NextPart::kStop) return {};
  }
  giveBack(bytes, kept, size);
  return {std::move(buffer), kept};
}

}  // namespace logdata
