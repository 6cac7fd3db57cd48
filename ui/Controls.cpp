#include "Controls.h"

#include <commctrl.h>

#include <algorithm>

#include "MainWindowState.h"
#include "logdata/Cp936.h"

namespace ui {

using logdata::Cp936FromWide;
using logdata::WideFromCp936;

Text GetDirText(const Controls& c) {
  Text text;
  RunOnUiThread(c.window, [&] {
    const int length = GetWindowTextLengthW(c.dirEdit);
    std::wstring wide(static_cast<size_t>(length) + 1, L'\0');
    wide.resize(static_cast<size_t>(GetWindowTextW(c.dirEdit, wide.data(), length + 1)));
    text = Cp936FromWide(wide);
  });
  return text;
}

void SetDirText(const Controls& c, const Text& text) {
  RunOnUiThread(c.window, [&] { SetWindowTextW(c.dirEdit, WideFromCp936(text).c_str()); });
}

Text GetComboText(const Controls& c) {
  Text text;
  RunOnUiThread(c.window, [&] {
    const auto index = SendMessageW(c.combo, CB_GETCURSEL, 0, 0);
    if (index < 0) return;
    const auto length = SendMessageW(c.combo, CB_GETLBTEXTLEN, index, 0);
    if (length <= 0) return;
    std::wstring wide(static_cast<size_t>(length) + 1, L'\0');
    SendMessageW(c.combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(wide.data()));
    wide.resize(static_cast<size_t>(length));
    text = Cp936FromWide(wide);
  });
  return text;
}

uint64_t BeginParse(const Controls& c, logdata::LogRowSource& previous) {
  uint64_t generation = 0;
  RunOnUiThread(c.window, [&] {
    logdata::LogRowStore& rows = StateOf(c.window).rows;
    previous = rows.Clear();
    generation = rows.Reset();
    SendMessageW(c.listView, LVM_SETITEMCOUNT, 0, 0);
  });
  return generation;
}

bool SetParseSource(const Controls& c, uint64_t generation, logdata::LogRowSource source) {
  bool current = false;
  RunOnUiThread(c.window, [&] {
    logdata::LogRowStore& rows = StateOf(c.window).rows;
    current = rows.generation() == generation;
    if (current) rows.SetSource(std::move(source));
  });
  return current;
}

logdata::LogRowSource AbandonParse(const Controls& c, uint64_t generation) {
  logdata::LogRowSource taken;
  RunOnUiThread(c.window, [&] {
    logdata::LogRowStore& rows = StateOf(c.window).rows;
    if (rows.generation() != generation) return;
    taken = rows.Clear();
    SendMessageW(c.listView, LVM_SETITEMCOUNT, 0, 0);
  });
  return taken;
}

bool PostParseLines(const Controls& c, uint64_t generation, size_t count) {
  return PostMessageW(c.window, kParseLinesMessage, static_cast<WPARAM>(generation),
                      static_cast<LPARAM>(count)) != FALSE;
}

size_t RowCount(const Controls& c) {
  size_t count = 0;
  RunOnUiThread(c.window, [&] { count = StateOf(c.window).rows.RowCount(); });
  return count;
}

int SelectedRow(const Controls& c) {
  int row = -1;
  RunOnUiThread(c.window, [&] {
    row = static_cast<int>(SendMessageW(c.listView, LVM_GETNEXTITEM, static_cast<WPARAM>(-1),
                                        MAKELPARAM(LVNI_SELECTED, 0)));
  });
  return row;
}

int ColumnCount(const Controls& c) {
  int count = 0;
  RunOnUiThread(c.window, [&] {
    const auto header = reinterpret_cast<HWND>(SendMessageW(c.listView, LVM_GETHEADER, 0, 0));
    count = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
  });
  return count;
}

Text CellText(const Controls& c, int row, int column) {
  Text text;
  RunOnUiThread(c.window, [&] {
    if (row >= 0 && column >= 0) text = Text(StateOf(c.window).rows.Cell(row, column));
  });
  return text;
}

}  // namespace ui
