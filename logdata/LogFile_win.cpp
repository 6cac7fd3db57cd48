#include <windows.h>

#include <climits>

#include "Cp936.h"
#include "LogText.h"
#include "ReadParts.h"

namespace logdata {
namespace {

constexpr size_t kPageSize = 4096;
size_t PagesOf(size_t bytes) { return (bytes + kPageSize - 1) / kPageSize * kPageSize; }

// An open file, closed when this goes: on every way out of a read, unwinding included.
class FileHandle {
 public:
  explicit FileHandle(HANDLE handle) : handle_(handle) {}
  ~FileHandle() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;

  HANDLE get() const { return handle_; }

 private:
  const HANDLE handle_;
};

void ReleasePages(char* bytes) { VirtualFree(bytes, 0, MEM_RELEASE); }

// Gives back the whole pages of a buffer that lie past its first `keep` bytes, up to `size`.
// Pages there that were never committed are no obstacle.
void GiveBackPagesPast(char* bytes, size_t keep, size_t size) {
  if (PagesOf(size) > PagesOf(keep)) {
    VirtualFree(bytes + PagesOf(keep), PagesOf(size) - PagesOf(keep), MEM_DECOMMIT);
  }
}

// Commits `count` bytes at `at` in the reserved buffer and writes one byte to each of their pages
// before the read copies into them. The system has to find and clear a page at its first touch;
// doing that here, ahead of the read, keeps that work out of the read itself, where it costs far
// more while other threads of the process allocate memory at the same time. Commit grows with
// the read, so the program never holds more memory than the bytes read so far.
bool CommitAhead(char* at, size_t count) {
  if (!VirtualAlloc(at, count, MEM_COMMIT, PAGE_READWRITE)) return false;
  for (size_t i = 0; i < count; i += kPageSize) static_cast<volatile char*>(at)[i] = 0;
  return true;
}

// A buffer for `size` bytes: the memory of `spare` when it can be had, its pages committed and
// in place already; otherwise fresh address space, committed as the read goes. Empty when
// neither can be had.
LogBuffer BufferFor(size_t size, std::shared_ptr<const LogBuffer> spare) {
  LogBuffer reused = ReuseSpare(std::move(spare), size, ReleasePages, GiveBackPagesPast);
  if (reused.data()) return reused;
  return {static_cast<char*>(VirtualAlloc(nullptr, size, MEM_RESERVE, PAGE_READWRITE)), size,
          ReleasePages};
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
  LogBuffer owned = BufferFor(size, std::move(spare));
  if (!owned.data()) return {};
  return ReadParts(
      std::make_shared<const LogBuffer>(std::move(owned)), partSize, onPart,
      [file](char* into, size_t count) -> long long {
        DWORD read = 0;
        if (!CommitAhead(into, count)) return -1;
        if (!ReadFile(file, into, static_cast<DWORD>(count), &read, nullptr)) return -1;
        return read;
      },
      GiveBackPagesPast);
}

}  // namespace

ReadResult ReadLogFileInParts(const Text& path, const OnReadPart& onPart, size_t partSize,
                              std::shared_ptr<const LogBuffer> spare) {
  if (path.empty()) return {};
  // Read access, other readers allowed, writers denied: a log that its writer still holds open
  // for writing fails to open here instead of being read half-written.
  const FileHandle file(CreateFileW(WideFromCp936(path).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (file.get() == INVALID_HANDLE_VALUE) return {};
  return ReadOpenFile(file.get(), partSize, onPart, std::move(spare));
}

}  // namespace logdata
