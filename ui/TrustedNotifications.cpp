#include "TrustedNotifications.h"

#include <commctrl.h>

#include "MessageFilter.h"

namespace ui {
namespace {

constexpr UINT_PTR kSubclassId = 1;

// The innermost tracked procedure that runs on this thread now. UI thread only: the table and
// the main window live there.
ProcedureRun g_innermost;

uintptr_t AddressOf(const void* local) { return reinterpret_cast<uintptr_t>(local); }

LRESULT CALLBACK TableProc(HWND table, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                           DWORD_PTR) {
  // Only the main window's destruction destroys the table; anyone else's word for it is ignored.
  if ((message == WM_DESTROY || message == WM_NCDESTROY) && !MainWindowIsBeingDestroyed()) {
    return 0;
  }
  if (message == WM_NCDESTROY) {
    RemoveWindowSubclass(table, TableProc, kSubclassId);
    return DefSubclassProc(table, message, wParam, lParam);
  }
  const ProcedureRun outer = g_innermost;
  g_innermost = {ProcedureRun::Kind::kTable, AddressOf(&outer)};
  const LRESULT result = DefSubclassProc(table, message, wParam, lParam);
  g_innermost = outer;
  return result;
}

}  // namespace

void TrackNotifications(HWND table) { SetWindowSubclass(table, TableProc, kSubclassId, 0); }

MainWindowRun::MainWindowRun() : outer_(g_innermost) {
  g_innermost = {ProcedureRun::Kind::kMainWindow, AddressOf(this)};
}

MainWindowRun::~MainWindowRun() { g_innermost = outer_; }

bool MainWindowRun::IsTableNotification(LPARAM lParam) const {
  // The stack grows down: the table's frame lies above this run, the header between them.
  const auto header = static_cast<uintptr_t>(lParam);
  return outer_.kind == ProcedureRun::Kind::kTable && header > AddressOf(this) &&
         header < outer_.stackMark && outer_.stackMark - header >= sizeof(NMHDR);
}

}  // namespace ui
