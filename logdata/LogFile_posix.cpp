#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <new>

#include "LogText.h"
#include "PosixPath.h"
#include "ReadParts.h"

namespace logdata {
namespace {

// POSIX has no share modes. Deny-write is approximated with an open-file-description read lock
// over the whole file: it fails while another process holds a write lock (as a cooperating writer
// does) and keeps such writers out while the file is read. The lock goes with the descriptor.
bool LockAgainstWriters(int fd) {
  struct flock lock {};
  lock.l_type = F_RDLCK;
  lock.l_whence = SEEK_SET;
  return fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

// The read fills a buffer of fresh pages. For a big file, faulting those in one 4 KiB page at a
// time (and clearing each) costs more than the copy itself; asking for huge pages over the
// 2 MiB-aligned part of the buffer cuts that to one fault per 2 MiB. Advice only: it changes
// neither the buffer nor what is read into it.
void AdviseHugePages(char* bytes, size_t size) {
#ifdef MADV_HUGEPAGE
  constexpr uintptr_t kHugePage = uintptr_t{2} << 20;
  if (size < 4 * kHugePage) return;
  const uintptr_t begin = (reinterpret_cast<uintptr_t>(bytes) + kHugePage - 1) & ~(kHugePage - 1);
  const uintptr_t end = (reinterpret_cast<uintptr_t>(bytes) + size) & ~(kHugePage - 1);
  madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
  (void)bytes;
  (void)size;
#endif
}

void ReleaseBytes(char* bytes) { delete[] bytes; }

// Gives back the whole pages of a buffer that lie past its first `keep` bytes, up to `size`
// (they read as zeros if touched again).
void GiveBackPagesPast(char* bytes, size_t keep, size_t size) {
  const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const uintptr_t from = (reinterpret_cast<uintptr_t>(bytes) + keep + page - 1) / page * page;
  const uintptr_t to = (reinterpret_cast<uintptr_t>(bytes) + size) / page * page;
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
}

// A buffer for `size` bytes: the memory of `spare` when it can be had, its pages in place
// already; otherwise fresh memory. Empty when neither can be had.
LogBuffer BufferFor(size_t size, std::shared_ptr<const LogBuffer> spare) {
  LogBuffer reused = ReuseSpare(std::move(spare), size, ReleaseBytes, GiveBackPagesPast);
  if (reused.data()) return reused;
  LogBuffer fresh(new (std::nothrow) char[size], size, ReleaseBytes);
  if (fresh.data()) AdviseHugePages(fresh.writable(), size);
  return fresh;
}

// An open file descriptor, closed when this goes: on every way out of a read, unwinding included.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int get() const { return fd_; }

 private:
  const int fd_;
};

// Reads the open file whole into a buffer, `partSize` bytes per read() at most, telling onPart
// after each part. A null buffer on failure or when onPart says stop.
ReadResult ReadOpenFile(int fd, size_t partSize, const OnReadPart& onPart,
                        std::shared_ptr<const LogBuffer> spare) {
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return {};
  if (info.st_size <= 0 || info.st_size > INT_MAX) return {};
  if (!LockAgainstWriters(fd)) return {};
  const auto size = static_cast<size_t>(info.st_size);
  LogBuffer owned = BufferFor(size, std::move(spare));
  if (!owned.data()) return {};
  return ReadParts(
      std::make_shared<const LogBuffer>(std::move(owned)), partSize, onPart,
      [fd](char* into, size_t count) -> long long {
        ssize_t got;
        do {
          got = read(fd, into, count);
        } while (got < 0 && errno == EINTR);
        return got;
      },
      GiveBackPagesPast);
}

}  // namespace

ReadResult ReadLogFileInParts(const Text& path, const OnReadPart& onPart, size_t partSize,
                              std::shared_ptr<const LogBuffer> spare) {
  if (path.empty()) return {};
  // Non-blocking so that a FIFO cannot stall the open; it is then refused as not a regular file.
  const FileDescriptor fd(
      open(PosixPath(path).c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (fd.get() < 0) return {};
  return ReadOpenFile(fd.get(), partSize, onPart, std::move(spare));
}

}  // namespace logdata
