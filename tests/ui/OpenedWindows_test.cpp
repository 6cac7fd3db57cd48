// The windows that the system opens for the program, the folder chooser, the boxes and the popup
// menu, on the UI thread and on a task's thread: what another program posts to them, or to their
// threads, changes nothing, and they still answer the user's keyboard and mouse.
#include <windows.h>

#include <commctrl.h>
#include <dde.h>
#include <shlobj.h>

#include <atomic>
#include <functional>
#include <string>

#include "AccessViolations.h"
#include "OtherProgram.h"
#include "TopWindows.h"
#include "WindowFixture.h"
#include "ui/Layout.h"

namespace ui_testing {
namespace {

// What only a dialog's owner or the system sends it, each posted with a pointer to nowhere: its
// creation, a notification, the chooser's requests, its tree's and its buttons' requests; a quit
// message to its thread, which would end its loop; and timers whose routine is ExitProcess, to
// the dialog and to its thread.
std::wstring PostedToDialog(HWND dialog) {
  std::wstring actions;
  const auto post = [&](HWND window, UINT message, uintptr_t wParam) {
    actions += Post(window, message, wParam, Arg(kGarbage));
  };
  post(dialog, WM_INITDIALOG, 0);
  post(dialog, WM_NOTIFY, 0);
  for (UINT m = BFFM_SETSTATUSTEXTA; m <= BFFM_SETEXPANDED; ++m) post(dialog, m, TRUE);
  if (HWND tree = FindWindowExW(dialog, nullptr, WC_TREEVIEWW, nullptr)) {
    for (UINT m : {TVM_INSERTITEMA, TVM_GETITEMRECT, TVM_GETITEMA, TVM_SETITEMA, TVM_HITTEST,
                   TVM_GETISEARCHSTRINGA, TVM_INSERTITEMW, TVM_SETITEMW, TVM_GETITEMW}) {
      post(tree, m, 1);
    }
  }
  for (UINT m = BCM_FIRST + 1; m <= BCM_FIRST + 8; ++m) post(GetDlgItem(dialog, IDOK), m, 1);
  const std::wstring thread = Arg(GetWindowThreadProcessId(dialog, nullptr));
  actions += L" postthread " + thread + L" " + Arg(WM_QUIT) + L" 0 0";
  for (UINT m : {UINT{WM_TIMER}, kSystemTimer}) {
    actions += Post(dialog, m, 1, L"ExitProcess");
    actions += L" postthread " + thread + L" " + Arg(m) + L" 1 ExitProcess";
  }
  return actions;
}

// Expands a collapsed folder of the chooser's tree with the keyboard, as a user does; whether it
// opened.
bool ExpandAFolderByKeyboard(HWND dialog, HWND tree) {
  HTREEITEM item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
  for (int seen = 0; item && seen < 200; ++seen) {
    TVITEMW info{};
    info.mask = TVIF_STATE | TVIF_CHILDREN;
    info.hItem = item;
    info.stateMask = TVIS_EXPANDED;
    SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&info));
    if (info.cChildren && !(info.state & TVIS_EXPANDED)) break;
    const auto next = [&](WPARAM how) {
      return reinterpret_cast<HTREEITEM>(
          SendMessageW(tree, TVM_GETNEXTITEM, how, reinterpret_cast<LPARAM>(item)));
    };
    HTREEITEM child = (info.state & TVIS_EXPANDED) ? next(TVGN_CHILD) : nullptr;
    item = child ? child : next(TVGN_NEXT);
  }
  if (!item) return false;
  // Selected, as a click on it does, and the tree given the keyboard, as Tab does.
  SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
  SetForegroundWindow(dialog);
  SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(tree), TRUE);
  Sleep(100);
  SendKeys({VK_RIGHT});
  for (int i = 0; i < 100; ++i) {
    if (SendMessageW(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), TVIS_EXPANDED))
      return true;
    Sleep(20);
  }
  return false;
}

POINT CentreOf(HWND window) {
  RECT rect;
  GetClientRect(window, &rect);
  return {rect.right / 2, rect.bottom / 2};
}

class OpenedWindowsTest : public MainWindowTest {
 protected:
  void Click(int buttonId) { SendMessageW(Control(buttonId), BM_CLICK, 0, 0); }
  void Choose(int itemId) { SendMessageW(c_.window, WM_COMMAND, MAKEWPARAM(itemId, 0), 0); }
};

// What the helper thread saw of a dialog under attack.
struct SeenDialog {
  bool found = false;
  int otherProgram = -1;
  bool openAfter = false;
  LRESULT treeItems = -1;
  bool expanded = false;
  bool closedByUser = false;
};

