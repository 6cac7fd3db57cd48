// The part-by-part loop of ReadLogFileInParts, shared by the platform backends: each supplies
// only how a part is read from its open file and how pages are given back.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>

#include "LogText.h"

namespace logdata {

// Reads up to `count` bytes of the open file into `into`: how many, 0 at its end, or -1 when the
// read fails.
using ReadInto = std::function<long long(char* into, size_t count)>;
// Gives back the whole pages of `bytes` past its first `keep` bytes, up to `size`.
using GiveBackPagesPast = void (*)(char* bytes, size_t keep, size_t size);

// The memory of `spare` for a buffer of `size` bytes, when TakeSpareBytes allows it, with the
// pages beyond the new size given back; empty otherwise.
LogBuffer ReuseSpare(std::shared_ptr<const LogBuffer> spare, size_t size,
                     LogBuffer::Release release, GiveBackPagesPast giveBack);

// Reads the open file whole into `buffer` (its length) with `readInto`, as ReadLogFileInParts
// describes, and gives back the pages past what is kept.
ReadResult ReadParts(std::shared_ptr<const LogBuffer> buffer, size_t partSize,
                     const OnReadPart& onPart, const ReadInto& readInto,
                     GiveBackPagesPast giveBack);

}  // namespace logdata
