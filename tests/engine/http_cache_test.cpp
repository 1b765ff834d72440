// The HTTP cache on its own (keeping, checking, the cap, a kill while it writes) and with web
// requests that opt in, against a loopback server that answers conditional GETs.
#include "engine/web/http_cache.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/data_folder.h"
#include "engine/web/web_request.h"
#include "tests/support/loopback_server.h"

namespace {

using engine::CachedAnswer;
using engine::HttpCache;
using engine::WebRequest;
using engine::WebResult;
using rescue::testing::LoopbackServer;

// Copies the characters one for one, without a terminating zero, so an empty text gives an empty
// body.
std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// A fresh data folder, removed at the end.
class Folder {
 public:
  Folder() : path_(engine::MakeTemporaryDataFolder()) {}
  ~Folder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  // Only names the path and creates nothing, so a test can put garbage or a link there before a
  // cache opens it.
  std::filesystem::path File() const { return path_ / HttpCache::kFileName; }

 private:
  std::filesystem::path path_;
};

// Runs `sql` on the cache file behind the cache's back.
void Tamper(const std::filesystem::path& file, const char* sql) {
  // An ASSERT here ends only this helper, not the test that called it. The UPDATE statements
  // passed in have no WHERE and so change every row, which is why those tests keep a single entry.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// ---------------------------------------------------------------- the cache on its own

TEST(HttpCache, KeepsAnswersAcrossReopeningAndRefusesOnesItCouldNotRevalidate) {
  // Declared before the caches so that it is destroyed last, after they have closed their file.
  Folder folder;
  {
    // The inner scope closes this cache, so the one below can know the entries only from the file.
    HttpCache cache(folder.File());
    ASSERT_TRUE(cache.isOpen());
    cache.Keep("http://a/x", {"\"1\"", "", Bytes("body x")});
    cache.Keep("http://a/y", {"", "Thu, 01 Jan 2026 00:00:00 GMT", Bytes("")});
    cache.Keep("http://a/none", {"", "", Bytes("no validators")});
    // Sent back as If-None-Match, this ETag would end its line at the CR LF and add X-Evil as a
    // header of its own.
    cache.Keep("http://a/bent", {"\"1\"\r\nX-Evil: 1", "", Bytes("a header of its own")});
  }
  HttpCache cache(folder.File());
  const auto x = cache.Find("http://a/x");
  ASSERT_TRUE(x);
  EXPECT_EQ(x->etag, "\"1\"");
  EXPECT_EQ(x->body, Bytes("body x"));
  const auto y = cache.Find("http://a/y");
  ASSERT_TRUE(y) << "an empty body with a date is a valid answer";
  EXPECT_TRUE(y->body.empty());
  EXPECT_FALSE(cache.Find("http://a/none")) << "nothing to ask the server with";
  EXPECT_FALSE(cache.Find("http://a/bent")) << "a validator that would end its header line";
  EXPECT_FALSE(cache.Find("http://a/never"));
}

TEST(HttpCache, AnEntryWhoseBodyNoLongerMatchesItsHashIsDroppedNotUsed) {
  struct Case {
    const char* name;
    const char* sql;
  };
  // The kept body is 6 bytes. The first change leaves the length at 6, so only the hash can tell;
  // the second cuts it to 4; the last two leave the body alone and spoil what is recorded about
  // it.
  const Case cases[] = {
      {"a changed byte", "UPDATE entries SET body = CAST('body X' AS BLOB)"},
      {"a cut-off body", "UPDATE entries SET body = CAST('body' AS BLOB)"},
      {"a wrong size", "UPDATE entries SET size = 3"},
      {"a wrong hash", "UPDATE entries SET sha256 = zeroblob(32)"},
  };
  for (const Case& c : cases) {
    Folder folder;
    { HttpCache(folder.File()).Keep("http://a/x", {"\"1\"", "", Bytes("body x")}); }
    // The cache above was a temporary, closed at its semicolon, so the next one opens a file that
    // already holds the change.
    Tamper(folder.File(), c.sql);
    HttpCache cache(folder.File());
    EXPECT_FALSE(cache.Find("http://a/x")) << c.name;
    EXPECT_TRUE(cache.keptUrls().empty()) << c.name << ": the entry is gone";
  }
}

TEST(HttpCache, PastTheCapTheEntryKeptLongestAgoGoesFirst) {
  Folder folder;
  // The cap is 100 bytes of bodies: two entries of 40 fit, a third makes 120 and one has to go.
  HttpCache cache(folder.File(), 100);
  const std::vector<std::uint8_t> forty(40, 'x');
  cache.Keep("http://a/1", {"\"1\"", "", forty});
  cache.Keep("http://a/2", {"\"2\"", "", forty});
  // Without this, entry 1 would be the oldest and go when 3 arrives; now 2 goes, leaving 80 bytes.
  cache.Touch("http://a/1");  // confirmed by the server: now the newest
  cache.Keep("http://a/3", {"\"3\"", "", forty});
  EXPECT_EQ(cache.keptUrls(), (std::vector<std::string>{"http://a/1", "http://a/3"}));
  EXPECT_EQ(cache.keptBytes(), 80u);
  // 40 for entry 1 plus the new 61 is 101, one over the cap, so 1 goes. Counted at its old 40, the
  // total would be 80 and 1 would wrongly stay.
  cache.Keep("http://a/3", {"\"3b\"", "", std::vector<std::uint8_t>(61, 'y')});
  EXPECT_EQ(cache.keptUrls(), (std::vector<std::string>{"http://a/3"})) << "a replaced entry counts its new size";
  // One byte over the cap by itself. Making room first would empty the cache for nothing.
  cache.Keep("http://a/big", {"\"b\"", "", std::vector<std::uint8_t>(101, 'z')});
  EXPECT_FALSE(cache.Find("http://a/big")) << "larger than the whole cap: never kept";
  EXPECT_TRUE(cache.Find("http://a/3")) << "and it pushes nothing out";
}

TEST(HttpCache, AFileThatIsNoCacheIsMovedAsideAndAFreshOneStarted) {
  Folder folder;
  // What a write cut off in its first page leaves: no SQLite header at all.
  std::ofstream(folder.File(), std::ios::binary) << std::string(3000, '\x7f');
  // SQLite looks at the header only when it first reads the file, so a plain open succeeds even on
  // garbage. Keeping and finding an entry below shows that the fresh file really works.
  HttpCache cache(folder.File());
  ASSERT_TRUE(cache.isOpen());
  EXPECT_FALSE(cache.Find("http://a/x"));
  cache.Keep("http://a/x", {"\"1\"", "", Bytes("fresh")});
  EXPECT_TRUE(cache.Find("http://a/x"));
}

TEST(HttpCache, ALinkInItsPlaceIsMovedAsideAndNeverWrittenThrough) {
  Folder folder;
  const auto target = folder.File().parent_path() / "elsewhere";
  std::ofstream(target) << "someone else's file";
  std::filesystem::create_symlink(target, folder.File());
  {
    // Closed before the checks, so anything written through the link would be in the target by
    // then.
    HttpCache cache(folder.File());
    ASSERT_TRUE(cache.isOpen());
    cache.Keep("http://a/x", {"\"1\"", "", Bytes("body")});
  }
  EXPECT_FALSE(std::filesystem::is_symlink(folder.File()));
  std::ifstream in(target);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "someone else's file");
}

// A child keeps entries as fast as it can and is killed at some moment of a write: every entry
// found afterwards is whole, and the cache goes on working.
TEST(HttpCache, AKillWhileKeepingLeavesEveryEntryWholeOrAbsent) {
  Folder folder;
  // Size and content both follow from the number, so the parent can rebuild the body from the URL
  // alone: 300 gives 22100 bytes of value 44.
  auto bodyOf = [](int i) { return std::vector<std::uint8_t>(20000 + i * 7, static_cast<std::uint8_t>(i)); };
  // The rounds share one folder, so later children open the file that an earlier kill left behind.
  for (int round = 0; round < 3; ++round) {
    // The child tells of every entry it has kept through a pipe, so that the parent waits for
    // it without opening the cache (and taking its lock) over and over while it writes.
    int kept[2];
    ASSERT_EQ(::pipe(kept), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child must never leave this block: it loops until killed or calls _exit, which skips
    // destructors, so its copy of folder does not delete the directory the parent still uses.
    if (child == 0) {
      ::close(kept[0]);
      // All 400 bodies come to about 8.5 MB, twice this cap, so a child that gets far enough is
      // also dropping old entries while it writes.
      HttpCache cache(folder.File(), 4 * 1024 * 1024);
      for (int i = 0;; i = (i + 1) % 400) {
        const std::string n = std::to_string(i);
        cache.Keep("http://a/" + n, CachedAnswer{"v" + n, "", bodyOf(i)});
        // Written after Keep has returned, so one byte stands for one finished entry.
        if (::write(kept[1], "k", 1) != 1) ::_exit(1);
      }
    }
    ::close(kept[1]);
    // Until the child has kept a few entries (bounded), then a little further into its writes.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Waits for 5, 25 and then 45 entries, so the kills fall at different points. One read may
    // take up to 64 notes and overshoot.
    for (int told = 0; told < 5 + round * 20 && std::chrono::steady_clock::now() < giveUp;) {
      pollfd wait{kept[0], POLLIN, 0};
      char note[64];
      // The one-second limit lets the loop look at giveUp again even if the child goes quiet.
      if (::poll(&wait, 1, 1000) == 1) {
        const ssize_t n = ::read(kept[0], note, sizeof note);
        // Zero means the child is gone. It can be seen only because the parent has closed its own
        // write end.
        if (n <= 0) break;
        told += static_cast<int>(n);
      }
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(kept[0]);
    // A child that left through _exit fails here, since its round had no kill to test.
    ASSERT_TRUE(WIFSIGNALED(status));
    HttpCache cache(folder.File(), 4 * 1024 * 1024);
    ASSERT_TRUE(cache.isOpen());
    const std::vector<std::string> urls = cache.keptUrls();
    // An emptied cache would otherwise pass the loop below with nothing to check.
    EXPECT_FALSE(urls.empty()) << "round " << round;
    for (const std::string& url : urls) {
      const int i = std::stoi(url.substr(std::string("http://a/").size()));
      const auto kept = cache.Find(url);
      // The URL is listed, so finding nothing would mean a torn entry that was refused.
      ASSERT_TRUE(kept) << url;
      EXPECT_EQ(kept->body, bodyOf(i)) << url;
    }
  }
}

// ---------------------------------------------------------------- with web requests

class CachedRequests : public ::testing::Test {
 protected:
  // The body runs once the members exist, so the cache is open when it is registered; the
  // destructor unregisters it before the members go.
  CachedRequests() { HttpCache::Use(&cache); }
  ~CachedRequests() override { HttpCache::Use(nullptr); }

  static LoopbackServer::Answer Tagged(std::string body, std::string etag, std::string lastModified = "") {
    LoopbackServer::Answer a = LoopbackServer::Body(std::move(body));
    a.etag = std::move(etag);
    a.lastModified = std::move(lastModified);
    return a;
  }
  // SendAndWait returning true means the request finished, not that it succeeded: the 404 below
  // passes through here too.
  std::shared_ptr<WebRequest> Fetch(const std::string& path, bool useCache = true) {
    auto request = WebRequest::Get(server.Url(path));
    if (useCache) request->UseHttpCache();
    EXPECT_TRUE(request->SendAndWait(10));
    return request;
  }

  // The order matters: the cache takes its path from folder and must be destroyed before it.
  Folder folder;
  HttpCache cache{folder.File()};
  LoopbackServer server;
};

TEST_F(CachedRequests, AnUnchangedAnswerComesBackAsTheKeptBodyThroughA304) {
  ASSERT_TRUE(server.ok());
  struct Case {
    const char* name;
    LoopbackServer::Answer answer;
    const char* header;  // the one the second request names its copy with
  };
  // The first answer carries both validators and the second only a date. Each case uses its
  // header's name as path, so neither finds the other's entry.
  const Case cases[] = {
      {"by its ETag", Tagged("first body", "\"v1\"", "Thu, 01 Jan 2026 00:00:00 GMT"), "If-None-Match"},
      {"by its date alone", Tagged("dated body", "", "Thu, 01 Jan 2026 00:00:00 GMT"), "If-Modified-Since"},
  };
  for (const Case& c : cases) {
    const std::string path = std::string("/") + c.header;
    server.Set(path, c.answer);
    auto first = Fetch(path);
    EXPECT_EQ(server.LastHeader(path, c.header), "") << c.name << ": a miss is a plain GET";
    // The server's count runs on across the cases, so only the difference is compared.
    const int notModified = server.NotModifiedCount();
    auto second = Fetch(path);
    EXPECT_EQ(server.NotModifiedCount(), notModified + 1) << c.name;
    EXPECT_NE(server.LastHeader(path, c.header), "") << c.name;
    EXPECT_EQ(second->result(), WebResult::Success) << c.name;
    EXPECT_EQ(second->responseCode(), 200) << c.name << ": read as the answer it stands for";
    EXPECT_EQ(second->text(), c.answer.body) << c.name;
    EXPECT_EQ(second->error(), "") << c.name;
  }
}

TEST_F(CachedRequests, AChangedFileReplacesTheKeptOne) {
  server.Set("/f", Tagged("old", "\"1\""));
  Fetch("/f");
  server.Set("/f", Tagged("new", "\"2\""));
  auto changed = Fetch("/f");
  EXPECT_EQ(server.LastHeader("/f", "If-None-Match"), "\"1\"");
  EXPECT_EQ(changed->text(), "new");
  EXPECT_EQ(cache.Find(server.Url("/f"))->etag, "\"2\"");
  // The server still holds "2", so this request, which names "2", is answered from the kept body
  // and shows that the replacement was stored whole.
  EXPECT_EQ(Fetch("/f")->text(), "new");
  EXPECT_EQ(server.LastHeader("/f", "If-None-Match"), "\"2\"");
}

TEST_F(CachedRequests, AnErrorStatusDropsTheKeptAnswerAndReadsAsTheError) {
  server.Set("/f", Tagged("kept", "\"1\""));
  Fetch("/f");
  server.Set("/f", LoopbackServer::Body("gone", 404));
  auto gone = Fetch("/f");
  EXPECT_TRUE(gone->isHttpError());
  EXPECT_EQ(gone->text(), "gone");
  EXPECT_FALSE(cache.Find(server.Url("/f")));
}

TEST_F(CachedRequests, WhenTheServerCannotBeReachedNothingKeptIsShown) {
  const std::string url = "http://127.0.0.1:" + std::to_string(rescue::testing::ClosedLoopbackPort()) + "/f";
  // Put in by hand, as no server answers on this port to fill the cache.
  cache.Keep(url, {"\"1\"", "", Bytes("kept")});
  auto request = WebRequest::Get(url);
  request->UseHttpCache();
  EXPECT_TRUE(request->SendAndWait(10));
  EXPECT_TRUE(request->isNetworkError());
  EXPECT_TRUE(request->data().empty());
  EXPECT_TRUE(cache.Find(url)) << "kept for when the server is back";
}

TEST_F(CachedRequests, ADamagedEntryIsFetchedWholeAgain) {
  server.Set("/f", Tagged("the body", "\"1\""));
  Fetch("/f");
  // The fixture's cache is still open here, so the damage is noticed only if Find reads and checks
  // the row again. The length stays the same, which leaves the hash to tell.
  Tamper(folder.File(), "UPDATE entries SET body = CAST('the bodY' AS BLOB)");
  auto again = Fetch("/f");
  // Had the ETag been sent, a 304 would have come back with no sound body to show for it.
  EXPECT_EQ(server.LastHeader("/f", "If-None-Match"), "") << "a plain GET";
  EXPECT_EQ(again->text(), "the body");
  EXPECT_TRUE(cache.Find(server.Url("/f")));
}

TEST_F(CachedRequests, RequestsThatDoNotOptInAndRunsWithoutACacheNeverRevalidate) {
  server.Set("/f", Tagged("body", "\"1\""));
  Fetch("/f", false);
  EXPECT_FALSE(cache.Find(server.Url("/f"))) << "not kept";
  Fetch("/f");
  // The entry from the fetch above is still in the file and the next request opts in, so the
  // missing header comes from the cache being unregistered.
  HttpCache::Use(nullptr);  // what --no-cache leaves
  auto plain = Fetch("/f");
  EXPECT_EQ(server.LastHeader("/f", "If-None-Match"), "");
  EXPECT_EQ(plain->text(), "body");
}

}  // namespace
