// What another program on the desktop can send or post to the window, its controls, the other
// windows of the UI thread and the thread itself: whatever it is, the program goes on, reads no
// pointer it was handed and runs no routine it was handed. Its own timers and notifications, and
// tools that read the table from outside, still work.
#include <windows.h>

#include <commctrl.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "AccessViolations.h"
#include "OtherProgram.h"
#include "ScratchDir.h"
#include "WindowFixture.h"
#include "ui/Controls.h"
#include "ui/Layout.h"
#include "ui/Startup.h"
#include "ui/UiCalls.h"

namespace ui_testing {
namespace {


// Every window of `thread`: top-level ones with their children, and message-only ones (the
// hidden window of OLE, say).
std::vector<HWND> WindowsOfThread(DWORD thread) {
  std::vector<HWND> windows;
  EnumThreadWindows(
      thread,
      [](HWND top, LPARAM found) -> BOOL {
        auto& all = *reinterpret_cast<std::vector<HWND>*>(found);
        all.push_back(top);
        EnumChildWindows(
            top,
            [](HWND child, LPARAM inner) -> BOOL {
              reinterpret_cast<std::vector<HWND>*>(inner)->push_back(child);
              return TRUE;
            },
            found);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&windows));
  for (HWND w = FindWindowExW(HWND_MESSAGE, nullptr, nullptr, nullptr); w;
       w = FindWindowExW(HWND_MESSAGE, w, nullptr, nullptr)) {
    if (GetWindowThreadProcessId(w, nullptr) == thread) windows.push_back(w);
  }
  return windows;
}

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

HWND FirstOfClass(const std::vector<HWND>& windows, const wchar_t* className) {
  for (HWND w : windows) {
    if (ClassOf(w) == className) return w;
  }
  return nullptr;
}

class OtherProgramTest : public MainWindowTest {
 protected:
  // Loads a log of three lines into the table.
  void LoadRows() {
    dir_.Write(L"u_ex171127.log",
               "#Fields: date time\r\n2017-11-27 08:00:01\r\n2017-11-27 08:00:02\r\n");
    SetDir(dir_.Root());
    SendMessageW(Control(ui::kRefreshButtonId), BM_CLICK, 0, 0);
    SendMessageW(Control(ui::kParseButtonId), BM_CLICK, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return SendMessageW(c_.listView, LVM_GETITEMCOUNT, 0, 0) == 3; }));
  }

  POINT RowCentre(int row) const {
    RECT rect{LVIR_LABEL, 0, 0, 0};
    SendMessageW(c_.listView, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&rect));
    return {rect.left + 20, (rect.top + rect.bottom) / 2};
  }

  ScratchDir dir_;
  const DWORD uiThread_ = GetCurrentThreadId();
};

// A timer message runs the routine its lParam names when it is dispatched. Posted with a routine
// that is code (ExitProcess) or garbage, to each window of the UI thread and to the thread
// itself, none runs.
TEST_F(OtherProgramTest, ForgedTimersRunNoRoutineOnAnyWindowOrTheThread) {
  const std::vector<HWND> windows = WindowsOfThread(uiThread_);
  ASSERT_NE(FirstOfClass(windows, L"ComboLBox"), nullptr);
  std::wstring actions;
  for (UINT message : {UINT{WM_TIMER}, kSystemTimer}) {
    for (const std::wstring& routine : {std::wstring(L"ExitProcess"), Arg(kGarbage)}) {
      for (HWND window : windows) actions += Post(window, message, 1, routine);
      actions += L" postthread " + Arg(uiThread_) + L" " + Arg(message) + L" 1 " + routine;
    }
  }
  AccessViolations violations;
  ASSERT_EQ(RunOtherProgram(actions), 0);
  PumpFor(300);
  EXPECT_TRUE(IsWindow(c_.window));
  EXPECT_EQ(violations.count(), 0);
}

