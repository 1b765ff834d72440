#include "menus/store_links.h"

#include <gtest/gtest.h>

#include <string>

namespace rescue::store {
namespace {

struct EncodeCase {
  std::string in;
  std::string out;
};

TEST(StoreLinksTest, UrlEncodeKeepsOnlyUnreservedCharacters) {
  const EncodeCase cases[] = {
      {"KavoGames", "KavoGames"},
      {"Kavo Games & Co", "Kavo%20Games%20%26%20Co"},
      {"a-b_c.d~e", "a-b_c.d~e"},
      {"id=1?x#y/z+", "id%3D1%3Fx%23y%2Fz%2B"},
      {"\xC3\xA9t\xC3\xA9", "%C3%A9t%C3%A9"},  // UTF-8 bytes one by one
      {"", ""},
  };
  for (const EncodeCase& c : cases) EXPECT_EQ(UrlEncode(c.in), c.out) << c.in;
}

TEST(StoreLinksTest, TheBuildSettingsAreSetAndTheDesktopOpensTheWebStorePages) {
  EXPECT_FALSE(ApplicationId().empty());
  EXPECT_FALSE(DeveloperId().empty());
  EXPECT_FALSE(DeveloperName().empty());
  // The desktop's browser gets the same pages as the phone's store.
  EXPECT_EQ(RateUsLink(engine::Platform::Linux), RateUsLink(engine::Platform::Android));
  EXPECT_EQ(MoreAppsLink(engine::Platform::Linux), MoreAppsLink(engine::Platform::Android));
  // The developer name may hold spaces; the link never does.
  EXPECT_EQ(MoreAppsLink(engine::Platform::WebPlayer).find(' '), std::string::npos);
}

}  // namespace
}  // namespace rescue::store
