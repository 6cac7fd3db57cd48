// Operations on the main window's controls. Each may be called from the UI thread or from a
// background task; from a task it is carried out by the UI thread while the task waits, so each
// operation is whole. On a window that no longer exists an operation does nothing and reads
// as empty.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "MainWindow.h"
#include "logdata/LogRowStore.h"

namespace ui {

using logdata::Text;

// Runs `action` on the thread that owns `window`; false when the window is gone.
bool RunOnUiThread(HWND window, const std::function<void()>& action);

Text GetDirText(const Controls& c);
void SetDirText(const Controls& c, const Text& text);

Text GetComboText(const Controls& c);  // the current entry's text, or empty
void AppendComboEntry(const Controls& c, const Text& text);
void SetComboCurrent(const Controls& c, int index);
// Appends paths[next], paths[next + 1], ... to the file list, in order, until `budget` has
// passed (one path at least), and advances `next` past them. Seen from outside, each path is
// followed by making the first entry current. False when the window is gone.
bool AppendComboEntries(const Controls& c, const std::vector<Text>& paths, size_t& next,
                        std::chrono::microseconds budget);

// The table. A parse begins by emptying it; its text and lines then reach the table only while
// no later parse has begun (the generation tells them apart).
// 0 when the window is gone. The rows' source they came from goes to `previous`: the task lets
// go of it (or reuses its memory), so that the UI thread never spends the time that takes.
uint64_t BeginParse(const Controls& c, logdata::LogRowSource& previous);
// The parse's text and the index it appends its lines to; false when a later parse has begun.
bool SetParseSource(const Controls& c, uint64_t generation, logdata::LogRowSource source);
// A parse whose file could not be read after all: its rows go, the table is empty. Returns
// their source, as BeginParse does.
logdata::LogRowSource AbandonParse(const Controls& c, uint64_t generation);
// Tells the table, without waiting, that the parse has published `count` lines.
bool PostParseLines(const Controls& c, uint64_t generation, size_t count);

size_t RowCount(const Controls& c);
int SelectedRow(const Controls& c);  // -1 when no row is selected
int ColumnCount(const Controls& c);
Text CellText(const Controls& c, int row, int column);

}  // namespace ui