// The timers of the system's controls carry routines too. A click on the row that is already
// selected sets the list view's delayed timer, which ends at its first tick: it ticks once, not
// every half second.
TEST_F(OtherProgramTest, TheListViewsOwnTimerTicksOnce) {
  ASSERT_NO_FATAL_FAILURE(LoadRows());
  static HWND list;
  static int ticks;
  list = c_.listView;
  ticks = 0;
  // Installed after the window's own hook, so called before it: it sees each tick as it comes.
  const HHOOK hook = SetWindowsHookExW(
      WH_GETMESSAGE,
      [](int code, WPARAM wParam, LPARAM lParam) -> LRESULT {
        const auto* msg = reinterpret_cast<const MSG*>(lParam);
        if (code == HC_ACTION && wParam == PM_REMOVE && msg->hwnd == list &&
            msg->message == WM_TIMER && msg->lParam != 0) {
          ++ticks;
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
      },
      nullptr, uiThread_);
  SetForegroundWindow(c_.window);
  ClickAt(c_.listView, RowCentre(1), MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);
  PumpFor(static_cast<int>(GetDoubleClickTime()) + 300);
  ASSERT_EQ(ui::SelectedRow(c_), 1);
  ticks = 0;
  ClickAt(c_.listView, RowCentre(1), MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);
  PumpFor(static_cast<int>(GetDoubleClickTime()) * 4);
  UnhookWindowsHookEx(hook);
  EXPECT_EQ(ticks, 1);
}

// A notification's lParam is a pointer that the window reads and writes through. One posted, or
// sent from another program or thread, is not read, also while the table's popup menu is open
// (its loop runs inside the table's own procedure).
TEST_F(OtherProgramTest, ForgedNotificationsAreNotReadWithOrWithoutThePopupMenu) {
  ASSERT_NO_FATAL_FAILURE(LoadRows());
  // Wine carries no sent WM_NOTIFY between processes (Windows does, pointer and all): the sent
  // one also comes from a thread of this process.
  const std::wstring window = Arg(reinterpret_cast<uintptr_t>(c_.window));
  const auto forge = [&, target = c_.window] {
    const int other = RunOtherProgram(Post(target, WM_NOTIFY, ui::kLogListViewId, Arg(kGarbage)) +
                                      L" send " + window + L" " + Arg(WM_NOTIFY) + L" " +
                                      Arg(ui::kLogListViewId) + L" " + Arg(kGarbage));
    DWORD_PTR result = 0;
    SendMessageTimeoutW(target, WM_NOTIFY, ui::kLogListViewId, static_cast<LPARAM>(kGarbage),
                        SMTO_NORMAL, 3000, &result);
    return other;
  };
  AccessViolations violations;
  std::atomic<int> forged{-1};
  {
    std::thread other([&] { forged = forge(); });
    PumpUntil([&] { return forged != -1; }, 10000);
    other.join();
  }
  EXPECT_EQ(forged, 0);
  PumpFor(200);
  EXPECT_EQ(violations.count(), 0);

  std::atomic<bool> menuSeen{false};
  forged = -1;
  std::thread other([&] {
    for (int i = 0; i < 500 && !menuSeen; ++i) {
      menuSeen = FindWindowW(L"#32768", nullptr) != nullptr;
      Sleep(10);
    }
    if (menuSeen) forged = forge();
    Sleep(200);
    EndMenu();
    PostMessageW(FindWindowW(L"#32768", nullptr), WM_KEYDOWN, VK_ESCAPE, 0);
  });
  SetForegroundWindow(c_.window);
  ClickAt(c_.listView, RowCentre(1), MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP);
  PumpFor(300);
  other.join();
  PumpFor(100);
  EXPECT_TRUE(menuSeen);
  EXPECT_EQ(forged, 0);
  EXPECT_TRUE(IsWindow(c_.window));
  EXPECT_EQ(violations.count(), 0);
  // The table's own notifications still are: its cells show.
  EXPECT_EQ(ShownCell(c_.listView, 1, 0), L"2017-11-27");
}

// Requests to controls carry pointers to what they fill in. Posted, by another program, to any
// window of the program, they do nothing; sent ones still work, as screen readers use them.
TEST_F(OtherProgramTest, PostedControlRequestsDoNothingAndSentOnesStillRead) {
  ASSERT_NO_FATAL_FAILURE(LoadRows());
  const HWND header = reinterpret_cast<HWND>(SendMessageW(c_.listView, LVM_GETHEADER, 0, 0));
  const HWND dropDown = FirstOfClass(WindowsOfThread(uiThread_), L"ComboLBox");
  ASSERT_NE(dropDown, nullptr);
  const struct {
    HWND window;
    UINT message;
    uintptr_t wParam;
  } requests[] = {
      {c_.listView, LVM_GETITEMTEXTW, 1}, {c_.listView, LVM_GETITEMW, 0},
      {c_.listView, LVM_GETCOLUMNW, 0},   {c_.listView, LVM_GETITEMRECT, 1},
      {header, HDM_GETITEMW, 0},          {header, HDM_GETITEMRECT, 0},
      {c_.combo, CB_GETLBTEXT, 0},        {c_.combo, CB_GETCOMBOBOXINFO, 0},
      {dropDown, LB_GETTEXT, 0},          {dropDown, LB_GETITEMRECT, 0},
      {c_.dirEdit, EM_GETLINE, 0},        {c_.dirEdit, EM_GETRECT, 0},
  };
  std::wstring actions;
  for (const auto& r : requests) actions += Post(r.window, r.message, r.wParam, Arg(kGarbage));
  AccessViolations violations;
  ASSERT_EQ(RunOtherProgram(actions), 0);
  PumpFor(300);
  EXPECT_TRUE(IsWindow(c_.window));
  EXPECT_EQ(violations.count(), 0);

  const std::wstring list = Arg(reinterpret_cast<uintptr_t>(c_.listView));
  EXPECT_EQ(
      RunOtherProgram(L"readcell " + list + L" 1 0 2017-11-27 readcell " + list + L" 2 1 08:00:02"),
      0);
}

// A WM_COPYDATA of 2 MiB sent from another program makes GetMessageW fail under Wine, and a
// posted quit message asks the loop to end: while the window lives, neither ends the loop.
TEST_F(OtherProgramTest, TheMessageLoopRunsUntilTheWindowIsGone) {
  const struct {
    const char* what;
    std::wstring actions;
  } cases[] = {
      {"a failed GetMessageW",
       L"copydata " + Arg(reinterpret_cast<uintptr_t>(c_.window)) + L" 2097152"},
      {"a quit message", L"postthread " + Arg(uiThread_) + L" " + Arg(WM_QUIT) + L" 0 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (&c != &cases[0]) {  // a new window for each case
      TearDown();
      ASSERT_NO_FATAL_FAILURE(SetUp());
    }
    const HWND window = c_.window;
    std::atomic<bool> answered{false};
    std::atomic<bool> loopEnded{false};
    std::thread other([&] {
      RunOtherProgram(c.actions);
      Sleep(200);
      DWORD_PTR result = 0;
      answered =
          !loopEnded && SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 3000, &result);
      PostMessageW(window, WM_CLOSE, 0, 0);
    });
    ui::RunMessageLoop();
    const bool windowGone = !IsWindow(window);
    loopEnded = true;
    other.join();
    EXPECT_TRUE(windowGone);
    EXPECT_TRUE(answered);
  }
}