TEST_F(OpenedWindowsTest, DialogsTakeNothingPostedFromOutsideAndStillAnswerTheUser) {
  const struct {
    const char* name;
    std::function<void()> open;
    bool chooser;
    bool byKeyboard;  // closed with Esc or Enter; otherwise with a click on OK
  } cases[] = {
      {"chooser from the button", [&] { Click(ui::kBrowseDirButtonId); }, true, false},
      {"chooser from the menu", [&] { Choose(ui::kSelectDirItemId); }, true, true},
      {"box from the button", [&] { Click(ui::kRefreshButtonId); }, false, true},
      {"box from the menu", [&] { Choose(ui::kRefreshItemId); }, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetDir(L"");  // a refresh without a directory says so in a box
    AccessViolations violations;
    SeenDialog seen;
    {
      Beside driver([&] {
        const HWND dialog = WaitForWindow(
            L"#32770", [](HWND) { return true; }, 10000);
        if (!dialog) return;
        seen.found = true;
        const HWND tree = FindWindowExW(dialog, nullptr, WC_TREEVIEWW, nullptr);
        for (int i = 0; i < 100 && tree && !SendMessageW(tree, TVM_GETCOUNT, 0, 0); ++i) Sleep(20);
        seen.otherProgram = RunOtherProgram(PostedToDialog(dialog));
        Sleep(300);
        seen.openAfter = IsWindowVisible(dialog) != FALSE;
        if (tree) {
          seen.treeItems = SendMessageW(tree, TVM_GETCOUNT, 0, 0);
          seen.expanded = ExpandAFolderByKeyboard(dialog, tree);
        }
        if (c.byKeyboard) {
          SetForegroundWindow(dialog);
          Sleep(100);
          SendKeys({c.chooser ? WORD{VK_ESCAPE} : WORD{VK_RETURN}});
        } else {
          const HWND ok = GetDlgItem(dialog, IDOK);
          ClickAt(ok, CentreOf(ok), MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);
        }
        for (int i = 0; i < 150 && IsWindow(dialog); ++i) Sleep(20);
        seen.closedByUser = !IsWindow(dialog);
        if (IsWindow(dialog)) PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
      });
      c.open();
      PumpUntil([&] { return driver.Done(); }, 20000);
    }
    PumpFor(200);
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.otherProgram, 0);
    EXPECT_TRUE(seen.openAfter);
    if (c.chooser) {
      EXPECT_GT(seen.treeItems, 0);
      EXPECT_TRUE(seen.expanded);
    }
    EXPECT_TRUE(seen.closedByUser);
    EXPECT_EQ(violations.count(), 0);
    EXPECT_TRUE(PumpUntil([&] { return IsWindowEnabled(c_.window) != FALSE; }, 3000));
  }
}

// A DDE message has no business with a program that takes part in no DDE conversation. Posted
// while the popup menu is open, to the window, the menu or the thread, it leaves the menu to the
// user: Esc closes it.
TEST_F(OpenedWindowsTest, ADdeMessageLeavesAnOpenMenuToTheUser) {
  const DWORD uiThread = GetCurrentThreadId();
  const struct {
    const char* name;
    std::function<std::wstring(HWND menu)> target;
  } cases[] = {
      {"window", [&](HWND) { return Post(c_.window, WM_DDE_EXECUTE, 0, L"0"); }},
      {"menu", [&](HWND menu) { return Post(menu, WM_DDE_EXECUTE, 0, L"0"); }},
      {"thread",
       [&](HWND) {
         return L" postthread " + Arg(uiThread) + L" " + Arg(WM_DDE_EXECUTE) + L" 0 0";
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PumpFor(static_cast<int>(GetDoubleClickTime()) + 100);  // each right click a single one
    std::atomic<bool> found{false}, closedByEsc{false};
    {
      Beside driver([&] {
        const HWND menu = WaitForWindow(
            L"#32768", [](HWND) { return true; }, 5000);
        found = menu != nullptr;
        if (!menu) return;
        RunOtherProgram(c.target(menu));
        Sleep(200);
        SendKeys({VK_ESCAPE});
        for (int i = 0; i < 100 && !WindowsOfClass(L"#32768").empty(); ++i) Sleep(20);
        closedByEsc = WindowsOfClass(L"#32768").empty();
        if (!closedByEsc) PostMessageW(c_.window, WM_CANCELMODE, 0, 0);
      });
      SetForegroundWindow(c_.window);
      const POINT at = CentreOf(c_.listView);
      ClickAt(c_.listView, at, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP);
      PumpUntil([&] { return driver.Done(); }, 10000);
    }
    EXPECT_TRUE(found);
    EXPECT_TRUE(closedByEsc);
  }
}

}  // namespace
}  // namespace ui_testing
