// A notification (WM_NOTIFY) carries a pointer that its receiver reads and writes through, and
// the system does not carry it between processes: any program could hand the main window one with
// a pointer of its choosing. A real one is built by the table inside its window procedure, on
// this thread's stack, and sent straight into the main window's procedure. So one is read only
// when the procedure entered last before the main window's is the table's (no loop that the
// window runs, such as the popup menu's, lies between them) and its header lies on the stack
// between the two. Posted ones never reach the window (MessageFilter.h). Whether another thread
// sent a message is not asked (InSendMessageEx): under Wine it stays set for good once a message
// from another process has failed to arrive.
#pragma once

#include <windows.h>

#include <cstdint>

namespace ui {

// Notes each message that `table`'s procedure runs, until the table is destroyed.
void TrackNotifications(HWND table);

// A tracked procedure running on this thread, and where its frame lies on the stack.
struct ProcedureRun {
  enum class Kind { kNone, kTable, kMainWindow } kind = Kind::kNone;
  uintptr_t stackMark = 0;
};

// Kept on the stack while the main window's procedure runs a message.
class MainWindowRun {
 public:
  MainWindowRun();
  ~MainWindowRun();
  MainWindowRun(const MainWindowRun&) = delete;
  MainWindowRun& operator=(const MainWindowRun&) = delete;

  // Whether the notification with header `lParam` that the procedure runs now is the table's.
  bool IsTableNotification(LPARAM lParam) const;

 private:
  ProcedureRun outer_;
};

}  // namespace ui
