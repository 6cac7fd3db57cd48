// 复制此项: the selected row's cells, each followed by two spaces, to the clipboard.
#include <string_view>
#include <vector>

#include "Commands.h"
#include "MainWindowState.h"
#include "Texts.h"

namespace ui {

void CopySelectedRow(const Controls& c) {
  try {
    const int columns = ColumnCount(c);
    const int row = SelectedRow(c);
    // The cells are views into the parse's text, which `text` keeps alive while they are copied,
    // even if a new parse replaces the rows meanwhile.
    logdata::LogRowSource text;
    std::vector<std::string_view> pieces;
    pieces.reserve(2 * static_cast<size_t>(columns > 0 ? columns : 0));
    RunOnUiThread(c.window, [&] {
      const logdata::LogRowStore& rows = StateOf(c.window).rows;
      text = rows.source();
      for (int column = 0; column < columns; ++column) {
        pieces.push_back(row >= 0 ? rows.Cell(static_cast<size_t>(row), column)
                                  : std::string_view{});
        pieces.push_back(text::kCellSeparator);
      }
    });
    if (CopyTextToClipboard(pieces)) ShowInfoMessage(text::kCopiedMessage, text::kInfoCaption);
  } catch (...) {
    // No memory on the way: the copy failed, which shows nothing.
  }
}

}  // namespace ui
