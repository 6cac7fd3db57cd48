// The top-level windows of the process that a test waits for (boxes, choosers, menus), and input
// sent to them from a helper thread while the test's thread sits in their modal loop.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <initializer_list>
#include <thread>
#include <vector>

namespace ui_testing {

// Visible top-level windows of this process of a window class.
std::vector<HWND> WindowsOfClass(const wchar_t* className);

// Polls from a helper thread for a window that `match` picks; null after `ms` milliseconds.
HWND WaitForWindow(const wchar_t* className, const std::function<bool(HWND)>& match, int ms);

// Presses and releases each key in turn through real input.
void SendKeys(std::initializer_list<WORD> keys);

// Runs `body` on a thread of its own while the test's thread sits in a modal loop.
class Beside {
 public:
  explicit Beside(std::function<void()> body)
      : thread_([this, body] {
          body();
          done_ = true;
        }) {}
  ~Beside() { thread_.join(); }
  bool Done() const { return done_; }

 private:
  std::atomic<bool> done_{false};
  std::thread thread_;
};

}  // namespace ui_testing
