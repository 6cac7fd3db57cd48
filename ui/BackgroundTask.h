// Runs an action on a thread of its own and returns at once. Nothing waits for a task, keeps a
// record of it or stops it; a task whose thread cannot be created is not run (false).
#pragma once

#include <functional>

namespace ui {

bool StartBackgroundTask(std::function<void()> action);

}  // namespace ui
