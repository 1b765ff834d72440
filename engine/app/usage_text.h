#pragma once
// The lines of a program's usage text that tell one command-line option: the option as written
// ("  --frame-time S"), then its help from a fixed column, wrapped under that column. The game and
// the configuration server print their options this way.
#include <string>
#include <string_view>

namespace engine {

inline constexpr std::size_t kUsageHelpColumn = 26;
inline constexpr std::size_t kUsageWidth = 100;

// "  --seconds S             length of a plain headless run ...\n", wrapped at kUsageWidth.
std::string UsageOptionLines(std::string_view written, std::string_view help);

}  // namespace engine
