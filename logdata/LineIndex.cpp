#include "LineIndex.h"

#include <stdexcept>

namespace logdata {

LineIndex::LineIndex(size_t textSize, unsigned blockBits)
    : blockBits_(blockBits),
      mask_((size_t{1} << blockBits) - 1),
      blockCount_(((textSize / 2 + 1) >> blockBits) + 1),
      blocks_(new std::unique_ptr<LineEnd[]>[blockCount_]) {}

void LineIndex::AddBlock() {
  // Not zeroed: only the ends written before a Publish() are ever read.
  const size_t block = written_ >> blockBits_;
  if (block >= blockCount_) throw std::length_error("more lines than the text can hold");
  blocks_[block].reset(new LineEnd[mask_ + 1]);
}

}  // namespace logdata
