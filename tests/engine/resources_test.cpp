/*
 * Checks the resource lookup through its static interface: overrides added, replaced, hidden and
 * cleared, and the names it lists. Overrides and log sinks are shared by the whole process, so the
 * fixture clears the overrides before and after each test and registers its own sink for that
 * time. The tests then judge both the returned values and the warnings that reached the sink.
 */
#include "engine/resources/resources.h"

#include <algorithm>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/app/log.h"

namespace engine {
namespace {

// Names no asset will ever carry, so these tests hold whatever assets/ contains.
constexpr const char* kAbsent = "NoSuchResource_7f3a";
constexpr const char* kAdded = "TestOnlyResource_7f3a";

bool Lists(const std::string& name) {
  // One call supplies both iterators; two calls to Names() could give iterators into different
  // lists.
  auto names = Resources::Names();
  return std::find(names.begin(), names.end(), name) != names.end();
}

class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Resources::ClearOverrides();
    Log::AddSink(log_);
  }
  void TearDown() override {
    Log::RemoveSink(log_);
    Resources::ClearOverrides();
  }
  std::shared_ptr<MemoryLogSink> log_ = std::make_shared<MemoryLogSink>();
};

TEST_F(ResourcesTest, AnAbsentNameGivesNoTextAndAWarning) {
  EXPECT_EQ(Resources::LoadText(kAbsent), std::nullopt);
  // ASSERT stops the test if there is no line, since the next checks index Lines()[0].
  ASSERT_EQ(log_->Lines().size(), 1u);
  EXPECT_EQ(log_->Lines()[0].level, LogLevel::Warning);
  EXPECT_EQ(log_->Lines()[0].text, std::string("Resource not found: ") + kAbsent);
  EXPECT_FALSE(Lists(kAbsent));
}

TEST_F(ResourcesTest, AnOverrideAddsANameUntilCleared) {
  Resources::Override(kAdded, "first");
  // The length 7 keeps the NUL in the middle; without it the text would end at "sec".
  Resources::Override(kAdded, std::string("sec\0ond", 7));
  EXPECT_EQ(Resources::LoadText(kAdded), std::string("sec\0ond", 7));
  EXPECT_TRUE(Lists(kAdded));
  EXPECT_EQ(log_->Lines().size(), 0u);

  Resources::ClearOverrides();
  EXPECT_EQ(Resources::LoadText(kAdded), std::nullopt);
  EXPECT_FALSE(Lists(kAdded));
}

TEST_F(ResourcesTest, AnEmptyOverrideIsStillAResource) {
  Resources::Override(kAdded, "");
  // A present but empty text equals ""; std::nullopt does not.
  EXPECT_EQ(Resources::LoadText(kAdded), "");
  EXPECT_TRUE(Lists(kAdded));
  EXPECT_FALSE(log_->Contains("Resource not found"));
}

TEST_F(ResourcesTest, HidingANameMakesItAbsent) {
  Resources::Override(kAdded, "text");
  Resources::Override(kAdded, std::nullopt);
  EXPECT_EQ(Resources::LoadText(kAdded), std::nullopt);
  EXPECT_TRUE(log_->Contains(std::string("Resource not found: ") + kAdded));
  EXPECT_FALSE(Lists(kAdded));

  Resources::Override(kAdded, "back");
  EXPECT_EQ(Resources::LoadText(kAdded), "back");
}

TEST_F(ResourcesTest, EveryListedNameLoadsAndIsListedOnce) {
  // Guarantees at least one name, so the loop below has something to load.
  Resources::Override(kAdded, "x");
  auto names = Resources::Names();
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  // Sorted order puts equal names side by side, so comparing neighbours finds every duplicate.
  EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
  for (const auto& name : names) EXPECT_TRUE(Resources::LoadText(name).has_value()) << name;
  EXPECT_FALSE(log_->Contains("Resource not found"));
}

}  // namespace
}  // namespace engine
