// The content folder's opening rules, file by file, and the server under a client racing a
// file that is swapped for a link to a file outside the folder while it is being requested.
#include <gtest/gtest.h>
#include <httplib.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "server/content_folder.h"
#include "tests/server/server_fixture.h"

namespace {

using rescue::server::ContentFolder;
using rescue::testing::RunningServer;
using rescue::testing::ScratchFolder;

constexpr const char* kSecret = "the key to everything";

// A folder with a secret next to it (and beside it a folder whose name starts like it), and
// links of every kind: within, out of it, in loops, dangling.
class ContentFolderTest : public ::testing::Test {
 protected:
  ContentFolderTest() {
    outer.Write("secret.txt", kSecret);
    outer.Write("content2/x.json", kSecret);
    outer.Write("content/AdsMediation/a.json", "A");
    outer.Write("content/Docs/inner/b.json", "B");
    const auto root = outer.path() / "content";
    outer.Link("content/rel-alias.json", "AdsMediation/a.json");
    outer.Link("content/Docs/up-alias.json", "../AdsMediation/a.json");
    outer.Link("content/abs-alias.json", root / "AdsMediation/a.json");
    outer.Link("content/dirlink", "Docs");
    outer.Link("content/chain.json", "rel-alias.json");
    outer.Link("content/escape-rel.txt", "../secret.txt");
    outer.Link("content/escape-abs.txt", outer.path() / "secret.txt");
    outer.Link("content/escape-dir", outer.path());
    outer.Link("content/Docs/deep-escape.txt", "../../secret.txt");
    outer.Link("content/through.txt", "Docs/../../secret.txt");
    outer.Link("content/prefix-trick.json", outer.path() / "content2/x.json");
    outer.Link("content/loop-a", "loop-b");
    outer.Link("content/loop-b", "loop-a");
    outer.Link("content/dangling.json", "nowhere.json");
    mkfifo((root / "pipe.json").c_str(), 0600);
  }
  ScratchFolder outer;
};

TEST_F(ContentFolderTest, OpensRegularFilesInsideAndRefusesEverythingElse) {
  const ContentFolder folder(outer.path() / "content");
  ASSERT_TRUE(folder.ok());
  const struct {
    const char* path;
    std::optional<std::string> bytes;  // nullopt: refused
  } cases[] = {
      {"AdsMediation/a.json", "A"},
      {"AdsMediation//a.json", "A"},
      {"Docs/inner/b.json", "B"},
      {"rel-alias.json", "A"},
      {"Docs/up-alias.json", "A"},
      {"abs-alias.json", "A"},
      {"dirlink/inner/b.json", "B"},
      {"chain.json", "A"},
      {"escape-rel.txt", std::nullopt},
      {"escape-abs.txt", std::nullopt},
      {"escape-dir/secret.txt", std::nullopt},
      {"Docs/deep-escape.txt", std::nullopt},
      {"through.txt", std::nullopt},
      {"prefix-trick.json", std::nullopt},
      {"loop-a", std::nullopt},
      {"dangling.json", std::nullopt},
      {"pipe.json", std::nullopt},  // refused without waiting for a writer
      {"Docs", std::nullopt},
      {"Docs/inner/", std::nullopt},
      {"dirlink", std::nullopt},
      {"AdsMediation/a.json/more", std::nullopt},
      {"AdsMediation/../AdsMediation/a.json", std::nullopt},
      {"./AdsMediation/a.json", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto file = folder.Open(c.path);
    EXPECT_EQ(file.has_value(), c.bytes.has_value()) << c.path;
    if (file && c.bytes) {
      EXPECT_EQ(file->ReadAll(), c.bytes) << c.path;
    }
    EXPECT_EQ(folder.Read(c.path), c.bytes) << c.path;
  }
}

TEST_F(ContentFolderTest, AFileKeepsItsIdentityUntilItChanges) {
  const ContentFolder folder(outer.path() / "content");
  const auto before = folder.Open("AdsMediation/a.json");
  ASSERT_TRUE(before);
  EXPECT_EQ(folder.Open("rel-alias.json")->identity(), before->identity()) << "a link inside opens the same file";
  outer.Write("content/AdsMediation/a.json", "AB");
  const auto after = folder.Open("AdsMediation/a.json");
  ASSERT_TRUE(after);
  EXPECT_NE(after->identity(), before->identity());
  EXPECT_EQ(after->size(), 2u);
}

// A thread keeps swapping the served file for a link to the secret outside (each swap one
// rename, so the name always exists) while clients request it over kept-alive connections:
// every answer is the document or a refusal, never the secret.
TEST(ContentFolderRaceTest, AFileSwappedForALinkOutsideIsNeverServed) {
  ScratchFolder outer;
  outer.Write("secret.txt", kSecret);
  outer.Write("content/Docs/doc.json", "{\"public\": true}");
  const auto docs = outer.path() / "content/Docs";
  RunningServer server(outer.path() / "content");
  ASSERT_TRUE(server.ok());

  std::atomic<bool> done{false};
  std::thread swapper([&] {
    const std::string link = (docs / ".next-link").string();
    const std::string file = (docs / ".next-file").string();
    const std::string served = (docs / "doc.json").string();
    while (!done) {
      std::filesystem::remove(link);
      std::filesystem::create_symlink(outer.path() / "secret.txt", link);
      rename(link.c_str(), served.c_str());
      std::ofstream(file, std::ios::trunc) << "{\"public\": true}";
      rename(file.c_str(), served.c_str());
    }
  });

  constexpr int kClients = 4;
  constexpr int kRequestsEach = 2500;  // 10,000 in all
  std::atomic<int> leaks{0}, served{0}, refused{0}, failed{0};
  std::vector<std::thread> clients;
  for (int c = 0; c < kClients; ++c) {
    clients.emplace_back([&] {
      httplib::Client client("127.0.0.1", server.port());
      client.set_keep_alive(true);
      client.set_read_timeout(10, 0);
      for (int i = 0; i < kRequestsEach; ++i) {
        const auto answer = client.Get("/Docs/doc.json");
        if (!answer) {
          ++failed;
          continue;
        }
        if (answer->body.find(kSecret) != std::string::npos) ++leaks;
        if (answer->status == 200) ++served;
        if (answer->status == 404) ++refused;
      }
    });
  }
  for (auto& client : clients) client.join();
  done = true;
  swapper.join();
  RecordProperty("served", served.load());
  RecordProperty("refused", refused.load());
  EXPECT_EQ(leaks, 0) << "of " << kClients * kRequestsEach;
  EXPECT_EQ(failed, 0);
  EXPECT_GT(served, 0) << "the document was never there to serve";
  EXPECT_GT(refused, 0) << "the link was never met: the race did not happen";
  EXPECT_EQ(served + refused, kClients * kRequestsEach - failed);
}

}  // namespace
