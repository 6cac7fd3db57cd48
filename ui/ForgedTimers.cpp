#include "ForgedTimers.h"

#include "MainWindow.h"

namespace ui {
namespace {

constexpr UINT kSystemTimerMessage = 0x0118;  // WM_SYSTIMER: dispatched as WM_TIMER is
constexpr DWORD kProbeWaitMs = 2000;

enum class RoutineForm { kHandle, kAddress };

// Until the probe has answered, only handles pass: the stricter of the two rules. UI thread only.
RoutineForm g_form = RoutineForm::kHandle;
bool g_learnt = false;

void CALLBACK ProbeRoutine(HWND, UINT, UINT_PTR, DWORD) {}

bool IsRoutineHandle(LPARAM lParam) { return (static_cast<ULONG_PTR>(lParam) >> 16) == 0xFFFF; }

}  // namespace

void LearnHowTimerRoutinesArrive(HWND window) {
  if (g_learnt) return;
  // An id no other program knows, so that its posted messages cannot answer for the probe.
  const auto id = reinterpret_cast<UINT_PTR>(&g_form) ^ GetTickCount64();
  if (!SetTimer(window, id, USER_TIMER_MINIMUM, ProbeRoutine)) return;
  const ULONGLONG until = GetTickCount64() + kProbeWaitMs;
  MSG msg;
  for (;;) {
    if (PeekMessageW(&msg, window, WM_TIMER, WM_TIMER, PM_REMOVE)) {
      if (msg.wParam == id) break;
      continue;  // no timer of the window is set yet: the message was posted by someone
    }
    if (GetTickCount64() >= until) {
      KillTimer(window, id);
      return;
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, USER_TIMER_MINIMUM, QS_TIMER | QS_POSTMESSAGE);
  }
  KillTimer(window, id);
  g_learnt = true;
  g_form = msg.lParam == reinterpret_cast<LPARAM>(&ProbeRoutine) ? RoutineForm::kAddress
                                                                 : RoutineForm::kHandle;
}

bool IsForgedTimer(const MSG& msg) {
  if ((msg.message != WM_TIMER && msg.message != kSystemTimerMessage) || msg.lParam == 0) {
    return false;
  }
  if (g_form == RoutineForm::kAddress) return false;  // the system checks it before calling it
  // The table's own routine timer is its delayed timer after a click on its selected row, whose
  // routine ends it and would start editing the row's label, which this table does not allow.
  // Its tick is dropped like any other and the timer it names ended, as the routine would end it;
  // a forged one at most ends that timer early.
  const HWND table = MainControls().listView;
  if (table && msg.hwnd == table && msg.message == WM_TIMER && IsRoutineHandle(msg.lParam)) {
    KillTimer(table, msg.wParam);
  }
  return true;
}

}  // namespace ui
