#include "Cp936.h"

#include <windows.h>

#include <algorithm>
#include <climits>

#include "CharacterPrefix.h"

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

namespace {

// Bytes below 0x80 are the same characters in UTF-16: a run of at least kPlainRun of them is
// widened here, several times faster than the platform converts it. Shorter runs go to the
// platform with the bytes around them, so that mixed text is not cut into tiny calls.
constexpr size_t kPlainRun = 64;
// The platform counts in int: it is given at most this much at once.
constexpr size_t kPiece = size_t{1} << 30;

size_t PlainRun(std::string_view text, size_t from) {
  size_t i = from;
  while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80) ++i;
  return i - from;
}

// How much of `text` to give the platform at once: up to the next long plain run, ending after a
// byte below 0x80, where a character begins whichever way the bytes before it pair up.
size_t MixedStretch(std::string_view text) {
  const size_t limit = std::min(text.size(), kPiece);
  size_t safeEnd = 0;
  for (size_t i = 0; i < limit;) {
    if (static_cast<unsigned char>(text[i]) >= 0x80) {
      ++i;
      continue;
    }
    const size_t run = PlainRun(text, i);
    if (run >= kPlainRun) return i + 1;
    i += run;
    safeEnd = i;
  }
  if (limit == text.size()) return limit;
  return safeEnd > 0 ? std::min(safeEnd, limit) : limit;
}

}  // namespace

size_t WideFromCp936Into(std::string_view text, wchar_t* out, size_t capacity) {
  size_t written = 0;
  while (!text.empty()) {
    if (written == capacity) return 0;
    const size_t room = capacity - written;
    size_t size = PlainRun(text, 0);
    if (size >= kPlainRun || size == text.size()) {
      if (size > room) return 0;
      for (size_t i = 0; i < size; ++i) out[written + i] = static_cast<wchar_t>(text[i]);
      written += size;
    } else {
      size = MixedStretch(text);
      const int units =
          MultiByteToWideChar(kCodePage936, 0, text.data(), static_cast<int>(size), out + written,
                              static_cast<int>(std::min(room, size_t{INT_MAX})));
      if (units <= 0) return 0;
      written += static_cast<size_t>(units);
    }
    text.remove_prefix(size);
  }
  return written;
}

size_t WideFromCp936Prefix(std::string_view text, wchar_t* out, size_t capacity) {
  // Each character as the conversion pairs the bytes gives one unit, so `capacity` of them fill
  // the room. Should the platform ever give more, half as many characters are at most `capacity`
  // bytes, which always fit.
  for (size_t characters = capacity; characters > 0; characters /= 2) {
    const std::string_view cut = CharacterPrefix(text, characters);
    const size_t units = WideFromCp936Into(cut, out, capacity);
    if (units > 0 || cut.empty()) return units;
  }
  return 0;
}

}  // namespace logdata
