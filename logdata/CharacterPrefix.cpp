#include "CharacterPrefix.h"

namespace logdata {

std::string_view CharacterPrefix(std::string_view text, size_t maxCharacters) {
  size_t end = 0;
  for (size_t characters = 0; characters < maxCharacters && end < text.size(); ++characters) {
    end += static_cast<unsigned char>(text[end]) >= 0x80 ? 2 : 1;
  }
  // A pair whose first byte is the text's last byte is that byte alone.
  return text.substr(0, end);
}

}  // namespace logdata
