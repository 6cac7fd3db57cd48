#include "TrustedNotifications.h"

#include <commctrl.h>

namespace ui {
namespace {

constexpr UINT_PTR kSubclassId = 1;

// How deep this thread is in the window procedures of the controls it tracks.
thread_local int t_depth = 0;

LRESULT CALLBACK CountingProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                              DWORD_PTR) {
  if (message == WM_NCDESTROY) {
    RemoveWindowSubclass(control, CountingProc, kSubclassId);
    return DefSubclassProc(control, message, wParam, lParam);
  }
  ++t_depth;
  const LRESULT result = DefSubclassProc(control, message, wParam, lParam);
  --t_depth;
  return result;
}

}  // namespace

void TrackNotifications(HWND control) { SetWindowSubclass(control, CountingProc, kSubclassId, 0); }

bool MaySendNotification() { return t_depth > 0; }

}  // namespace ui
