// What reaches the window from other threads: messages with parameters of anyone's choosing, the
// calls that tasks queue for the UI thread, and failures inside them.
#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <thread>
#include <vector>

#include "AccessViolations.h"
#include "WindowFixture.h"
#include "ui/BackgroundTask.h"
#include "ui/Controls.h"
#include "ui/Layout.h"
#include "ui/Startup.h"

namespace ui_testing {
namespace {

// Runs `work` on a thread of its own while this (the UI) thread keeps taking its messages.
void RunBesideUiThread(const std::function<void()>& work, int ms = 10000) {
  std::atomic<bool> done{false};
  std::thread other([&] {
    work();
    done = true;
  });
  PumpUntil([&] { return done.load(); }, ms);
  other.join();
}

// Another program can send or post the window any message with any parameters; the system
// carries them as they are for application messages and for notifications. The sweep covers the
// program's own message numbers and those whose parameters a handler could take for a pointer or
// a routine (a notification's data, a timer's routine), sent or posted to the window or its thread.
TEST_F(MainWindowTest, MessagesWithForeignParametersDoNoHarm) {
  std::vector<UINT> messages = {WM_NOTIFY, WM_TIMER, WM_SETFONT, WM_CTLCOLOREDIT,
                                WM_CTLCOLORLISTBOX};
  for (UINT m = WM_APP; m < WM_APP + 16; ++m) messages.push_back(m);
  for (UINT m = WM_USER; m < WM_USER + 16; ++m) messages.push_back(m);
  const uintptr_t values[] = {1, 0xDEADBEEF, uintptr_t{0x00007FFF12345678}, ~uintptr_t{0} - 7};
  const HWND window = c_.window;
  const DWORD uiThread = GetCurrentThreadId();
  AccessViolations violations;
  RunBesideUiThread([&] {
    for (UINT message : messages) {
      for (uintptr_t value : values) {
        DWORD_PTR result = 0;
        SendMessageTimeoutW(window, message, value, static_cast<LPARAM>(value), SMTO_NORMAL, 2000,
                            &result);
        PostMessageW(window, message, value, static_cast<LPARAM>(value));
        PostThreadMessageW(uiThread, message, value, static_cast<LPARAM>(value));
      }
    }
  });
  PumpFor(300);  // the posted ones too
  ASSERT_TRUE(IsWindow(window));
  EXPECT_EQ(violations.count(), 0);
  SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)),
               FALSE);

  // The window still does its work for tasks.
  std::atomic<bool> set{false};
  ui::StartBackgroundTask([&, c = c_] {
    ui::SetDirText(c, "c:\\logs\\");
    set = ui::GetDirText(c) == "c:\\logs\\";
  });
  EXPECT_TRUE(PumpUntil([&] { return set.load(); }));
}

TEST_F(MainWindowTest, FailuresInTasksAndInTheirCallsEndOnlyThatWork) {
  // A call that throws on the UI thread did not happen; the task learns so.
  std::atomic<int> answer{-1};
  RunBesideUiThread([&, window = c_.window] {
    answer = ui::RunOnUiThread(window, [] { throw std::bad_alloc(); }) ? 1 : 0;
  });
  EXPECT_EQ(answer.load(), 0);
  ASSERT_TRUE(IsWindow(c_.window));

  // A task that throws ends alone; the next one runs.
  ui::StartBackgroundTask([] { throw std::runtime_error("no memory"); });
  std::atomic<bool> ran{false};
  ui::StartBackgroundTask([&, c = c_] { ran = ui::RunOnUiThread(c.window, [] {}); });
  EXPECT_TRUE(PumpUntil([&] { return ran.load(); }));
}

TEST_F(MainWindowTest, CallsToAWindowThatIsGoneAreNotRunAndDoNotWait) {
  const HWND window = c_.window;
  DestroyWindow(window);
  PumpFor(50);
  std::atomic<int> answer{-1};
  RunBesideUiThread([&] { answer = ui::RunOnUiThread(window, [] {}) ? 1 : 0; }, 3000);
  EXPECT_EQ(answer.load(), 0);
}

// A task waiting for its call still answers what is sent to its own windows meanwhile, as it did
// while it waited in SendMessage: a call that sends to a window of that task must not hang.
TEST_F(MainWindowTest, ACallMaySendToAWindowOfTheTaskThatWaitsForIt) {
  std::atomic<LRESULT> length{-1};
  RunBesideUiThread([&, window = c_.window] {
    const HWND own = CreateWindowExW(0, L"STATIC", L"abc", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                     nullptr, nullptr);
    ui::RunOnUiThread(window, [&] {
      DWORD_PTR result = 0;
      if (SendMessageTimeoutW(own, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, 3000, &result)) {
        length = static_cast<LRESULT>(result);
      }
    });
    DestroyWindow(own);
  });
  EXPECT_EQ(length.load(), 3);
}

// Takes the UI thread's messages one at a time until `done` holds: while tasks keep queuing
// calls, the queue never runs empty.
bool PumpEachUntil(const std::function<bool()>& done, int ms = 5000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    MSG msg;
    if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message != WM_QUIT) ui::ProcessMessage(msg);
    } else {
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
  }
  return true;
}

// Tasks that keep the UI thread busy with calls do not hold up the user: a key waits behind one
// call at most, not behind every call that tasks queue meanwhile.
TEST_F(MainWindowTest, AKeyIsTakenBeforeFurtherQueuedCalls) {
  SetFocus(Control(ui::kBrowseDirButtonId));
  PumpFor(50);
  std::atomic<bool> stop{false};
  std::atomic<int> calls{0}, ended{0};
  std::vector<std::thread> tasks;
  for (int i = 0; i < 4; ++i) {
    tasks.emplace_back([&, window = c_.window] {
      while (!stop && ui::RunOnUiThread(window, [&] {
        Sleep(3);
        ++calls;
      })) {
      }
      ++ended;
    });
  }
  PumpEachUntil([&] { return calls > 20; });
  const HWND before = GetFocus();
  const int callsAtKey = calls;
  SendKeyPress(VK_TAB);
  const bool moved = PumpEachUntil([&] { return GetFocus() != before; });
  const int callsBeforeKey = calls - callsAtKey;
  stop = true;
  PumpEachUntil([&] { return ended == 4; });
  for (std::thread& t : tasks) t.join();
  EXPECT_TRUE(moved);
  std::printf("calls run between the key and its handling: %d\n", callsBeforeKey);
  EXPECT_LE(callsBeforeKey, 8);
}

}  // namespace
}  // namespace ui_testing
