// Finding log files under a directory tree.
#pragma once

#include <functional>

#include "LogTable.h"

namespace logdata {

// Walks `directory` and all of its subdirectories, depth first, and calls onFound(dir, name) for
// every file whose name matches `pattern` (wildcards * and ?), a directory's own files before its
// subdirectories. `dir` ends in a backslash; dir + name is the file's path. Subdirectories whose
// names begin with a full stop are not entered, nor is a directory link that leads back to a
// directory being walked. Waiting messages of the calling thread are
// dispatched after each subdirectory entry; the walk stops early when that takes the thread's
// quit message. Nothing is reported on failure. `onListed`, if given, is called once a
// directory's files have all been reported, before any message is dispatched: a caller that
// keeps reports back until then shows the same as one that acts on each at once.
void ScanLogDirectory(
    const Text& directory, const Text& pattern,
    const std::function<void(const Text& directory, const Text& fileName)>& onFound,
    const std::function<void()>& onListed = {});

// Dispatches every message waiting in the calling thread's queue and returns when it is empty.
// False when it took the thread's quit message instead: the message is posted again for the
// thread's message loop, and a walk on that thread stops, since the program is ending.
bool PumpPendingMessages();

// How PumpPendingMessages hands on each message it takes; `message` points to the platform's
// message record (MSG on Windows). By default the message is translated and dispatched. A viewer
// installs the routine of its own message loop, so that a message taken in the middle of a walk
// is treated as it would be there. Null restores the default.
using MessageProcessor = void (*)(const void* message);
void SetMessageProcessor(MessageProcessor processor);

}  // namespace logdata
