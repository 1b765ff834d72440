// The configuration server against real requests on 127.0.0.1: the demo content served byte for
// byte with its content types, HEAD, 404s, paths that try to leave the folder, the two
// cross-promotion controllers (and how they keep their documents), refused methods, the request
// log with what a hostile client can put in it, and a client that never finishes its headers
// while others are served.
#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "server/content_folder.h"
#include "tests/server/server_fixture.h"

namespace {

using rescue::testing::RawGet;
using rescue::testing::RunningServer;
using rescue::testing::ScratchFolder;

// RESCUE_SOURCE_DIR has to be defined when this is compiled. Tests on this folder read the real
// demo content, so they leave it as it is. A test that needs to change files builds a
// ScratchFolder instead.
const std::filesystem::path kContent = std::filesystem::path(RESCUE_SOURCE_DIR) / "content";

// Binary mode keeps every byte as stored, which the byte for byte comparisons rely on. A file that
// can't be opened gives an empty string, the same as an empty file.
std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Finds a field by its exact spelling, case included, followed by a colon and one space. A missing
// field and an empty one both give "", so a check against "" can't tell them apart.
std::string Header(const std::string& headers, const std::string& name) {
  // The leading line end ties the match to the start of a line, so "Type" is not found inside
  // "Content-Type". It also means that a field is found only if some line, such as the status
  // line, comes before it.
  const std::string key = "\r\n" + name + ": ";
  const std::size_t at = headers.find(key);
  if (at == std::string::npos) return "";
  const std::size_t from = at + key.size();
  // If no line end follows the value, find gives npos, the count becomes huge, and substr cuts it
  // to the rest of the text.
  return headers.substr(from, headers.find("\r\n", from) - from);
}

TEST(ContentServerTest, EveryFileOfTheDemoContentIsServedByteForByteWithItsType) {
  RunningServer server(kContent);
  ASSERT_TRUE(server.ok());
  std::vector<std::filesystem::path> files;
  // The walk goes into subfolders, so a file added to the demo content is checked without a change
  // here. Names go into the request as they are, without percent-encoding, so a name with a space
  // or a percent sign would need escaping first.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kContent))
    if (entry.is_regular_file()) files.push_back(entry.path());
  // With an empty list the loop below would check nothing and the test would still pass.
  ASSERT_FALSE(files.empty());
  for (const auto& file : files) {
    std::string path = "/";
    path += std::filesystem::relative(file, kContent).generic_string();
    const auto answer = RawGet(server.port(), "GET", path);
    EXPECT_EQ(answer.status, 200) << path;
    // Comparing inside EXPECT_TRUE keeps the contents of a whole image out of the failure message.
    EXPECT_TRUE(answer.body == ReadFile(file)) << path << " differs from the file";
    // This only shows that the server sends what ContentTypeFor says. The types themselves are
    // pinned in the next test.
    EXPECT_EQ(Header(answer.headers, "Content-Type"), rescue::server::ContentTypeFor(file)) << path;
  }
}

TEST(ContentServerTest, ContentTypesFollowTheExtension) {
  const struct {
    const char* file;
    const char* type;
  } cases[] = {
      {"a/b.json", "application/json"}, {"Icons/x.png", "image/png"},          {"x.jpg", "image/jpeg"},
      {"X.JPEG", "image/jpeg"},         {"notes.txt", "text/plain; charset=utf-8"}, {"blob", "application/octet-stream"},
  };
  // Case in the extension makes no difference (X.JPEG is still image/jpeg), and a name without an
  // extension falls back to application/octet-stream.
  for (const auto& c : cases) EXPECT_EQ(rescue::server::ContentTypeFor(c.file), c.type) << c.file;
}

TEST(ContentServerTest, HeadAnswersTheLengthWithoutTheBody) {
  RunningServer server(kContent);
  ASSERT_TRUE(server.ok());
  const std::string path = "CrossPromotion/Icons/com.example.firetruck.png";
  const auto answer = RawGet(server.port(), "HEAD", "/" + path);
  EXPECT_EQ(answer.status, 200);
  // The length must be that of the file on disk, as a GET would announce it, although no body
  // follows.
  EXPECT_EQ(Header(answer.headers, "Content-Length"), std::to_string(std::filesystem::file_size(kContent / path)));
  EXPECT_EQ(Header(answer.headers, "Content-Type"), "image/png");
  EXPECT_TRUE(answer.body.empty());
}

// A folder with a secret next to it, and links that point out of the folder and within it.
class ContentServerSafetyTest : public ::testing::Test {
 protected:
  // Tests serve outer/content, so secret.txt lies one level above the served folder. The link
  // "out" leads to that upper level and escape.json straight to the secret, while alias.json leads
  // to a file that is itself inside content.
  ContentServerSafetyTest() {
    outer.Write("secret.txt", "the key to everything");
    outer.Write("content/AdsMediation/com.example.rescue.json", "{\"AllEnabled\": true}");
    outer.Write("content/AdsMediation/.hidden/inner.json", "{}");
    outer.Link("content/out", outer.path());
    outer.Link("content/AdsMediation/escape.json", outer.path() / "secret.txt");
    outer.Link("content/AdsMediation/alias.json", outer.path() / "content/AdsMediation/com.example.rescue.json");
  }
  ScratchFolder outer;
};

TEST_F(ContentServerSafetyTest, PathsThatLeaveTheFolderAreNotFoundAndNothingOutsideIsSent) {
  RunningServer server(outer.path() / "content");
  ASSERT_TRUE(server.ok());
  // The attempts cover plain dots, dots escaped in either case or only by half, escaped slashes,
  // links, backslashes and an escaped NUL. For example, "/AdsMediation/..%2f..%2fsecret.txt" turns
  // into a climb of two levels only once it is decoded, so a check on the undecoded path would
  // miss it.
  const char* attempts[] = {
      "/../secret.txt",
      "/AdsMediation/../../secret.txt",
      "/%2e%2e/secret.txt",
      "/%2E%2E/secret.txt",
      "/AdsMediation/%2e%2e/%2e%2e/secret.txt",
      "/AdsMediation/..%2f..%2fsecret.txt",
      "/.%2e/secret.txt",
      "/out/secret.txt",
      "/AdsMediation/escape.json",
      "/AdsMediation/..\\..\\secret.txt",
      "/%00/secret.txt",
  };
  for (const char* path : attempts) {
    const auto answer = RawGet(server.port(), "GET", path);
    // Either refusal will do. A 200 fails here even if its body is harmless.
    EXPECT_TRUE(answer.status == 404 || answer.status == 400) << path << " answered " << answer.status;
    // The body is searched whatever the status, so an error answer that carried the file's text
    // would fail too.
    EXPECT_EQ(answer.body.find("the key to everything"), std::string::npos) << path;
  }
}

TEST_F(ContentServerSafetyTest, FoldersAreNotListedAndLinksInsideTheFolderServe) {
  RunningServer server(outer.path() / "content");
  ASSERT_TRUE(server.ok());
  // The last name differs from an existing file only in case, so names have to match exactly.
  for (const char* path : {"/", "/AdsMediation", "/AdsMediation/", "/missing.json", "/AdsMediation/COM.EXAMPLE.RESCUE.json"})
    EXPECT_EQ(RawGet(server.port(), "GET", path).status, 404) << path;
  EXPECT_EQ(RawGet(server.port(), "GET", "/AdsMediation/alias.json").body, "{\"AllEnabled\": true}");
  // A leading dot does not hide anything: whatever lies in a dot folder under the content is
  // served like the rest.
  EXPECT_EQ(RawGet(server.port(), "GET", "/AdsMediation/.hidden/inner.json").status, 200);
  EXPECT_EQ(RawGet(server.port(), "GET", "/AdsMediation/com.example.rescue.json?cache=1").status, 200) << "a query is not part of the path";
}

TEST(ContentServerTest, OnlyGetAndHeadAreAllowed) {
  RunningServer server(kContent);
  ASSERT_TRUE(server.ok());
  for (const char* method : {"POST", "PUT", "DELETE", "PATCH", "OPTIONS"}) {
    // The target exists, so the 405 comes from the method and not from a missing file.
    const auto answer = RawGet(server.port(), method, "/AdsMediation/com.example.rescue.json");
    EXPECT_EQ(answer.status, 405) << method;
    EXPECT_EQ(Header(answer.headers, "Allow"), "GET, HEAD") << method;
  }
}

// groups.json and enabled.json as a maker writes them, including values of every accepted kind.
class ControllerTest : public ::testing::Test {
 protected:
  // Two entries are wrong on purpose and serve the error test: com.c has a number for a group, and
  // com.e has a flag that is neither 1 nor 0. Changing the other values breaks the answers
  // expected in the tests below.
  ControllerTest() {
    folder.Write("CrossPromotion/groups.json", R"({"com.a": "Group1", "com.b": "Group7", "com.c": 5})");
    folder.Write("CrossPromotion/enabled.json",
                 R"({"com.a": "1", "com.b": 0, "com.c": true, "com.d": false, "com.e": "yes", "com.f": 1})");
  }
  // The identifier goes into the target unescaped, so pass only characters that may stand in a
  // query.
  std::string Group(const std::string& id) { return "/CrossPromotion/GroupsController.php?unique_identifier=" + id; }
  std::string Enable(const std::string& id) { return "/CrossPromotion/EnableController.php?unique_identifier=" + id; }
  ScratchFolder folder;
};

TEST_F(ControllerTest, AnswersTheGroupAndTheFlagOfEachIdentifier) {
  RunningServer server(folder.path());
  ASSERT_TRUE(server.ok());
  // A flag may be stored as text, number or boolean, and the answer is always the single character
  // 1 or 0: "1", 1 and true give 1, while 0 and false give 0.
  const struct {
    std::string target;
    int status;
    std::string body;
  } cases[] = {
      {Group("com.a"), 200, "Group1"},
      {Group("com.b"), 200, "Group7"},  // the game decides what it makes of a group name
      {Enable("com.a"), 200, "1"},
      {Enable("com.b"), 200, "0"},
      {Enable("com.c"), 200, "1"},
      {Enable("com.d"), 200, "0"},
      {Enable("com.f"), 200, "1"},
  };
  for (const auto& c : cases) {
    const auto answer = RawGet(server.port(), "GET", c.target);
    EXPECT_EQ(answer.status, c.status) << c.target;
    EXPECT_EQ(answer.body, c.body) << c.target;
  }
}

TEST_F(ControllerTest, UnknownIdentifiersAndBadValuesAreErrorsNotAnswers) {
  RunningServer server(folder.path());
  ASSERT_TRUE(server.ok());
  // The status tells whose mistake it is: 400 when the request names no identifier or an empty
  // one, 404 when the document doesn't have it, 500 when the document holds a value that can't be
  // used.
  const struct {
    std::string target;
    int status;
  } cases[] = {
      {Group("com.unknown"), 404},
      {Enable("com.unknown"), 404},
      {Group("com.c"), 500},   // not a text
      {Enable("com.e"), 500},  // neither 1 nor 0
      {"/CrossPromotion/GroupsController.php", 400},
      {"/CrossPromotion/EnableController.php?unique_identifier=", 400},
  };
  for (const auto& c : cases) EXPECT_EQ(RawGet(server.port(), "GET", c.target).status, c.status) << c.target;

  // The server keeps running while its files change, so both changes must show without a restart.
  // A missing document counts as not found, while one of the wrong shape is a server error.
  folder.Remove("CrossPromotion/groups.json");
  folder.Write("CrossPromotion/enabled.json", "[1, 0]");
  EXPECT_EQ(RawGet(server.port(), "GET", Group("com.a")).status, 404) << "no groups.json";
  EXPECT_EQ(RawGet(server.port(), "GET", Enable("com.a")).status, 500) << "enabled.json that is not an object";
}

TEST(ContentServerTest, WritesOneLinePerRequestWithMethodPathStatusAndBytes) {
  RunningServer server(kContent);
  ASSERT_TRUE(server.ok());
  const std::string doc = "/AdsMediation/com.example.rescue.json";
  // substr(1) drops the leading slash. With it, the right side would be an absolute path and would
  // replace kContent instead of extending it.
  const auto size = std::filesystem::file_size(kContent / doc.substr(1));
  RawGet(server.port(), "GET", doc);
  RawGet(server.port(), "HEAD", doc);
  RawGet(server.port(), "GET", "/nothing-here.json");
  RawGet(server.port(), "GET", "/CrossPromotion/GroupsController.php?unique_identifier=com.example.rescue");
  const std::string log = server.StopAndTakeLog();
  // The number at the end counts body bytes sent, so HEAD logs 0 although GET logs the file's size
  // for the same document. The query is logged with the path. The final 6 is the length of the
  // group name in the demo content, so a longer or shorter name there changes this line.
  EXPECT_EQ(log, "GET " + doc + " 200 " + std::to_string(size) + "\n" + "HEAD " + doc + " 200 0\n" +
                     "GET /nothing-here.json 404 13\n" +
                     "GET /CrossPromotion/GroupsController.php?unique_identifier=com.example.rescue 200 6\n");
}

// Opens a connection, sends the bytes and leaves it open without reading an answer. The caller
// owns the returned descriptor and has to close it; -1 means that no connection was made.
int ConnectAndSend(int port, const std::string& bytes) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return -1;
  // MSG_NOSIGNAL turns a send to a closed connection into an error return, where a SIGPIPE would
  // otherwise end the whole test program.
  send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
  return fd;
}

