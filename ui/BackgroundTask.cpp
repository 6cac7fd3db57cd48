#include "BackgroundTask.h"

#include <windows.h>

#include <memory>
#include <new>

namespace ui {
namespace {

// No exception ends the process from a task: one that fails (no memory, say) ends there, silently,
// as an action that could not be carried out.
DWORD WINAPI RunTask(void* parameter) {
  std::unique_ptr<std::function<void()>> action(static_cast<std::function<void()>*>(parameter));
  try {
    (*action)();
  } catch (...) {
  }
  return 0;
}

}  // namespace

void StartBackgroundTask(std::function<void()> action) {
  auto* owned = new (std::nothrow) std::function<void()>(std::move(action));
  if (!owned) return;
  HANDLE thread = CreateThread(nullptr, 0, RunTask, owned, 0, nullptr);
  if (thread) {
    CloseHandle(thread);
  } else {
    delete owned;
  }
}

}  // namespace ui
