/*
 * Copies a text byte by byte, writing control characters as visible escapes; bytes from 0x80 up
 * pass unchanged, which keeps UTF-8 intact.
 */
#include "engine/app/control_characters.h"

namespace engine {

std::string ShowControlCharacters(const std::string& text) {
  std::string shown;
  shown.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      // Doubled so that a typed backslash and n stay distinct from a real newline.
      case '\\': shown += "\\\\"; break;
      case '\r': shown += "\\r"; break;
      case '\n': shown += "\\n"; break;
      case '\t': shown += "\\t"; break;
      case '\0': shown += "\\0"; break;
      default:
        if (byte < 0x20 || byte == 0x7f) {
          static constexpr char kHex[] = "0123456789abcdef";
          shown += "\\x";
          // High four bits first: 0x1b becomes "1", then "b".
          shown += kHex[byte >> 4];
          shown += kHex[byte & 15];
        } else {
          shown += c;
        }
    }
  }
  return shown;
}

}  // namespace engine
