// The start of a text, cut where a character begins: what a control of limited room can show of
// a field without converting all of it.
#pragma once

#include <cstddef>
#include <string_view>

namespace logdata {

// The first `maxCharacters` characters of `text` (all of it when it has fewer). A byte of 0x80
// or above and the byte after it are one character, so a pair is never split; the cost is in
// proportion to what is kept, not to the length of `text`.
std::string_view CharacterPrefix(std::string_view text, size_t maxCharacters);

}  // namespace logdata
