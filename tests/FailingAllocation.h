// Fails one chosen allocation, as when memory runs out. A test program that links
// FailingAllocation.cpp replaces the global operator new with one that counts for this.
#pragma once

namespace testing_support {

// While it lives, the allocation of number `n` (from 1) among those for which `counts()` holds
// (all, when it is null) fails: operator new throws std::bad_alloc, the nothrow form gives null.
class FailingAllocation {
 public:
  explicit FailingAllocation(long n, bool (*counts)() = nullptr);
  ~FailingAllocation();
  FailingAllocation(const FailingAllocation&) = delete;
  FailingAllocation& operator=(const FailingAllocation&) = delete;

  // Whether the allocation has come and failed.
  bool Failed() const;
};

}  // namespace testing_support
