#include "LogScan.h"

#include <algorithm>
#include <vector>

#include "DirListing.h"

namespace logdata {
namespace {

using OnFound = std::function<void(const Text&, const Text&)>;
using OnListed = std::function<void()>;

// A directory being walked. Its identity is read only when a link has to be compared with it,
// and then once: reading an identity opens the directory, which costs as much as listing it.
struct Level {
  const Text* dir = nullptr;  // with its separator
  bool read = false;          // `known` and `id` hold what was read
  bool known = false;         // the identity could be read
  DirId id;
};

bool IdentityOf(Level& level) {
  if (!level.read) {
    level.known = DirectoryIdentity(*level.dir, level.id);
    level.read = true;
  }
  return level.known;
}

// A directory link that leads back to a directory being walked (an ancestor, or the directory
// that holds it) would make the walk endless. Only a link can lead back: an entry that is none
// is a directory of its own, below the one that lists it. `link`'s identity goes into `level`,
// for the links below it. A link whose identity cannot be read is walked as it always was.
bool LeadsBack(const Text& link, std::vector<Level>& path, Level& level) {
  level.dir = &link;
  if (!IdentityOf(level)) return false;
  return std::any_of(path.begin(), path.end(),
                     [&level](Level& above) { return IdentityOf(above) && above.id == level.id; });
}

// `path` holds the directories being walked, from the root of the walk down; `level` is this
// directory's entry for it. False when the walk must stop: the calling thread is ending.
bool Walk(const Text& directory, const Text& pattern, const OnFound& onFound,
          const OnListed& onListed, std::vector<Level>& path, Level level) {
  // The test is on the last byte, not the last character: a name whose final two-byte character
  // has 0x5C as its second byte gets no separator, as the directory search itself would see it.
  Text dir = directory;
  if (dir.back() != '\\') dir.push_back('\\');
  level.dir = &dir;
  path.push_back(level);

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
    if (entry.name.empty() || entry.name[0] != '.') {
      const Text sub = dir + entry.name;
      Level below;
      if (!(entry.isLink && LeadsBack(sub, path, below)) &&
          !Walk(sub, pattern, onFound, onListed, path, below)) {
        return false;
      }
    }
    more = subdirs.Next(entry);
    if (!PumpPendingMessages()) return false;
  }
  path.pop_back();
  return true;
}

}  // namespace

void ScanLogDirectory(const Text& directory, const Text& pattern, const OnFound& onFound,
                      const OnListed& onListed) {
  if (directory.empty()) return;  // there is no directory to walk, not the current drive's root
  std::vector<Level> path;
  Walk(directory, pattern, onFound, onListed, path, Level{});
}

}  // namespace logdata
