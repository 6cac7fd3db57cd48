#include "Cp936.h"

#include <windows.h>

#include <algorithm>
#include <climits>

namespace logdata {

constexpr UINT kCodePage936 = 936;

std::wstring WideFromCp936(std::string_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int length = MultiByteToWideChar(kCodePage936, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<size_t>(length > 0 ? length : 0), L'\0');
  if (length > 0) MultiByteToWideChar(kCodePage936, 0, text.data(), size, wide.data(), length);
  return wide;
}

std::string Cp936FromWide(std::wstring_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int length =
      WideCharToMultiByte(kCodePage936, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<size_t>(length > 0 ? length : 0), '\0');
  if (length > 0) {
    WideCharToMultiByte(kCodePage936, 0, text.data(), size, narrow.data(), length, nullptr,
                        nullptr);
  }
  return narrow;
}

size_t WideFromCp936Into(std::string_view text, wchar_t* out, size_t capacity) {
  // The platform counts in int: a longer text goes in pieces, each cut after a byte below 0x80,
  // which ends a character whichever way the bytes before it pair up.
  constexpr size_t kPiece = size_t{1} << 30;
  size_t written = 0;
  while (!text.empty()) {
    size_t size = std::min(text.size(), kPiece);
    for (size_t cut = size; size < text.size() && cut > 0; --cut) {
      if (static_cast<unsigned char>(text[cut - 1]) < 0x80) {
        size = cut;
        break;
      }
    }
    if (written == capacity) return 0;
    const int room = static_cast<int>(std::min(capacity - written, size_t{INT_MAX}));
    const int units = MultiByteToWideChar(kCodePage936, 0, text.data(), static_cast<int>(size),
                                          out + written, room);
    if (units <= 0) return 0;
    written += static_cast<size_t>(units);
    text.remove_prefix(size);
  }
  return written;
}

}  // namespace logdata
