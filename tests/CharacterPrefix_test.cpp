#include <gtest/gtest.h>

#include <string>

#include "logdata/CharacterPrefix.h"

namespace {

using logdata::CharacterPrefix;

TEST(CharacterPrefix, KeepsWholeCharactersOnly) {
  struct Case {
    std::string text;
    size_t maxCharacters;
    std::string prefix;
  };
  const Case cases[] = {
      {"abcdef", 3, "abc"},
      {"ab", 5, "ab"},
      {"abc", 0, ""},
      {"", 4, ""},
      {"a\xB0\xA1z", 2, "a\xB0\xA1"},       // the pair at the cut stays whole
      {"a\xB0\xA1z", 1, "a"},               // or goes whole
      {"\x81\x81\x81\x81", 1, "\x81\x81"},  // a second byte of 0x80 or above begins nothing
      {"\x80\x41z", 2, "\x80\x41"},        // 0x80 and 0xFF are characters alone
      {"\xFF\xB0\xA1", 2, "\xFF\xB0\xA1"},
      {"\xE4\xB8\x80\xE4", 2, "\xE4\xB8\x80"},  // UTF-8 "一": a pair, then 0x80 alone
      {"\x81 b", 1, "\x81 "},               // a space after a first byte is its second half
      {"ab\xB0", 3, "ab\xB0"},              // a first byte that ends the text stays alone
      {"ab\xB0", 9, "ab\xB0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CharacterPrefix(c.text, c.maxCharacters), c.prefix)
        << '"' << c.text << "\" up to " << c.maxCharacters;
  }
}

}  // namespace
