// A background task runs on a thread of its own with the program's default stack.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>

#include "ui/BackgroundTask.h"

namespace ui_testing {
namespace {

TEST(BackgroundTaskTest, TaskThreadReservesOneMebibyteOfStack) {
  std::atomic<size_t> reserved{0};
  ui::StartBackgroundTask([&] {
    // The stack is one reservation: add up the regions that share its allocation base.
    MEMORY_BASIC_INFORMATION region{};
    VirtualQuery(&region, &region, sizeof region);
    const void* base = region.AllocationBase;
    size_t size = 0;
    for (auto* at = static_cast<const char*>(base);
         VirtualQuery(at, &region, sizeof region) && region.AllocationBase == base;
         at += region.RegionSize) {
      size += region.RegionSize;
    }
    reserved = size;
  });
  for (int i = 0; i < 500 && reserved == 0; ++i) Sleep(10);
  EXPECT_EQ(reserved.load(), size_t{1} << 20);
}

}  // namespace
}  // namespace ui_testing
