// Any program on the desktop can post any window or thread of the program any message, with
// parameters of its choosing. Every thread of the program that runs a message loop (the UI thread,
// and a task's thread while it shows a box or the folder chooser) looks at each message its loops
// take, the program's own and the system's (a box's, a dialog's, a menu's, a walk's), before it
// is dispatched, and drops what the system never posts there:
//
//   message                               where                        why no one else posts it
//   WM_QUIT                               while the main window lives  the program posts its own
//                                                                      once the window is gone; a
//                                                                      box's or a walk's loop that
//                                                                      took another would end early
//   WM_NOTIFY                             anywhere                     always sent, pointer and all
//   WM_CREATE, WM_NCCREATE, WM_INITDIALOG, anywhere                    sent by the system while it
//   WM_DESTROY, WM_NCDESTROY                                           builds or destroys a window
//   WM_DDE_FIRST..WM_DDE_LAST             anywhere                     the program takes part in no
//                                                                      DDE conversation
//   WM_TIMER, WM_SYSTIMER with a routine  anywhere                     ForgedTimers.h
//   the system did not set
//   requests 0xB0-0xFF (EM_, SBM_, BM_),  the program's windows        sent by a window's owner;
//   0x140-0x1FF (CB_, STM_, LB_, MN_),                                 many carry a pointer that
//   WM_USER..WM_APP-1 (DM_, BFFM_, the                                 the window writes through,
//   common controls')                                                  and the program posts none
//
// The program's windows are the main window with its controls and what it owns (the table's
// tip), the file list's drop-down, and the dialogs and menus that the system opens for the
// program (boxes, the folder chooser, popup menus) with their controls, whatever their owner,
// parent or style. Other windows of a thread belong to the platform (OLE's hidden window takes
// requests posted from other threads of the process) and keep what is posted to them.
//
// Sent messages do not pass here. Of those, only the system sends WM_DESTROY and WM_NCDESTROY,
// from inside DestroyWindow on the window's own thread: the main window and its table act on them
// only while the main window is really being destroyed (MainWindowIsBeingDestroyed).
#pragma once

#include <windows.h>

namespace ui {

// For the main window `window`, on its thread: filters the thread's messages and notes when the
// window is really being destroyed, until StopFilteringMessages.
void StartFilteringMessages(HWND window);
void StopFilteringMessages();

// Whether DestroyWindow runs for the main window of this thread now, or has run.
bool MainWindowIsBeingDestroyed();

// Filters the messages of the thread that creates it (a task's) while it lives.
class ThreadMessageFilter {
 public:
  ThreadMessageFilter();
  ~ThreadMessageFilter();
  ThreadMessageFilter(const ThreadMessageFilter&) = delete;
  ThreadMessageFilter& operator=(const ThreadMessageFilter&) = delete;

 private:
  HHOOK hook_;
};

}  // namespace ui
