// The start of a text, cut where a character begins: what a control of limited room can show of
// a field without converting all of it.
#pragma once

#include <cstddef>
#include <string_view>

namespace logdata {

// The first `maxCharacters` characters of `text` (all of it when it has fewer), as the code page
// 936 conversion pairs the bytes: a first byte (0x81 to 0xFE) and the byte after it are one
// character, every other byte (0x80 and 0xFF included) is one of its own. Each such character
// becomes one UTF-16 unit, so the prefix converts to exactly that many units. The cost is in
// proportion to what is kept, not to the length of `text`.
std::string_view CharacterPrefix(std::string_view text, size_t maxCharacters);

}  // namespace logdata
