// The README's command line and docs/scenarios.md's command tables say what the program's own
// tables say: each is written out from its table and compared with the copy in the docs.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/scenario_command.h"
#include "tests/support/docs_text.h"

namespace {

using rescue::app::ScenarioCommandGroup;
using rescue::testing::FencedBlockStartingWith;
using rescue::testing::ReadSourceFile;
using rescue::testing::TablesWithHeader;

TEST(CommandDocsTest, TheReadmeShowsTheUsageTextThatHelpPrints) {
  const std::string readme = ReadSourceFile("README.md");
  EXPECT_EQ(FencedBlockStartingWith(readme, "usage: rescue [options]\n"), rescue::app::UsageText())
      << "README.md's command line block is out of date: put the text of `rescue --help` there";
}

TEST(CommandDocsTest, TheScenarioPageShowsTheCommandTables) {
  const std::vector<std::string> tables = TablesWithHeader(ReadSourceFile("docs/scenarios.md"), "| command | meaning |");
  ASSERT_EQ(tables.size(), 2u) << "docs/scenarios.md: the game's commands, then the ad networks' commands";
  EXPECT_EQ(tables[0], rescue::app::ScenarioCommandTable(ScenarioCommandGroup::Game));
  EXPECT_EQ(tables[1], rescue::app::ScenarioCommandTable(ScenarioCommandGroup::Ads));
}

// A second entry of a name would never run, and a bar in a meaning would split its row of the
// table; every command can be found by its name and runs something.
TEST(CommandDocsTest, EveryScenarioCommandIsFoundByItsNameAndWritesOneRowPerForm) {
  std::set<std::string_view> names;
  for (const rescue::app::ScenarioCommand& command : rescue::app::ScenarioCommands()) {
    EXPECT_TRUE(names.insert(command.name).second) << "a second entry for " << command.name;
    EXPECT_EQ(rescue::app::FindScenarioCommand(command.name), &command) << command.name;
    EXPECT_NE(command.run, nullptr) << command.name;
    ASSERT_FALSE(command.forms.empty()) << command.name;
    for (const rescue::app::ScenarioForm& form : command.forms) {
      EXPECT_EQ(form.meaning.find('|'), std::string_view::npos) << command.name << ": " << form.meaning;
      EXPECT_FALSE(form.meaning.empty()) << command.name;
    }
  }
  EXPECT_EQ(rescue::app::FindScenarioCommand("jump"), nullptr);
  EXPECT_EQ(rescue::app::FindScenarioCommand("expect"), nullptr) << "names match whole, not by their start";
}

TEST(CommandDocsTest, FormsWithAlternativesAreWrittenOutOnePerAlternative) {
  const std::string game = rescue::app::ScenarioCommandTable(ScenarioCommandGroup::Game);
  EXPECT_NE(game.find("| `expect-pref KEY N` / `expect-pref KEY absent` |"), std::string::npos) << game;
  EXPECT_NE(game.find("| `until-active PATH [S]` |"), std::string::npos) << game;
  EXPECT_NE(game.find("| `clear-prefs` |"), std::string::npos) << game;
  const std::string ads = rescue::app::ScenarioCommandTable(ScenarioCommandGroup::Ads);
  EXPECT_NE(ads.find("| `ads NETWORK end finish` / `ads NETWORK end skip` / `ads NETWORK end fail` |"),
            std::string::npos)
      << ads;
  const auto* adsCommand = rescue::app::FindScenarioCommand("ads");
  ASSERT_NE(adsCommand, nullptr);
  EXPECT_EQ(rescue::app::ScenarioUsage(*adsCommand),
            "ads NETWORK fill yes|no, ads NETWORK end finish|skip|fail or ads close");
}

}  // namespace
