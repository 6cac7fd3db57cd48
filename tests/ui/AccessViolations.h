// Counts the access violations that the process raises while it lives, also those that the system
// would swallow inside a window procedure, where they end nothing but leave the work half-done.
#pragma once

#include <windows.h>

#include <atomic>

namespace ui_testing {

class AccessViolations {
 public:
  AccessViolations() : handler_(AddVectoredExceptionHandler(1, &Count)) { count_ = 0; }
  ~AccessViolations() { RemoveVectoredExceptionHandler(handler_); }
  int count() const { return count_; }

 private:
  static LONG CALLBACK Count(EXCEPTION_POINTERS* info) {
    if (info->ExceptionRecord->ExceptionCode == EXCEPTION_ACCESS_VIOLATION) ++count_;
    return EXCEPTION_CONTINUE_SEARCH;
  }
  static inline std::atomic<int> count_{0};
  void* handler_;
};

}  // namespace ui_testing
