#include "FailingAllocation.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long> g_failAt{0};  // 0: nothing fails
std::atomic<long> g_allocations{0};
std::atomic<bool> g_failed{false};
std::atomic<bool (*)()> g_counts{nullptr};

void* Allocate(std::size_t size) {
  if (g_failAt.load() != 0) {
    bool (*counts)() = g_counts.load();
    if ((!counts || counts()) && ++g_allocations == g_failAt.load()) {
      g_failed = true;
      return nullptr;
    }
  }
  return std::malloc(size == 0 ? 1 : size);
}

void* AllocateOrThrow(std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return AllocateOrThrow(size); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace testing_support {

FailingAllocation::FailingAllocation(long n, bool (*counts)()) {
  g_failAt = 0;
  g_allocations = 0;
  g_failed = false;
  g_counts = counts;
  g_failAt = n;
}

FailingAllocation::~FailingAllocation() { g_failAt = 0; }

bool FailingAllocation::Failed() const { return g_failed; }

}  // namespace testing_support
