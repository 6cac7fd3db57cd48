// Converting without allocating gives what the platform gives for the whole text at once, also
// where the text is handed over in stretches.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "PlatformWide.h"
#include "logdata/Cp936.h"

namespace {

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

std::string Repeated(const std::string& piece, size_t times) {
  std::string text;
  for (size_t i = 0; i < times; ++i) text += piece;
  return text;
}

// A cell cut to the list's room shows the start of what the whole cell converts to, also where
// one pair of bytes becomes two units (0x80 and 0xFF stand alone), as in UTF-8 Chinese text.
TEST(WideFromCp936Prefix, GivesTheStartOfTheWholeConversionAsFarAsItFits) {
  const std::string texts[] = {
      Repeated("\x80"
               "A",
               200),
      Repeated("\xFF\xD6\xD0", 150),
      Repeated("\xD6\xD0", 300),
      "x" + Repeated("\xD6\xD0", 300),
      // /新闻/一、二。.htm in UTF-8, as IIS writes a cs-uri-stem.
      Repeated("/\xE6\x96\xB0\xE9\x97\xBB/\xE4\xB8\x80\xE3\x80\x81\xE4\xBA\x8C\xE3\x80\x82.htm",
               40),
      std::string(200, 'p') + Repeated("\xE4\xB8\x80", 100),
  };
  for (const std::string& text : texts) {
    const std::wstring whole = PlatformWide(text);
    for (const size_t capacity :
         {whole.size() - 1, whole.size(), whole.size() + 1, size_t{259}, size_t{260}, size_t{1}}) {
      std::wstring shown(capacity, L'\0');
      shown.resize(logdata::WideFromCp936Prefix(text, shown.data(), capacity));
      EXPECT_EQ(shown, whole.substr(0, capacity)) << text.size() << " bytes in " << capacity;
    }
  }
  wchar_t none = L'?';
  EXPECT_EQ(logdata::WideFromCp936Prefix("abc", &none, 0), 0u);
  EXPECT_EQ(logdata::WideFromCp936Prefix("", &none, 1), 0u);
}

}  // namespace