TEST(ContentServerTest, ClientsThatNeverFinishTheirHeadersDoNotHoldUpOthers) {
  // A read timeout far beyond the test: only serving side by side can let the others through.
  RunningServer server(kContent, 120);
  ASSERT_TRUE(server.ok());
  std::vector<int> stalled;
  for (int i = 0; i < 3; ++i) {
    // The text stops after "X-Slow:", with no line end and no blank line, so the head is
    // incomplete and the server has to go on waiting for the rest.
    const int fd = ConnectAndSend(server.port(), "GET /AdsMediation/com.example.rescue.json HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow:");
    ASSERT_GE(fd, 0);
    stalled.push_back(fd);
  }
  for (int i = 0; i < 3; ++i) {
    const auto answer = RawGet(server.port(), "GET", "/KavoAnalytics/com.example.rescue.json");
    EXPECT_EQ(answer.status, 200) << "request " << i << " while three clients stall";
    EXPECT_EQ(answer.body, ReadFile(kContent / "KavoAnalytics/com.example.rescue.json"));
  }
  // The stalled connections must stay open until here. Closing them earlier would end the stall,
  // and a server that handles one client at a time could pass as well.
  for (int fd : stalled) close(fd);
}

}  // namespace

namespace {

// Whatever a client puts in its request line, the log holds one line per request with every
// control character written out: no forged lines, no terminal escapes.
TEST(ContentServerTest, TheLogShowsControlCharactersWrittenOut) {
  ScratchFolder folder;
  folder.Write("a.json", "{}");
  RunningServer server(folder.path());
  ASSERT_TRUE(server.ok());
  // A logged line is method, target, status and body length. In the carriage return case the
  // target ends at the next space, so "/x\rGET" is logged with its \r written out and "/forged 200
  // 1" never reaches the log. A backslash is doubled, so that one sent by a client can't be
  // mistaken for the start of an escape. The NUL case gives its length, 18, because a plain C
  // string would end at the NUL.
  const struct {
    std::string requestLine;
    std::string logLine;
  } cases[] = {
      {"GET /a\x1b[31mred HTTP/1.1", "GET /a\\x1b[31mred 400 12"},
      {"GET /x\rGET /forged 200 1 HTTP/1.1", "GET /x\\rGET 400 12"},
      {"GET /p\x7f HTTP/1.1", "GET /p\\x7f 400 12"},
      {"GE\x1bT /a.json HTTP/1.1", "GE\\x1bT /a.json 400 12"},
      {"GET /back\\slash HTTP/1.1", "GET /back\\\\slash 404 13"},
      {"GET /%1b%5b2J%0d%0a HTTP/1.1", "GET /%1b%5b2J%0d%0a 404 13"},  // as sent: escapes are not undone
      {std::string("GET /nul\0 HTTP/1.1", 18), "GET /nul\\0 400 12"},
  };
  std::string expected;
  for (const auto& c : cases) {
    rescue::testing::RawExchange(server.port(), c.requestLine + "\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    expected += c.logLine + "\n";
  }
  const std::string log = server.StopAndTakeLog();
  EXPECT_EQ(log, expected);
  // The cast matters where char is signed: bytes from 0x80 up would be negative and fail. DEL
  // (0x7f) passes this check, so only the exact comparison above covers it.
  for (const char c : log) EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << static_cast<int>(c);
}

// The controllers keep each document's parsed form until its file changes: same inode, size
// and modification time is the same document, a change of any of them is read afresh.
TEST_F(ControllerTest, ADocumentIsReadAgainWhenItsFileChangesAndOnlyThen) {
  RunningServer server(folder.path());
  ASSERT_TRUE(server.ok());
  const auto file = folder.path() / "CrossPromotion/groups.json";
  auto groupOfA = [&] { return RawGet(server.port(), "GET", Group("com.a")).body; };
  // utimensat takes the access time and the modification time in that order; both get the same
  // value. It works in nanoseconds, which the steps below depend on.
  auto setModified = [&](const std::filesystem::path& path, timespec when) {
    const timespec times[2] = {when, when};
    utimensat(AT_FDCWD, path.c_str(), times, 0);
  };
  const timespec fixed{1700000000, 123456789};
  folder.Write("CrossPromotion/groups.json", R"({"com.a": "Group1"})");
  setModified(file, fixed);
  EXPECT_EQ(groupOfA(), "Group1");

  // The same size written in place with the old time put back: the same file to the server.
  folder.Write("CrossPromotion/groups.json", R"({"com.a": "Group2"})");
  setModified(file, fixed);
  // The stale answer is the right one here. Both documents have the same length, so nothing the
  // server compares has changed, and "Group2" would mean that it reads the file on every request.
  EXPECT_EQ(groupOfA(), "Group1") << "the parsed form was not kept";

  // One nanosecond is enough, so a comparison in whole seconds would miss this change. It also
  // needs a file system that stores times that finely.
  setModified(file, timespec{fixed.tv_sec, fixed.tv_nsec + 1});
  EXPECT_EQ(groupOfA(), "Group2") << "a new modification time";

  // Another file of the same size and time put in its place.
  folder.Write("CrossPromotion/next.json", R"({"com.a": "Group3"})");
  setModified(folder.path() / "CrossPromotion/next.json", timespec{fixed.tv_sec, fixed.tv_nsec + 1});
  // next.json got the same size and time as the current document, and the rename keeps both, so
  // only the inode tells the two apart.
  std::filesystem::rename(folder.path() / "CrossPromotion/next.json", file);
  EXPECT_EQ(groupOfA(), "Group3") << "a new inode";

  // No setModified follows, so the modification time moves along with the size.
  folder.Write("CrossPromotion/groups.json", R"({"com.a": "Group4", "com.b": "Group5"})");
  EXPECT_EQ(groupOfA(), "Group4") << "a new size";

  ScratchFolder outside;
  outside.Write("groups.json", R"({"com.a": "Group5"})");
  // The old name has to go first, since a link can't be created over an existing file.
  folder.Remove("CrossPromotion/groups.json");
  folder.Link("CrossPromotion/groups.json", outside.path() / "groups.json");
  // The linked document is valid and has com.a, so a 200 would mean that the link was followed or
  // the kept form was used without looking at the file again.
  EXPECT_EQ(RawGet(server.port(), "GET", Group("com.a")).status, 404) << "a link out of the folder is no document";
}

TEST_F(ControllerTest, ConcurrentRequestsWhileTheDocumentIsReplacedSeeOneVersionOrTheOther) {
  RunningServer server(folder.path());
  ASSERT_TRUE(server.ok());
  std::atomic<bool> done{false};
  std::thread editor([&] {
    const auto next = folder.path() / "CrossPromotion/.next";
    for (int i = 0; !done; ++i) {
      // The stream is a temporary, closed at the end of this statement, so all bytes are written
      // before the rename. The rename swaps the name in one step, and readers find either the old
      // document or the new one, never half of one. The two texts differ in length as well as in
      // group.
      std::ofstream(next, std::ios::trunc) << (i % 2 ? R"({"com.a": "Group1"})" : R"({"com.a": "Group2", "x": 1})");
      std::filesystem::rename(next, folder.path() / "CrossPromotion/groups.json");
    }
  });
  std::atomic<int> wrong{0};
  std::vector<std::thread> clients;
  for (int c = 0; c < 8; ++c) {
    // Each thread has its own client and connection, so eight connections put 200 requests each to
    // the server while the document changes.
    clients.emplace_back([&] {
      httplib::Client client("127.0.0.1", server.port());
      client.set_keep_alive(true);
      client.set_read_timeout(10, 0);
      for (int i = 0; i < 200; ++i) {
        const auto answer = client.Get(Group("com.a"));
        // The test for a missing answer comes first because a failed connection leaves no response
        // to look into. Group1 is also what the fixture wrote, so requests made before the first
        // replacement count as right.
        if (!answer || answer->status != 200 || (answer->body != "Group1" && answer->body != "Group2")) ++wrong;
      }
    });
  }
  for (auto& client : clients) client.join();
  // The editor is stopped only after all clients have finished, so that replacements go on during
  // every request. It must be joined before the test returns, because destroying a running
  // std::thread ends the program.
  done = true;
  editor.join();
  EXPECT_EQ(wrong, 0) << "of 1600 answers";
}

}  // namespace
