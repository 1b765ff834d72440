// The configuration server's command line: the forms of its three modes, read into the options.
#include "server/server_options.h"

#include <gtest/gtest.h>

namespace {

using rescue::server::ParseServerOptions;

// Calls ParseServerOptions on argument lists, with no process started. An accepted list gives a
// result that tests as true and carries the values, while a refused one gives a false result and
// leaves its reason in `error`. The first test reads one list per mode and the two help flags, and
// the second runs a table of refused lists against the exact wording.
TEST(ServerOptionsTest, EachModeReadsItsValues) {
  std::string error;
  auto serve = ParseServerOptions({"--content", "c", "--bind", "0.0.0.0", "--port", "0", "--tls-cert", "a.pem",
                                   "--tls-key", "k.pem"},
                                  error);
  ASSERT_TRUE(serve) << error;
  EXPECT_EQ(serve->content, "c");
  EXPECT_EQ(serve->bind, "0.0.0.0");
  EXPECT_EQ(serve->port, 0);
  EXPECT_EQ(serve->tlsCert, "a.pem");
  EXPECT_EQ(serve->tlsKey, "k.pem");

  auto check = ParseServerOptions({"--check", "c", "--identifier", "com.a", "--identifier", "com.b"}, error);
  ASSERT_TRUE(check) << error;
  EXPECT_EQ(check->check, "c");
  // A repeated --identifier adds to the list in the order given; if the later one replaced the
  // earlier, just com.b would be left.
  EXPECT_EQ(check->identifiers, (std::vector<std::string>{"com.a", "com.b"}));

  auto exported = ParseServerOptions({"--export-static", "c", "out"}, error);
  ASSERT_TRUE(exported) << error;
  EXPECT_EQ(exported->exportFrom, "c");
  EXPECT_EQ(exported->exportTo, "out");

  for (const char* help : {"--help", "-h"}) {
    auto o = ParseServerOptions({help, "--port", "1"}, error);
    ASSERT_TRUE(o) << help << ": " << error;
    EXPECT_TRUE(o->help) << "help needs no mode";
  }
}

TEST(ServerOptionsTest, ALineItCannotUseIsRefusedWithTheReason) {
  const struct {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{"--export-static", "c"}, "--export-static needs a value"},
      {{"--export-static", "c", ""}, "--export-static needs a value"},
      {{"--content", ""}, "--content needs a value"},
      {{"--content", "c", "--bind"}, "--bind needs a value"},
      {{"--export-static", "c", "out", "--bind", "x"}, "--export-static takes no other option"},
      {{"--export-static", "c", "out", "--identifier", "x"}, "--export-static takes no other option"},
      {{"--content", "c", "--identifier", "x"}, "--identifier goes with --check"},
      {{"--check", "c", "--tls-cert", "a", "--tls-key", "b"}, "--check takes only --identifier"},
      {{"--content", "c", "--port", "-1"}, "--port needs a number from 0 to 65535, not -1"},
      {{"--content", "c", "-x"}, "unknown argument -x"},
  };
  for (const auto& c : cases) {
    // A fresh string for each row, so that a reason left by an earlier row cannot pass for this
    // one's.
    std::string error;
    EXPECT_FALSE(ParseServerOptions(c.args, error)) << c.error;
    // The whole text is compared, so a reworded reason has to be changed here too.
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
