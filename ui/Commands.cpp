/*
 * Routes the main window's button clicks and menu commands to their actions, and carries out the
 * small actions that need no more than a box, a menu or a posted message. The button and the menu
 * item for the same action can take different paths: the refresh button walks on the UI thread,
 * while the menu's refresh and folder choice start background tasks. Parsing checks on the UI
 * thread that a log is chosen, and only then starts its task.
 */
#include "Commands.h"

#include "BackgroundTask.h"
#include "Layout.h"
#include "Texts.h"
#include "logdata/Cp936.h"

namespace ui {

using logdata::WideFromCp936;

void OnButtonClicked(const Controls& c, int id) {
  switch (id) {
    case kBrowseDirButtonId:
      ChooseLogDirectory(c);
      break;
    case kDefaultDirButtonId:
      UseDefaultDirectory(c);
      break;
    case kRefreshButtonId:
      RefreshLogListFromButton(c);
      break;
    case kParseButtonId:
      RequestParseSelectedLog(c);
      break;
  }
}

void OnMenuCommand(const Controls& c, int id) {
  switch (id) {
    case kCopyRowItemId:
      CopySelectedRow(c);
      break;
    case kSelectDirItemId:
      // The lambda copies `c`, so the task keeps its own controls after this handler returns.
      StartBackgroundTask([c] { ChooseLogDirectory(c); });
      break;
    case kRefreshItemId:
      StartBackgroundTask([c] { RefreshLogList(c); });
      break;
    case kParseItemId:
      RequestParseSelectedLog(c);
      break;
    case kExitItemId:
      ExitProgram(c);
      break;
    case kCheckUpdateItemId:
      ShowUpdateNotice();
      break;
    case kAboutItemId:
      ShowAbout();
      break;
  }
}

void UseDefaultDirectory(const Controls& c) { SetDirText(c, text::kDefaultLogDirectory); }

void RequestParseSelectedLog(const Controls& c) {
  // With no log named in the combo box, a box is shown and no task is started.
  if (GetComboText(c).empty()) {
    ShowInfoMessage(text::kNoLogFileMessage, text::kFailCaption);
    return;
  }
  StartBackgroundTask([c] { ParseSelectedLog(c); });
}

void PopUpMainMenu(const Controls& c) {
  POINT at;
  GetCursorPos(&at);
  HMENU menu = CreatePopupMenu();
  const MenuLayout& mainMenu = kMenus[0];
  for (int i = 0; i < mainMenu.itemCount; ++i) {
    // The menu is built anew from the first entry of kMenus on each pop-up, with each item's text
    // widened from code page 936.
    AppendMenuW(menu, MF_STRING, mainMenu.items[i].id, WideFromCp936(mainMenu.items[i].text).c_str());
  }
  // Opens 3 pixels right of and below the cursor; without TPM_RETURNCMD the chosen item is sent to
  // c.window as WM_COMMAND, and the call returns once the menu closes, so the menu can then be
  // destroyed.
  TrackPopupMenu(menu, TPM_RIGHTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN, at.x + 3, at.y + 3, 0,
                 c.window, nullptr);
  DestroyMenu(menu);
}

void ShowAbout() { ShowInfoMessage(text::kAboutText, text::kAboutCaption); }

void ShowUpdateNotice() { ShowInfoMessage(text::kUpdateNotice, text::kInfoCaption); }

void ExitProgram(const Controls& c) {
  // Carried out when the UI thread next takes its messages, not within this call.
  PostMessageW(c.window, WM_CLOSE, 0, 0);
}

}  // namespace ui
