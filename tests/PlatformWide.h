// What the platform itself makes of code page 936 bytes, converted at once: what the program's
// own conversions must match.
#pragma once

#include <windows.h>

#include <string>

inline std::wstring PlatformWide(const std::string& text) {
  std::wstring wide(text.size(), L'\0');
  wide.resize(
      static_cast<size_t>(MultiByteToWideChar(936, 0, text.data(), static_cast<int>(text.size()),
                                              wide.data(), static_cast<int>(wide.size()))));
  return wide;
}
