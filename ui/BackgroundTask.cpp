#include "BackgroundTask.h"

#include <windows.h>

#include <memory>
#include <new>

#include "MessageFilter.h"

namespace ui {
namespace {

// No exception ends the process from a task: one that fails (no memory, say) ends there, silently,
// as an action that could not be carried out.
DWORD WINAPI RunTask(void* parameter) {
  std::unique_ptr<std::function<void()>> action(static_cast<std::function<void()>*>(parameter));
  // A task may show a box or the folder chooser, whose loops run on this thread.
  const ThreadMessageFilter filter;
  try {
    (*action)();
  } catch (...) {
  }
  return 0;
}

}  // namespace

bool StartBackgroundTask(std::function<void()> action) {
  auto* owned = new (std::nothrow) std::function<void()>(std::move(action));
  if (!owned) return false;
  HANDLE thread = CreateThread(nullptr, 0, RunTask, owned, 0, nullptr);
  if (!thread) {
    delete owned;
    return false;
  }
  CloseHandle(thread);
  return true;
}

}  // namespace ui
