// A notification (WM_NOTIFY) carries a pointer that its receiver reads and writes through, and
// the system does not carry it between processes: any program could send the main window one with
// a pointer of its choosing. The table's own notifications are sent from inside its window
// procedure, on this thread; one that arrives while the table is not in its procedure did not
// come from it and is not read.
#pragma once

#include <windows.h>

namespace ui {

// Starts counting how deep this thread is in `control`'s window procedure, until it is destroyed.
void TrackNotifications(HWND control);

// Whether a tracked control of this thread is inside its window procedure now, so that a
// notification may be its own.
bool MaySendNotification();

}  // namespace ui
