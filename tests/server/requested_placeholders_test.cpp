// The checker's list of the places where the game asks for ads follows the game's own calls: a
// new call at a new placeholder, or a call that goes away, shows here.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "server/check/requested_placeholders.h"

namespace {

TEST(RequestedPlaceholdersTest, NameExactlyThePlaceholdersTheGamesCodeAsksFor) {
  std::set<std::string> inCode;
  const std::string use = "PlaceholderName::";
  for (const char* layer : {"game", "menus", "wallet", "scenes", "native"}) {
    const std::filesystem::path folder = std::filesystem::path(RESCUE_SOURCE_DIR) / layer;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
      if (entry.path().extension() != ".cpp") continue;
      // The maker's demo scene tries placeholders of its own; the game never asks for them.
      if (entry.path().filename().string().find("demo") != std::string::npos) continue;
      std::ifstream in(entry.path());
      std::stringstream text;
      text << in.rdbuf();
      const std::string source = text.str();
      for (std::size_t at = source.find(use); at != std::string::npos; at = source.find(use, at + 1)) {
        std::size_t end = at + use.size();
        while (end < source.size() && (std::isalnum(static_cast<unsigned char>(source[end])) || source[end] == '_')) ++end;
        inCode.insert(source.substr(at + use.size(), end - at - use.size()));
      }
    }
  }
  std::set<std::string> listed;
  for (const auto& p : rescue::server::RequestedPlaceholders()) listed.insert(kavo::ToString(p.name));
  EXPECT_EQ(listed, inCode);
}

}  // namespace
