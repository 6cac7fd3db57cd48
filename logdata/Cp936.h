// Conversion between code page 936 bytes and UTF-16, done explicitly at every Win32 call so that
// behaviour does not depend on the system's ANSI code page. Windows only.
#pragma once

#include <string>
#include <string_view>

namespace logdata {

std::wstring WideFromCp936(std::string_view text);
std::string Cp936FromWide(std::wstring_view text);

// Converts `text` into `out`, which has room for `capacity` units, without allocating; returns
// how many units it wrote, or 0 when they do not fit. A byte never gives more than one unit (a
// pair gives one, but 0x80 and 0xFF are characters alone, so "\x80A" gives two), so `capacity` =
// text.size() always suffices. Texts of 2 GiB and more are converted too.
size_t WideFromCp936Into(std::string_view text, wchar_t* out, size_t capacity);

// Converts as much of the start of `text` as `out` has room for, cut where a character begins,
// without allocating; returns how many units it wrote. Something is written whenever `text` and
// the room are not empty; the units are always the start of the whole text's conversion.
size_t WideFromCp936Prefix(std::string_view text, wchar_t* out, size_t capacity);

}  // namespace logdata
