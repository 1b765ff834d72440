// How a usage text lays out an option: its help from the help column, wrapped under it.
#include "engine/app/usage_text.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

TEST(UsageTextTest, HelpStartsAtItsColumnAndWrapsUnderIt) {
  struct Case {
    const char* written;
    std::string help;
    const char* lines;
  } cases[] = {
      {"--headless", "run without a window", "  --headless              run without a window\n"},
      // 74 columns of help fit on the line; one word more goes below, at the column.
      {"--x", std::string(74, 'a'), "  --x                     aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\n"},
      {"--x", std::string(70, 'a') + " bbbb",
       "  --x                     aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\n"
       "                          bbbb\n"},
      // An option that reaches the column leaves a blank before its help, or starts it below.
      {"--export-static DIR OUT", "copy", "  --export-static DIR OUT copy\n"},
      {"--export-static-to DIR OUT", "copy", "  --export-static-to DIR OUT\n                          copy\n"},
      {"--help", "", "  --help\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::UsageOptionLines(c.written, c.help), c.lines) << c.written;
}

TEST(UsageTextTest, NoLineOfALongHelpPassesTheWidth) {
  std::string help;
  for (int i = 0; i < 60; ++i) help += "word" + std::to_string(i) + " ";
  std::istringstream lines(engine::UsageOptionLines("--long S", help));
  int count = 0;
  for (std::string line; std::getline(lines, line); ++count) {
    EXPECT_LE(line.size(), engine::kUsageWidth) << line;
    if (count > 0) {
      EXPECT_EQ(line.find_first_not_of(' '), engine::kUsageHelpColumn) << line;
    }
  }
  EXPECT_GT(count, 3);
}

}  // namespace
