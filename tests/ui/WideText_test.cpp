// Log text whose UTF-16 form has fewer or more units than it has characters: code page 936 pairs
// give one unit, but 0x80 and 0xFF are characters alone, so UTF-8 Chinese (一 is E4 B8 80) and
// "\x80A" give more units than the program's pairs. What leaves the program is checked as its
// receiver gets it: a cell as the list view asks for it, the clipboard's blocks whole, as
// another program reads them.
#include <windows.h>

#include <commctrl.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "../PlatformWide.h"
#include "MessageBoxWatcher.h"
#include "OtherProgram.h"
#include "ScratchDir.h"
#include "WindowFixture.h"
#include "ui/Controls.h"
#include "ui/Layout.h"

namespace ui_testing {
namespace {

std::string Repeated(const std::string& piece, size_t times) {
  std::string text;
  for (size_t i = 0; i < times; ++i) text += piece;
  return text;
}

std::string ReadFileBytes(const std::wstring& path) {
  std::ifstream in(std::filesystem::path(path), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The text a cell shows when the list asks for it with room for `room` units.
std::wstring CellInRoom(HWND list, int row, int column, int room) {
  std::wstring buffer(static_cast<size_t>(room), L'#');
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = buffer.data();
  item.cchTextMax = room;
  SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
  return buffer.c_str();
}

// /新闻/一、二。.htm in UTF-8, as IIS writes a cs-uri-stem: 一, 、 and 。 end in 0x80 to 0x82.
const std::string kUtf8Stem =
    "/\xE6\x96\xB0\xE9\x97\xBB/\xE4\xB8\x80\xE3\x80\x81\xE4\xBA\x8C\xE3\x80\x82.htm";

class WideTextTest : public MainWindowTest {
 protected:
  // Parses a log of one line per row of `rows` (each field separated by one space).
  void Parse(const std::string& log, size_t rows) {
    dir_.Write(L"u_ex171127.log", log);
    SetDir(dir_.Root());
    SendMessageW(Control(ui::kRefreshButtonId), BM_CLICK, 0, 0);
    SendMessageW(Control(ui::kParseButtonId), BM_CLICK, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return ui::RowCount(c_) == rows; }));
  }

  ScratchDir dir_;
};

// A cell shows the start of its text, as much as the list's room holds, for texts of one unit
// less than the room, as many as the room, and one more. Cutting by the program's pairs and then
// converting overflowed the room for such texts, and the whole cell was shown empty.
TEST_F(WideTextTest, ALongCellShowsTheStartOfItsTextWhateverItsCharacters) {
  // Each row's one cell: `piece` repeated (after an "x" or not, for both parities) and cut where
  // a character of the program's ends (a byte of 0x80 or above and the next are one: a line
  // cut elsewhere would take its line end into its last pair), with `room` - 2 to `room` units.
  struct Piece {
    const char* name;
    std::string bytes;
  };
  const Piece pieces[] = {
      {"0x80 pairs",
       "\x80"
       "A"},
      {"0xFF then a pair", "\xFF\xD6\xD0"},
      {"ordinary pairs", "\xD6\xD0"},
      {"UTF-8 Chinese stem", kUtf8Stem},
  };
  const int rooms[] = {260, 512};  // room - 1 units fit, with the NUL
  std::string log;
  std::vector<std::string> cells;
  std::vector<const char*> names;
  for (const Piece& piece : pieces) {
    const std::string repeated = Repeated(piece.bytes, 1100 / piece.bytes.size());
    for (const std::string& source : {repeated, "x" + repeated}) {
      for (size_t end = 0; end < source.size();
           end += static_cast<unsigned char>(source[end]) >= 0x80 ? 2 : 1) {
        const size_t units = PlatformWide(source.substr(0, end)).size();
        for (const int room : rooms) {
          if (units + 2 < static_cast<size_t>(room) || units > static_cast<size_t>(room)) continue;
          cells.push_back(source.substr(0, end));
          names.push_back(piece.name);
          log += cells.back() + "\r\n";
        }
      }
    }
  }
  ASSERT_NO_FATAL_FAILURE(Parse(log, cells.size()));
  for (size_t row = 0; row < cells.size(); ++row) {
    const std::wstring whole = PlatformWide(cells[row]);
    for (const int room : rooms) {
      const std::wstring shown = CellInRoom(c_.listView, static_cast<int>(row), 0, room);
      EXPECT_EQ(shown, whole.substr(0, static_cast<size_t>(room - 1)))
          << names[row] << ", " << whole.size() << " units in room for " << room;
    }
  }
}

// Both clipboard blocks hold exactly their text and its NUL: the UTF-16 block was sized by the
// row's bytes and its end, past the NUL, left as the memory happened to be.
TEST_F(WideTextTest, CopiedRowsClipboardBlocksHoldExactlyTheirTextAsAnotherProgramReadsThem) {
  const std::string row = "2017-11-27 08:00:01 10.0.0.5 GET " + kUtf8Stem +
                          " q=\xD6\xD0\xCE\xC4 80 \xD5\xC5\xC8\xFD 1.2.3.4 UA\x80x 200 0 0 15";
  ASSERT_NO_FATAL_FAILURE(Parse(row + "\r\n", 1));
  LVITEMW selected{};
  selected.stateMask = selected.state = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageW(c_.listView, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&selected));
  MessageBoxWatcher boxes(c_.window);
  SendMessageW(c_.window, WM_COMMAND, MAKEWPARAM(ui::kCopyRowItemId, 0), 0);
  ASSERT_EQ(boxes.Seen().size(), 1u);

  std::string text;  // each field followed by two spaces
  for (size_t start = 0;;) {
    const size_t end = row.find(' ', start);
    text += row.substr(start, end - start) + "  ";
    if (end == std::string::npos) break;
    start = end + 1;
  }
  ASSERT_EQ(RunOtherProgram(L"saveclipboard \"" + dir_.Root() + L"\""), 0);

  EXPECT_EQ(ReadFileBytes(dir_.Root() + L"\\text.bin"), text + '\0');
  const std::wstring wide = PlatformWide(text) + L'\0';
  EXPECT_EQ(ReadFileBytes(dir_.Root() + L"\\unicode.bin"),
            std::string(reinterpret_cast<const char*>(wide.data()), wide.size() * sizeof(wchar_t)));
}

}  // namespace
}  // namespace ui_testing
