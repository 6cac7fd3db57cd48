// Converting without allocating gives what the platform gives for the whole text at once, also
// where the text is handed over in stretches.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "logdata/Cp936.h"

namespace {

std::wstring PlatformWide(const std::string& text) {
  std::wstring wide(text.size(), L'\0');
  wide.resize(
      static_cast<size_t>(MultiByteToWideChar(936, 0, text.data(), static_cast<int>(text.size()),
                                              wide.data(), static_cast<int>(wide.size()))));
  return wide;
}

std::wstring Converted(const std::string& text, size_t capacity) {
  std::wstring wide(capacity, L'\0');
  wide.resize(logdata::WideFromCp936Into(text, wide.data(), capacity));
  return wide;
}

TEST(WideFromCp936Into, GivesWhatThePlatformGivesForTheWholeText) {
  const std::string plain(100, 'p');
  const std::string texts[] = {
      "",
      plain,
      "\xD6\xD0" + plain + "\xCE\xC4",  // pairs around a long plain run
      "\x81" + plain,                   // a pair whose second byte begins the run
      "\x80\x81" + plain,               // 0x80 alone, then a pair into the run
      "\xFF\xB0\xA1" + plain + "\xB0",  // 0xFF alone; a first byte that ends the text
      [] {
        std::string mixed;  // short plain runs between pairs: one stretch
        for (int i = 0; i < 300; ++i)
          mixed +=
              "\xD6\xD0"
              "ab";
        return mixed;
      }(),
  };
  for (const std::string& text : texts) {
    EXPECT_EQ(Converted(text, text.size()), PlatformWide(text)) << text.size() << " bytes";
  }
}

TEST(WideFromCp936Into, WritesNothingUsableWhenTheRoomIsTooSmall) {
  EXPECT_EQ(Converted(std::string(100, 'a'), 99), L"");
  EXPECT_EQ(Converted("\xD6\xD0\xD6\xD0", 1), L"");
  EXPECT_EQ(Converted("\xD6\xD0\xD6\xD0", 2), L"\u4E2D\u4E2D");
}

}  // namespace
