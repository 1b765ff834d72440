// How a controller document is read into its index: an object of identifiers to values, with the
// JSON reader's refusals (NUL bytes, nesting too deep) and a repeated identifier's last value.
#include "server/controller_answers.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using rescue::server::IndexControllerDocument;

TEST(ControllerDocumentTest, IndexesAnObjectsMembersByIdentifier) {
  const std::string deep = std::string(600, '[') + std::string(600, ']');
  const struct {
    std::string text;
    bool object;
    std::map<std::string, std::string> values;
  } cases[] = {
      {R"({"com.a": "Group1", "com.b": 0, "com.c": true})", true, {{"com.a", "\"Group1\""}, {"com.b", "0"}, {"com.c", "true"}}},
      {R"({"com.a": "Group1", "com.a": "Group2"})", true, {{"com.a", "\"Group2\""}}},
      {R"({"com.a": {"x": [1, 2]}})", true, {{"com.a", R"({"x":[1,2]})"}}},
      {R"({"com.\u0061": 1})", true, {{"com.a", "1"}}},
      {"{}", true, {}},
      {"[1, 0]", false, {}},
      {"\"Group1\"", false, {}},
      {"{\"com.a\": 1", false, {}},
      {std::string("{\"com.a\": 1}\0garbage", 21), false, {}},
      {"{\"com.a\": " + deep + "}", false, {}},
      {"", false, {}},
  };
  for (const auto& c : cases) {
    const auto document = IndexControllerDocument(c.text);
    EXPECT_EQ(document.object, c.object) << c.text.substr(0, 60);
    const std::map<std::string, std::string> values(document.values.begin(), document.values.end());
    EXPECT_EQ(values, c.values) << c.text.substr(0, 60);
  }
}

}  // namespace
