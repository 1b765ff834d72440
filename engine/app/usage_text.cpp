#include "engine/app/usage_text.h"

#include <sstream>

namespace engine {

std::string UsageOptionLines(std::string_view written, std::string_view help) {
  std::string out;
  std::string line = "  " + std::string(written);
  // An option too long for its column has its help start on the line below.
  if (line.size() + 1 > kUsageHelpColumn) {
    out = line + "\n";
    line.clear();
  }
  bool lineHasWords = false;
  std::istringstream words{std::string(help)};
  for (std::string word; words >> word;) {
    if (lineHasWords && line.size() + 1 + word.size() > kUsageWidth) {
      out += line + "\n";
      line.clear();
      lineHasWords = false;
    }
    if (lineHasWords) {
      line += ' ';
    } else {
      line.resize(kUsageHelpColumn, ' ');
    }
    line += word;
    lineHasWords = true;
  }
  return out + line + "\n";
}

}  // namespace engine
