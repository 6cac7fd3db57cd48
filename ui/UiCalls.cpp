#include "UiCalls.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "Controls.h"

namespace ui {
namespace {

using Clock = std::chrono::steady_clock;

// One wake-up runs calls for about this long before the thread takes its other messages again.
constexpr auto kWakeBudget = std::chrono::milliseconds(8);

enum class CallState { kWaiting, kRunning, kRan, kNotRun };

// A call waiting in the queue; it lives on the stack of the task that waits for it, and its
// event is set once it has run or will not run.
struct Call {
  HWND window;
  const std::function<void()>* action;
  HANDLE settled;
  CallState state = CallState::kWaiting;
};

struct OpenWindow {
  HWND window;
  bool wakeDue;  // a wake-up message or timer is on its way: later calls need not post another
};

std::atomic<WakeUpPoster> g_poster{PostMessageW};

bool PostWakeUp(HWND window) {
  return g_poster.load()(window, kRunOnUiThreadMessage, 0, 0) != FALSE;
}

std::mutex g_mutex;
std::deque<Call*> g_waiting;     // in the order they came
std::vector<OpenWindow> g_open;  // the windows that take calls

OpenWindow* FindOpen(HWND window) {
  for (OpenWindow& open : g_open) {
    if (open.window == window) return &open;
  }
  return nullptr;
}

// Settles every waiting call of `window` as not run. Caller holds the lock.
void DropWaitingCalls(HWND window) {
  for (auto it = g_waiting.begin(); it != g_waiting.end();) {
    if ((*it)->window == window) {
      (*it)->state = CallState::kNotRun;
      SetEvent((*it)->settled);
      it = g_waiting.erase(it);
    } else {
      ++it;
    }
  }
}

Call* TakeWaitingCall(HWND window) {
  std::lock_guard<std::mutex> lock(g_mutex);
  const auto it = std::find_if(g_waiting.begin(), g_waiting.end(),
                               [window](const Call* call) { return call->window == window; });
  if (it == g_waiting.end()) return nullptr;
  Call* call = *it;
  g_waiting.erase(it);
  call->state = CallState::kRunning;
  return call;
}

void Settle(Call& call, bool ran) {
  std::lock_guard<std::mutex> lock(g_mutex);
  call.state = ran ? CallState::kRan : CallState::kNotRun;
  SetEvent(call.settled);
}

bool IsSettled(const Call& call) {
  std::lock_guard<std::mutex> lock(g_mutex);
  return call.state == CallState::kRan || call.state == CallState::kNotRun;
}

// Waits until `call` is settled. Messages sent to the windows of the waiting thread are handled
// meanwhile, as they would be while it waited in SendMessage: a thread that is waited for here
// never holds up another one that sends to it.
void WaitUntilSettled(const Call& call) {
  while (!IsSettled(call)) {
    if (MsgWaitForMultipleObjects(1, &call.settled, FALSE, INFINITE, QS_SENDMESSAGE) ==
        WAIT_OBJECT_0 + 1) {
      MSG msg;
      PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
  }
}

bool OthersWaiting() { return HIWORD(GetQueueStatus(QS_INPUT | QS_TIMER)) != 0; }

// Ends a wake-up of `window`: when calls are still waiting, the next wake-up is asked for at once,
// by a posted message, or, when others wait, by a timer, whose message the system hands out only
// after input and paint. Otherwise the next call that comes posts one.
void EndWakeUp(HWND window) {
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    OpenWindow* open = FindOpen(window);
    if (!open) return;
    const bool waiting = std::any_of(g_waiting.begin(), g_waiting.end(),
                                     [window](const Call* call) { return call->window == window; });
    open->wakeDue = waiting;
    if (!waiting) return;
  }
  if (!OthersWaiting() && PostWakeUp(window)) return;
  SetTimer(window, kUiCallsTimerId, USER_TIMER_MINIMUM, nullptr);
}

}  // namespace

void SetWakeUpPoster(WakeUpPoster poster) { g_poster = poster ? poster : PostMessageW; }

void OpenUiCalls(HWND window) {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (!FindOpen(window)) g_open.push_back({window, false});
}

void CloseUiCalls(HWND window) {
  KillTimer(window, kUiCallsTimerId);
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_open.erase(std::remove_if(g_open.begin(), g_open.end(),
                                [window](const OpenWindow& open) { return open.window == window; }),
                 g_open.end());
    DropWaitingCalls(window);
  }
}

void RunStrandedUiCalls(HWND window) {
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (std::none_of(g_waiting.begin(), g_waiting.end(),
                     [window](const Call* call) { return call->window == window; })) {
      return;
    }
  }
  RunWaitingUiCalls(window);
}

void RunWaitingUiCalls(HWND window) {
  KillTimer(window, kUiCallsTimerId);
  const auto until = Clock::now() + kWakeBudget;
  while (Call* call = TakeWaitingCall(window)) {
    bool ran = false;
    try {
      (*call->action)();
      ran = true;
    } catch (...) {
      // A call that fails (no memory, say) did not happen; its task learns so and stops.
    }
    Settle(*call, ran);
    if (OthersWaiting() || Clock::now() >= until) break;
    // What the calls changed is shown as it would be between messages.
    if (HIWORD(GetQueueStatus(QS_PAINT)) != 0) {
      RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
  }
  EndWakeUp(window);
}

bool RunOnUiThread(HWND window, const std::function<void()>& action) {
  if (!window) return false;
  if (GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId()) {
    if (!IsWindow(window)) return false;
    action();
    return true;
  }
  // Owns the event that tells the waiting task its call is settled.
  const std::unique_ptr<void, decltype(&CloseHandle)> settled(
      CreateEventW(nullptr, TRUE, FALSE, nullptr), &CloseHandle);
  if (!settled) return false;
  Call call{window, &action, settled.get()};
  bool post = false;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    OpenWindow* open = FindOpen(window);
    if (!open) return false;
    g_waiting.push_back(&call);
    post = !open->wakeDue;
    open->wakeDue = true;
  }
  // A wake-up that cannot be posted (the window's queue is full) is left to the window's
  // periodic tick; should the window be destroyed instead, its closing settles the call.
  if (post) PostWakeUp(window);
  WaitUntilSettled(call);
  return call.state == CallState::kRan;
}

}  // namespace ui
