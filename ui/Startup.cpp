#include "Startup.h"

#include <ole2.h>

#include "Commands.h"
#include "Keyboard.h"
#include "MainWindow.h"
#include "StartTrace.h"
#include "Texts.h"

namespace ui {
namespace {

// How long the loop waits for a new message after GetMessageW failed, at most.
constexpr DWORD kRetryAfterFailureMs = 50;

}  // namespace

void ProcessMessage(const MSG& msg) {
  if (HandleWindowKey(MainControls().window, msg)) return;
  TranslateMessage(&msg);
  DispatchMessageW(&msg);
}

void RunMessageLoop() {
  // Only the main window's destruction ends the loop. Another program can post the thread a quit
  // message, or make GetMessageW fail (under Wine a WM_COPYDATA of a megabyte or more sent from
  // another process does): while the window lives, both are passed over. After a failure the
  // loop waits for the next message rather than asking again at once, so that a failure that
  // repeats cannot keep the processor busy.
  MSG msg;
  bool first = true;
  for (;;) {
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (first) TraceStart("first-message");
    first = false;
    if (got > 0) {
      ProcessMessage(msg);
      continue;
    }
    if (!MainControls().window) return;
    if (got < 0) MsgWaitForMultipleObjects(0, nullptr, FALSE, kRetryAfterFailureMs, QS_ALLINPUT);
  }
}

int RunProgram() {
  TraceStart("begin");
  const HRESULT ole = OleInitialize(nullptr);
  TraceStart(SUCCEEDED(ole) ? "ole" : "ole-failed");
  if (!CreateMainWindow()) {
    TraceStart("create-failed");
    ShowInfoMessage(text::kWindowFailedMessage, text::kFailCaption);
    OleUninitialize();
    ExitProcess(1);
  }
  RunMessageLoop();
  OleUninitialize();
  // Tasks still running end here with the process, wherever they are; none of them writes.
  ExitProcess(0);
}

}  // namespace ui