BOOL WINAPI FullQueue(HWND, UINT, WPARAM, LPARAM) {
  SetLastError(ERROR_NOT_ENOUGH_QUOTA);
  return FALSE;
}

// When the window's queue is full, PostMessageW fails: a task's call is then still run, later,
// and not reported as not run as if the window were gone.
TEST_F(OtherProgramTest, CallsAreRunWhenTheirWakeUpCannotBePosted) {
  ui::SetWakeUpPoster(FullQueue);
  std::atomic<int> ran{0}, reported{0}, done{0};
  std::vector<std::thread> tasks;
  for (int i = 0; i < 3; ++i) {
    tasks.emplace_back([&, window = c_.window] {
      if (ui::RunOnUiThread(window, [&] { ++ran; })) ++reported;
      ++done;
    });
  }
  const bool ended = PumpUntil([&] { return done == 3; }, 5000);
  ui::SetWakeUpPoster(nullptr);
  PumpUntil([&] { return done == 3; }, 5000);
  for (std::thread& t : tasks) t.join();
  EXPECT_TRUE(ended);
  EXPECT_EQ(ran, 3);
  EXPECT_EQ(reported, 3);
}

// The file list's drop-down is a window of the program, whatever its parent: requests posted to
// it neither empty the list nor change how it is picked from.
TEST_F(OtherProgramTest, TheFileListsDropDownTakesNoPostedRequests) {
  for (const wchar_t* name : {L"u_ex171125.log", L"u_ex171126.log", L"u_ex171127.log"}) {
    dir_.Write(name, "#Fields: date\r\n");
  }
  SetDir(dir_.Root());
  SendMessageW(Control(ui::kRefreshButtonId), BM_CLICK, 0, 0);
  ASSERT_EQ(SendMessageW(c_.combo, CB_GETCOUNT, 0, 0), 3);
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetComboBoxInfo(c_.combo, &info));
  const HWND dropDown = info.hwndList;
  const LRESULT itemHeight = SendMessageW(dropDown, LB_GETITEMHEIGHT, 0, 0);
  ASSERT_EQ(RunOtherProgram(Post(dropDown, LB_RESETCONTENT, 0, L"0") +
                            Post(dropDown, LB_SETITEMHEIGHT, 0, L"200")),
            0);
  PumpFor(300);
  EXPECT_EQ(SendMessageW(c_.combo, CB_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(SendMessageW(dropDown, LB_GETITEMHEIGHT, 0, 0), itemHeight);

  // The user still picks the third entry with the mouse.
  SetForegroundWindow(c_.window);
  SendMessageW(c_.combo, CB_SHOWDROPDOWN, TRUE, 0);
  ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(dropDown) != FALSE; }, 2000));
  PumpFor(100);
  RECT item{};
  SendMessageW(dropDown, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&item));
  ClickAt(dropDown, {item.left + 10, (item.top + item.bottom) / 2}, MOUSEEVENTF_LEFTDOWN,
          MOUSEEVENTF_LEFTUP);
  EXPECT_TRUE(PumpUntil([&] { return SendMessageW(c_.combo, CB_GETCURSEL, 0, 0) == 2; }, 2000));
}

