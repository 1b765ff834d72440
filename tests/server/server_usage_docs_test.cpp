// The README's copy of the configuration server's command line is what the server prints.
#include <gtest/gtest.h>

#include "server/server_options.h"
#include "tests/support/docs_text.h"

namespace {

TEST(ServerUsageDocsTest, TheReadmeShowsTheUsageTextThatHelpPrints) {
  const std::string readme = rescue::testing::ReadSourceFile("README.md");
  EXPECT_EQ(rescue::testing::FencedBlockStartingWith(readme, "usage: rescue-config-server "), rescue::server::ServerUsage())
      << "README.md's block for the configuration server is out of date: put the text of "
         "`rescue-config-server --help` there";
}

}  // namespace
