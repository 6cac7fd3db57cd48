#include "LogScan.h"

#include <algorithm>
#include <vector>

#include "DirListing.h"

namespace logdata {
namespace {

using OnFound = std::function<void(const Text&, const Text&)>;
using OnListed = std::function<void()>;

// `path` holds the identities of the directories being walked, from the root of the walk down.
// False when the walk must stop: the calling thread is ending.
bool Walk(const Text& directory, const Text& pattern, const OnFound& onFound,
          const OnListed& onListed, std::vector<DirId>& path) {
  // The test is on the last byte, not the last character: a name whose final two-byte character
  // has 0x5C as its second byte gets no separator, as the directory search itself would see it.
  Text dir = directory;
  if (dir.back() != '\\') dir.push_back('\\');

  // A directory link that leads back to a directory being walked (an ancestor, or itself) would
  // make the walk endless, so such a directory is not entered again. Every other directory is
  // walked as it always was, and so is one whose identity cannot be read.
  DirId id;
  const bool known = DirectoryIdentity(dir, id);
  if (known) {
    if (std::find(path.begin(), path.end(), id) != path.end()) return true;
    path.push_back(id);
  }

  DirEntry entry;
  {
    DirListing files(dir + pattern);
    while (files.Next(entry)) {
      if (!entry.isDirectory) onFound(dir, entry.name);
    }
  }
  if (onListed) onListed();

  DirListing subdirs(dir + "*.*");
  bool more = subdirs.Next(entry);
  while (more) {
    if (!entry.isDirectory) {
      more = subdirs.Next(entry);
      continue;
    }
    if ((entry.name.empty() || entry.name[0] != '.') &&
        !Walk(dir + entry.name, pattern, onFound, onListed, path)) {
      return false;
    }
    more = subdirs.Next(entry);
    if (!PumpPendingMessages()) return false;
  }
  if (known) path.pop_back();
  return true;
}

}  // namespace

void ScanLogDirectory(const Text& directory, const Text& pattern, const OnFound& onFound,
                      const OnListed& onListed) {
  if (directory.empty()) return;  // there is no directory to walk, not the current drive's root
  std::vector<DirId> path;
  Walk(directory, pattern, onFound, onListed, path);
}

}  // namespace logdata
