// The checker's list of the places where the game asks for ads follows the game's own calls: a
// new call at a new placeholder, or a call that goes away, shows here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "server/check/requested_placeholders.h"

namespace {

TEST(RequestedPlaceholdersTest, NameExactlyThePlaceholdersTheGamesCodeAsksFor) {
  std::set<std::string> inCode;
  const std::regex use(R"(PlaceholderName::([A-Za-z0-9_]+))");
  for (const char* layer : {"game", "menus", "wallet", "scenes", "native"}) {
    const std::filesystem::path folder = std::filesystem::path(RESCUE_SOURCE_DIR) / layer;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
      if (entry.path().extension() != ".cpp") continue;
      std::ifstream in(entry.path());
      std::stringstream text;
      text << in.rdbuf();
      const std::string source = text.str();
      for (auto it = std::sregex_iterator(source.begin(), source.end(), use); it != std::sregex_iterator(); ++it)
        inCode.insert((*it)[1].str());
    }
  }
  std::set<std::string> listed;
  for (const auto& p : rescue::server::RequestedPlaceholders()) listed.insert(kavo::ToString(p.name));
  EXPECT_EQ(listed, inCode);
}

}  // namespace