// WM_DESTROY and WM_NCDESTROY come from the system only while the window is destroyed. Sent or
// posted by another program, they let go of nothing: the window, its table and its filter on
// what is posted to it stay as they were.
TEST_F(OtherProgramTest, DestructionMessagesFromAnotherProgramDoNothing) {
  ASSERT_NO_FATAL_FAILURE(LoadRows());
  const std::wstring window = Arg(reinterpret_cast<uintptr_t>(c_.window));
  const std::wstring table = Arg(reinterpret_cast<uintptr_t>(c_.listView));
  const auto send = [](const std::wstring& to, UINT message) {
    return L" send " + to + L" " + Arg(message) + L" 0 0";
  };
  std::wstring actions;
  for (UINT message : {UINT{WM_DESTROY}, UINT{WM_NCDESTROY}}) {
    for (const std::wstring& to : {window, table}) {
      actions += send(to, message) + send(window, WM_NCACTIVATE);
      actions += L" post " + to + L" " + Arg(message) + L" 0 0" + send(window, WM_NCACTIVATE);
    }
  }
  // Were the filter gone, this would end the process.
  actions += Post(c_.window, WM_TIMER, 1, L"ExitProcess");
  AccessViolations violations;
  ASSERT_EQ(RunOtherProgram(actions), 0);
  PumpFor(300);
  EXPECT_EQ(violations.count(), 0);
  ASSERT_TRUE(IsWindow(c_.window));
  EXPECT_EQ(ui::MainControls().listView, c_.listView);
  EXPECT_EQ(ShownCell(c_.listView, 2, 1), L"08:00:02");
  // The loop still runs until the window is really gone.
  std::thread closer([window = c_.window] {
    Sleep(200);
    PostMessageW(window, WM_CLOSE, 0, 0);
  });
  ui::RunMessageLoop();
  closer.join();
  EXPECT_FALSE(IsWindow(c_.window));
}

// Under Wine a timer's routine travels as a handle, 0xffff0000 and a small index, and Wine calls
// the routine of whatever window procedure sits at that index. Posted to the table in that form,
// none runs, and the table's own timer still ends after one tick (TheListViewsOwnTimerTicksOnce).
TEST_F(OtherProgramTest, TimerRoutineHandlesOfOtherWindowsRunNothingOnTheTable) {
  ASSERT_NO_FATAL_FAILURE(LoadRows());
  std::wstring actions;
  for (uintptr_t index = 0; index < 32; ++index) {
    for (UINT message : {UINT{WM_TIMER}, kSystemTimer}) {
      actions += Post(c_.listView, message, 1, Arg(0xFFFF0000u + index));
    }
  }
  AccessViolations violations;
  ASSERT_EQ(RunOtherProgram(actions), 0);
  PumpFor(300);
  EXPECT_EQ(violations.count(), 0);
  ASSERT_TRUE(IsWindow(c_.window));
  EXPECT_EQ(SendMessageW(c_.listView, LVM_GETITEMCOUNT, 0, 0), 3);
  EXPECT_EQ(ShownCell(c_.listView, 2, 1), L"08:00:02");
  EXPECT_EQ(ui::MainControls().listView, c_.listView);
}

}  // namespace
}  // namespace ui_testing
