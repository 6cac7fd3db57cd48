#include "CharacterPrefix.h"

namespace logdata {

std::string_view CharacterPrefix(std::string_view text, size_t maxCharacters) {
  size_t end = 0;
  for (size_t characters = 0; characters < maxCharacters && end < text.size(); ++characters) {
    const auto byte = static_cast<unsigned char>(text[end]);
    end += byte >= 0x81 && byte <= 0xFE ? 2 : 1;
  }
  // A first byte that is the text's last byte is a character alone.
  return text.substr(0, end);
}

}  // namespace logdata
