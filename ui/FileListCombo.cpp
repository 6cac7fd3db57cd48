// Filling the file list. Each path goes in at the end, the first entry is made current, and the
// dropped list grows to show the widest entry whole. A refresh of a big tree appends many
// thousands of paths, so a batch pays for its device context, its redrawing and its selection
// once, not once per path.
#include <algorithm>

#include "Controls.h"
#include "MainWindowState.h"
#include "logdata/Cp936.h"

namespace ui {
namespace {

using Clock = std::chrono::steady_clock;
using logdata::WideFromCp936;

// Widths of texts in a control's font, through one device context for the whole batch.
class TextMeasure {
 public:
  explicit TextMeasure(HWND control)
      : control_(control),
        dc_(GetDC(control)),
        old_(SelectObject(dc_, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)))) {}
  ~TextMeasure() {
    SelectObject(dc_, old_);
    ReleaseDC(control_, dc_);
  }
  TextMeasure(const TextMeasure&) = delete;
  TextMeasure& operator=(const TextMeasure&) = delete;

  int Width(const std::wstring& text) const {
    SIZE size{};
    GetTextExtentPoint32W(dc_, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
  }

 private:
  HWND control_;
  HDC dc_;
  HGDIOBJ old_;
};

// The combo box keeps its size, but its dropped list is as wide as the widest path (with room
// for the scroll bar and the list's frame), no wider than the screen: the daily logs of a site
// differ only at the end of their paths.
void FitDroppedListTo(HWND combo, int widest) {
  const int padding = GetSystemMetrics(SM_CXVSCROLL) + 4 * GetSystemMetrics(SM_CXEDGE);
  const int dropped = std::min(widest + padding, GetSystemMetrics(SM_CXSCREEN));
  SendMessageW(combo, CB_SETDROPPEDWIDTH, static_cast<WPARAM>(dropped), 0);
}

// Appends one entry and keeps `widest` up to date.
void AddEntry(HWND combo, const TextMeasure& measure, const Text& path, int& widest) {
  const std::wstring entry = WideFromCp936(path);
  SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
  widest = std::max(widest, measure.Width(entry));
}

// A batch of entries: the field and the list are drawn once, after the batch, not after every
// entry. However the batch ends (an allocation can fail half-way), the first entry is made
// current and drawing is turned back on; a combo box left with drawing off would stay blank.
class EntryBatch {
 public:
  explicit EntryBatch(HWND combo) : combo_(combo) { SendMessageW(combo_, WM_SETREDRAW, FALSE, 0); }
  ~EntryBatch() {
    // Once per batch, not per entry: nothing else runs on the UI thread in between, so nobody
    // can see the difference, and making an entry current redraws the field each time.
    SendMessageW(combo_, CB_SETCURSEL, 0, 0);
    SendMessageW(combo_, WM_SETREDRAW, TRUE, 0);
    RedrawWindow(combo_, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    if (GetComboBoxInfo(combo_, &info) && info.hwndList) {
      InvalidateRect(info.hwndList, nullptr, TRUE);
    }
  }
  EntryBatch(const EntryBatch&) = delete;
  EntryBatch& operator=(const EntryBatch&) = delete;

 private:
  HWND combo_;
};

void AppendOnUiThread(const Controls& c, const std::vector<Text>& paths, size_t& next,
                      Clock::time_point end) {
  const HWND combo = c.combo;
  MainWindowState& state = StateOf(c.window);
  int widest = state.widestFileEntry;
  const EntryBatch batch(combo);
  {
    const TextMeasure measure(combo);
    do {
      AddEntry(combo, measure, paths[next], widest);
    } while (++next < paths.size() && Clock::now() < end);
  }
  if (widest > state.widestFileEntry) {
    state.widestFileEntry = widest;
    FitDroppedListTo(combo, widest);
  }
}

}  // namespace

bool AppendComboEntries(const Controls& c, const std::vector<Text>& paths, size_t& next,
                        std::chrono::microseconds budget) {
  if (next >= paths.size()) return true;
  return RunOnUiThread(c.window, [&] { AppendOnUiThread(c, paths, next, Clock::now() + budget); });
}

void AppendComboEntry(const Controls& c, const Text& text) {
  RunOnUiThread(c.window, [&] {
    MainWindowState& state = StateOf(c.window);
    int widest = state.widestFileEntry;
    AddEntry(c.combo, TextMeasure(c.combo), text, widest);
    if (widest == state.widestFileEntry) return;
    state.widestFileEntry = widest;
    FitDroppedListTo(c.combo, widest);
  });
}

void SetComboCurrent(const Controls& c, int index) {
  RunOnUiThread(c.window, [&] { SendMessageW(c.combo, CB_SETCURSEL, index, 0); });
}

}  // namespace ui
