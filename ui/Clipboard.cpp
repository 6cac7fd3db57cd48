#include <cstring>

#include "Commands.h"
#include "logdata/Cp936.h"

namespace ui {
namespace {

// The clipboard, open for as long as this lives.
class OpenedClipboard {
 public:
  // Opened for the main window: a clipboard emptied without an owner may refuse new data.
  OpenedClipboard() : open_(OpenClipboard(MainControls().window) != FALSE) {}
  ~OpenedClipboard() {
    if (open_) CloseClipboard();
  }
  OpenedClipboard(const OpenedClipboard&) = delete;
  OpenedClipboard& operator=(const OpenedClipboard&) = delete;
  explicit operator bool() const { return open_; }

 private:
  bool open_;
};

// A block holding exactly the UTF-16 form of `text` and its NUL, converted straight from it; null
// when there is no memory for it or the conversion fails. Other programs read the whole block,
// so it is cut to its text: a pair of bytes gives one unit.
HGLOBAL WideBlockOf(std::string_view text) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
  if (!block) return nullptr;
  auto* wide = static_cast<wchar_t*>(GlobalLock(block));
  const size_t units = wide ? logdata::WideFromCp936Into(text, wide, text.size()) : 0;
  if (!wide || (units == 0 && !text.empty())) {
    if (wide) GlobalUnlock(block);
    GlobalFree(block);
    return nullptr;
  }
  wide[units] = L'\0';
  GlobalUnlock(block);
  if (units == text.size()) return block;
  HGLOBAL exact = GlobalReAlloc(block, (units + 1) * sizeof(wchar_t), GMEM_MOVEABLE);
  if (!exact) GlobalFree(block);
  return exact;
}

// Hands `block` to the open clipboard; false (and the block freed) if it did not take it.
bool Hand(UINT format, HGLOBAL block) {
  if (SetClipboardData(format, block)) return true;
  GlobalFree(block);
  return false;
}

}  // namespace

bool CopyTextToClipboard(const std::vector<std::string_view>& pieces) {
  size_t size = 0;
  for (std::string_view piece : pieces) size += piece.size();
  const OpenedClipboard clipboard;
  if (!clipboard) return false;
  EmptyClipboard();
  // The pieces go straight into the clipboard's block, and the UTF-16 copy (right when pasted on
  // any locale) is converted from there: a row of a huge field is copied once, not once per step.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size + 1);
  if (!block) return false;
  auto* bytes = static_cast<char*>(GlobalLock(block));
  if (!bytes) {
    GlobalFree(block);
    return false;
  }
  char* at = bytes;
  for (std::string_view piece : pieces) {
    if (!piece.empty()) std::memcpy(at, piece.data(), piece.size());
    at += piece.size();
  }
  HGLOBAL wide = WideBlockOf({bytes, size});
  GlobalUnlock(block);
  if (!Hand(CF_TEXT, block)) {
    if (wide) GlobalFree(wide);
    return false;
  }
  if (wide) Hand(CF_UNICODETEXT, wide);
  return true;
}

}  // namespace ui
