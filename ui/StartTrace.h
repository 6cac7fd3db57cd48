// A trace of the program's start, for finding where a start waits or why it fails. Off unless
// the environment variable KESTRUNE_START_TRACE names a file: then each step appends one line to
// it, "<wall clock in ms since 1970> <step> <GetLastError after the step>", so that a script can
// set the lines beside its own clock.
#pragma once

namespace ui {

// Records that `step` has just been done, with the thread's last-error value as it left it.
void TraceStart(const char* step);

}  // namespace ui
