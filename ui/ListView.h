// The log table: a virtual report list view whose cells come from the window's LogRowStore.
#pragma once

#include <windows.h>

#include <cstdint>

#include "MainWindowState.h"

namespace ui {

HWND CreateLogListView(HWND parent, int id, const RECT& rect);

// WM_NOTIFY of the main window: cell texts for painting always, the right click only while
// events are delivered.
LRESULT OnListViewNotify(MainWindowState& state, NMHDR* header, bool eventsEnabled);

// A parse task has published `count` lines; dropped when a later parse has begun.
void OnParseLines(MainWindowState& state, uint64_t generation, size_t count);

}  // namespace ui
