// The report shaped into screen lines: a logged entry that spans lines keeps its first line and
// says how many more it had.
#include "app/ad_report_text.h"

#include <gtest/gtest.h>

namespace {

using rescue::app::OneScreenLineEach;

TEST(AdReportTextTest, MultiLineEntriesShowTheirFirstLineAndTheCountOfTheRest) {
  struct Case {
    std::string entry;
    std::string shown;
  };
  const Case cases[] = {
      {"  plain line", "  plain line"},
      {"", ""},
      {"  jsonString: {\n  \"AllEnabled\": true\n}", "  jsonString: { ... (2 more lines)"},
      {"  two\nlines", "  two ... (1 more line)"},
      {"  ends with a break\n", "  ends with a break"},
      {"  windows\r\nline", "  windows ... (1 more line)"},
  };
  for (const Case& c : cases) {
    const auto lines = OneScreenLineEach({c.entry});
    ASSERT_EQ(lines.size(), 1u) << c.entry;
    EXPECT_EQ(lines[0], c.shown);
  }
  EXPECT_EQ(OneScreenLineEach({"a", "b\nc", "d"}), (std::vector<std::string>{"a", "b ... (1 more line)", "d"}));
}

}  // namespace
