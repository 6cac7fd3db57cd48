#include <windows.h>

#include <atomic>

#include "LogScan.h"

namespace logdata {
namespace {

// The windows of this program are Unicode windows, so the W functions keep character messages
// intact.
void TranslateAndDispatch(const void* message) {
  const auto* msg = static_cast<const MSG*>(message);
  TranslateMessage(msg);
  DispatchMessageW(msg);
}

std::atomic<MessageProcessor> g_processor{TranslateAndDispatch};

}  // namespace

void SetMessageProcessor(MessageProcessor processor) {
  g_processor = processor ? processor : TranslateAndDispatch;
}

bool PumpPendingMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // Taken here, the quit message would be lost to the message loop that must end.
      PostQuitMessage(static_cast<int>(msg.wParam));
      return false;
    }
    g_processor.load()(&msg);
  }
  return true;
}

}  // namespace logdata
