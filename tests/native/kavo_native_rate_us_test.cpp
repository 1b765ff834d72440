// The rate-us helper opens the store app's page of this app through the engine's opener, and
// only for a plain package identifier: anything else never reaches a link.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/application.h"
#include "native/kavo_native_rate_us.h"
#include "tests/support/engine_fixture.h"

namespace {

// The opened links and the identifier belong to the whole process, so the fixture empties the list
// on both sides of a test and puts back the identifier it found.
class RateUsTest : public rescue::testing::EngineTest {
 protected:
  RateUsTest() { engine::Application::ClearOpenedLinks(); }
  ~RateUsTest() override {
    engine::Application::ClearOpenedLinks();
    engine::Application::SetIdentifier(saved);
  }
  // Read while the members are initialised, before a test body can set an identifier of its own.
  const std::string saved = engine::Application::identifier();
};

struct RateUsCase {
  std::string identifier;
  std::vector<std::string> opened;
};

TEST_F(RateUsTest, OpensTheStorePageOfAPlainIdentifierOnly) {
  // 255 characters is the longest identifier that still opens a page; the last row adds one more
  // 'a', 256 in all, and opens nothing.
  const std::string longest(255, 'a');
  const std::vector<RateUsCase> cases = {
      {"com.example.rescue", {"market://details?id=com.example.rescue"}},
      {"com.Kavo_Games.Rescue2", {"market://details?id=com.Kavo_Games.Rescue2"}},
      {longest, {"market://details?id=" + longest}},
      {"com.example/../../evil", {}},
      {"com.example.rescue&referrer=x", {}},
      {"com.example.rescue#x", {}},
      {"com.example.\"rescue\"", {}},
      {"com.example.rescue'", {}},
      {"com example rescue", {}},
      {"com.example.rescue\n", {}},
      {"com.exämple.rescue", {}},
      {"", {}},
      {longest + "a", {}},
  };
  for (const RateUsCase& c : cases) {
    engine::Application::ClearOpenedLinks();
    engine::Application::SetIdentifier(c.identifier);
    // Marked for each row, so that a refusal logged for an earlier row cannot stand in for this
    // one's.
    log->Mark();
    kavo::KavoNativeRateUs::openNativeRateUs();
    EXPECT_EQ(engine::Application::openedLinks(), c.opened) << c.identifier;
    // Checked both ways: a row that opens a link must not log the refusal, and a row that opens
    // none must.
    EXPECT_EQ(LogHas("not a plain identifier"), c.opened.empty()) << c.identifier;
  }
}

}  // namespace
