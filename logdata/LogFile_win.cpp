#include <windows.h>

#include <algorithm>
#include <climits>

#include "Cp936.h"
#include "LogText.h"

namespace logdata {
namespace {

constexpr size_t kPageSize = 4096;
size_t PagesOf(size_t bytes) { return (bytes + kPageSize - 1) / kPageSize * kPageSize; }

void ReleasePages(char* bytes) { VirtualFree(bytes, 0, MEM_RELEASE); }

// Commits [from, to) of the reserved buffer and writes one byte to each of its pages before the
// read copies into them. The system has to find and clear a page at its first touch; doing that
// here, ahead of the read, keeps that work out of the read itself, where it costs far more while
// other threads of the process allocate memory at the same time. Commit grows with the read, so
// the program never holds more memory than the bytes read so far.
bool CommitAhead(char* base, size_t from, size_t to) {
  if (!VirtualAlloc(base + from, to - from, MEM_COMMIT, PAGE_READWRITE)) return false;
  for (size_t at = from; at < to; at += kPageSize) static_cast<volatile char*>(base)[at] = 0;
  return true;
}

// The memory of `spare` for a buffer of `size` bytes, when it can be had (TakeSpareBytes): its
// pages are committed and in place already. Pages beyond the new size are given back. Null
// otherwise.
char* ReuseSpare(std::shared_ptr<const LogBuffer> spare, size_t size) {
  size_t oldSize = 0;
  char* bytes = TakeSpareBytes(std::move(spare), size, ReleasePages, oldSize);
  if (!bytes) return nullptr;
  if (PagesOf(oldSize) > PagesOf(size)) {
    VirtualFree(bytes + PagesOf(size), PagesOf(oldSize) - PagesOf(size), MEM_DECOMMIT);
  }
  return bytes;
}

// Reads the open file whole into a buffer, `partSize` bytes per ReadFile at most, telling onPart
// after each part. A null buffer on failure or when onPart says stop.
ReadResult ReadOpenFile(HANDLE file, size_t partSize, const OnReadPart& onPart,
                        std::shared_ptr<const LogBuffer> spare) {
  LARGE_INTEGER length{};
  if (!GetFileSizeEx(file, &length) || length.QuadPart <= 0 || length.QuadPart > INT_MAX) {
    return {};
  }
  const auto size = static_cast<size_t>(length.QuadPart);
  auto* bytes = ReuseSpare(std::move(spare), size);
  if (!bytes) bytes = static_cast<char*>(VirtualAlloc(nullptr, size, MEM_RESERVE, PAGE_READWRITE));
  if (!bytes) return {};
  auto buffer = std::make_shared<const LogBuffer>(bytes, size, ReleasePages);
  size_t done = 0;
  while (done < size) {
    const size_t want = std::min(size - done, partSize);
    if (!CommitAhead(bytes, done, done + want)) return {};
    DWORD read = 0;
    if (!ReadFile(file, bytes + done, static_cast<DWORD>(want), &read, nullptr)) return {};
    if (read == 0) break;  // cannot happen while writers are denied; keep what there is
    done += read;
    if (!onPart(buffer, done)) return {};
  }
  return {std::move(buffer), done};
}

}  // namespace

ReadResult ReadLogFileInParts(const Text& path, const OnReadPart& onPart, size_t partSize,
                              std::shared_ptr<const LogBuffer> spare) {
  if (path.empty()) return {};
  // Read access, other readers allowed, writers denied: a log that its writer still holds open
  // for writing fails to open here instead of being read half-written.
  const HANDLE file = CreateFileW(WideFromCp936(path).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  ReadResult read = ReadOpenFile(file, partSize, onPart, std::move(spare));
  CloseHandle(file);
  return read;
}

}  // namespace logdata
