// File answers on the wire: byte ranges (one served, lists answered whole, ranges past the end
// refused), big files sent whole over HTTP and HTTPS, and the fields that let clients revalidate
// what they hold (entity tag, modification date, caching rule, 304).
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <string>

#include "server/file_answer.h"
#include "tests/server/server_fixture.h"
#include "tests/support/loopback_server.h"

namespace {

using rescue::server::ContentServer;
using rescue::testing::HeaderOf;
using rescue::testing::RawGet;
using rescue::testing::RawGetWith;
using rescue::testing::RunningServer;
using rescue::testing::ScratchFolder;

// Bytes that differ along the file, so that a wrong offset shows.
std::string Pattern(std::size_t size) {
  std::string bytes(size, '\0');
  // The fixed start value gives the same bytes on every run, so a failure can be repeated. The
  // arithmetic is unsigned and simply wraps at 32 bits.
  std::uint32_t x = 12345;
  for (char& c : bytes) {
    x = x * 1103515245u + 12345u;
    // The top byte is taken because the low bits of such a multiply-and-add sequence repeat after
    // a few steps, which could hide a wrong offset.
    c = static_cast<char>(x >> 24);
  }
  return bytes;
}

class FileAnswerTest : public ::testing::Test {
 protected:
  // 3 << 20 is 3145728 bytes. The copy in memory is made first and then written to big.bin, so
  // tests can compare answers with it without reading the file again.
  FileAnswerTest() : big(Pattern(3 << 20)) {
    folder.Write("digits.txt", "0123456789");
    folder.Write("big.bin", big);
    folder.Write("CrossPromotion/MoreApps.json", "{\"Group1\": []}");
    folder.Write("CrossPromotion/Icons/a.png", "png bytes");
    folder.Write("CrossPromotion/Interstitials/a.jpg", "jpg bytes");
    folder.Write("CrossPromotion/groups.json", "{\"com.a\": \"Group1\"}");
  }
  ScratchFolder folder;
  const std::string big;
};

TEST_F(FileAnswerTest, OneRangeIsServedListsGetTheWholeFileAndRangesPastTheEndAreRefused) {
  RunningServer server(folder.path());
  ASSERT_TRUE(server.ok());
  std::string thousand = "bytes=0-";
  for (int i = 1; i < 1000; ++i) thousand += ",0-";
  const struct {
    std::string range;
    int status;
    std::string body;
    std::string contentRange;
  } cases[] = {
      {"bytes=2-4", 206, "234", "bytes 2-4/10"},
      {"bytes=7-", 206, "789", "bytes 7-9/10"},
      {"bytes=-2", 206, "89", "bytes 8-9/10"},
      {"bytes=5-500", 206, "56789", "bytes 5-9/10"},
      {"bytes=0-0,2-2", 200, "0123456789", ""},
      {thousand, 200, "0123456789", ""},
      {"bytes=9-1", 200, "0123456789", ""},
      {"lines=1-2", 200, "0123456789", ""},
      {"bytes=10-", 416, "range not satisfiable\n", "bytes */10"},
      {"bytes=-0", 416, "range not satisfiable\n", "bytes */10"},
  };
  for (const auto& c : cases) {
    const auto answer = RawGetWith(server.port(), "/digits.txt", "Range: " + c.range + "\r\n");
    EXPECT_EQ(answer.status, c.status) << c.range.substr(0, 40);
    EXPECT_EQ(answer.body, c.body) << c.range.substr(0, 40);
    // For whole answers the expected value is empty: a 200 must not describe a range.
    EXPECT_EQ(HeaderOf(answer.headers, "Content-Range"), c.contentRange) << c.range.substr(0, 40);
  }
  // A thousand overlapping ranges over the big file: one copy of it, not a thousand.
  std::string bigThousand = "bytes=0-";
  for (int i = 1; i < 1000; ++i) bigThousand += ",0-";
  const auto whole = RawGetWith(server.port(), "/big.bin", "Range: " + bigThousand + "\r\n");
  EXPECT_EQ(whole.status, 200);
  // Answering every range would take about a thousand times this size, so the length alone tells
  // the two apart.
  EXPECT_EQ(whole.body.size(), big.size());
}

TEST_F(FileAnswerTest, ARangeOfAFileThatChangedIsTheWholeFile) {
  RunningServer server(folder.path());
  ASSERT_TRUE(server.ok());
  const auto first = RawGet(server.port(), "GET", "/digits.txt");
  const std::string tag = HeaderOf(first.headers, "ETag");
  const std::string date = HeaderOf(first.headers, "Last-Modified");
  // If-Range asks for the part only if the client's copy is still current. A matching tag or date
  // gives the two bytes "01"; any other gives the whole file, so a client never joins parts of two
  // versions. The file itself stays the same here, and the "other" tag and the 1994 date stand for
  // an older copy.
  EXPECT_EQ(RawGetWith(server.port(), "/digits.txt", "Range: bytes=0-1\r\nIf-Range: " + tag + "\r\n").body, "01");
  EXPECT_EQ(RawGetWith(server.port(), "/digits.txt", "Range: bytes=0-1\r\nIf-Range: " + date + "\r\n").body, "01");
  EXPECT_EQ(RawGetWith(server.port(), "/digits.txt", "Range: bytes=0-1\r\nIf-Range: \"other\"\r\n").body, "0123456789");
  EXPECT_EQ(RawGetWith(server.port(), "/digits.txt", "Range: bytes=0-1\r\nIf-Range: Sun, 06 Nov 1994 08:49:37 GMT\r\n").body,
            "0123456789");
}

TEST_F(FileAnswerTest, BigFilesAreSentWholeOverHttpAndHttps) {
  {
    // This server lives only inside the braces and is gone before the HTTPS one starts.
    RunningServer server(folder.path());
    ASSERT_TRUE(server.ok());
    const auto answer = RawGet(server.port(), "GET", "/big.bin");
    EXPECT_EQ(answer.status, 200);
    EXPECT_TRUE(answer.body == big) << "differs, " << answer.body.size() << " bytes of " << big.size();
  }
  rescue::testing::TestCertificate certificate;
  ContentServer::Settings settings;
  settings.tlsCert = certificate.certificateFile();
  settings.tlsKey = certificate.keyFile();
  RunningServer server(folder.path(), settings);
  ASSERT_TRUE(server.ok());
  httplib::SSLClient client("127.0.0.1", server.port());
  // The test's own certificate serves as the authority the client checks against. Verification
  // stays on, so the handshake is tested along with the transfer.
  client.set_ca_cert_path(certificate.certificateFile().c_str());
  client.enable_server_certificate_verification(true);
  client.set_read_timeout(10, 0);
  const auto whole = client.Get("/big.bin");
  ASSERT_TRUE(whole) << httplib::to_string(whole.error());
  EXPECT_TRUE(whole->body == big) << "differs over https, " << whole->body.size() << " bytes";
  const auto part = client.Get("/big.bin", {{"Range", "bytes=1000000-1999999"}});
  ASSERT_TRUE(part);
  EXPECT_EQ(part->status, 206);
  // Both ends of a range are included, so 1000000-1999999 is exactly 1000000 bytes.
  EXPECT_TRUE(part->body == big.substr(1000000, 1000000));
}

TEST_F(FileAnswerTest, FileAnswersCarryTheirTagDateAndCachingRule) {
  RunningServer server(folder.path());
  ASSERT_TRUE(server.ok());
  // The last target is an unknown identifier: an error answer carries no-cache as well, so an
  // identifier added later is not hidden by a stored refusal.
  const struct {
    const char* target;
    const char* caching;
  } cases[] = {
      {"/CrossPromotion/MoreApps.json", "no-cache"},
      {"/CrossPromotion/Icons/a.png", "public, max-age=3600"},
      {"/CrossPromotion/Interstitials/a.jpg", "public, max-age=3600"},
      {"/CrossPromotion/GroupsController.php?unique_identifier=com.a", "no-cache"},
      {"/CrossPromotion/GroupsController.php?unique_identifier=com.unknown", "no-cache"},
  };
  for (const auto& c : cases) {
    const auto answer = RawGet(server.port(), "GET", c.target);
    EXPECT_EQ(HeaderOf(answer.headers, "Cache-Control"), c.caching) << c.target;
  }
  const auto answer = RawGet(server.port(), "GET", "/CrossPromotion/MoreApps.json");
  // The expected tag is worked out from the file's identity, without the server, so the header has
  // to agree with what EntityTag makes of the same file.
  EXPECT_EQ(HeaderOf(answer.headers, "ETag"), rescue::server::EntityTag(rescue::server::ContentFolder(folder.path())
                                                                              .Open("CrossPromotion/MoreApps.json")
                                                                              ->identity()));
  EXPECT_FALSE(HeaderOf(answer.headers, "Last-Modified").empty());
  EXPECT_EQ(HeaderOf(answer.headers, "Accept-Ranges"), "bytes");
}

TEST_F(FileAnswerTest, AClientWithTheCurrentCopyGetsNotModifiedWithoutABody) {
  RunningServer server(folder.path());
  ASSERT_TRUE(server.ok());
  const std::string target = "/CrossPromotion/Icons/a.png";
  const auto first = RawGet(server.port(), "GET", target);
  const std::string tag = HeaderOf(first.headers, "ETag");
  const std::string date = HeaderOf(first.headers, "Last-Modified");
  // The cases below are built from this tag, and an empty one would make them test something else.
  ASSERT_FALSE(tag.empty());
  // A tag matches anywhere in a list, with the weak prefix W/, or through "*". A date gives 304
  // when the file is no newer than it, so 2100 matches and 1994 doesn't, and an unreadable date is
  // ignored. When both fields are sent, a tag that doesn't match gives 200 even though the date
  // would have given 304.
  const struct {
    std::string fields;
    int status;
  } cases[] = {
      {"If-None-Match: " + tag + "\r\n", 304},
      {"If-None-Match: \"old\", " + tag + "\r\n", 304},
      {"If-None-Match: W/" + tag + "\r\n", 304},
      {"If-None-Match: *\r\n", 304},
      {"If-None-Match: \"old\"\r\n", 200},
      {"If-Modified-Since: " + date + "\r\n", 304},
      {"If-Modified-Since: Fri, 01 Jan 2100 00:00:00 GMT\r\n", 304},
      {"If-Modified-Since: Sun, 06 Nov 1994 08:49:37 GMT\r\n", 200},
      {"If-Modified-Since: not a date\r\n", 200},
      {"If-None-Match: \"old\"\r\nIf-Modified-Since: " + date + "\r\n", 200},  // the tag decides
  };
  for (const auto& c : cases) {
    const auto answer = RawGetWith(server.port(), target, c.fields);
    EXPECT_EQ(answer.status, c.status) << c.fields;
    if (c.status == 304) {
      EXPECT_TRUE(answer.body.empty()) << c.fields;
      EXPECT_EQ(HeaderOf(answer.headers, "ETag"), tag) << c.fields;
      // A 304 repeats the tag but gives no length.
      EXPECT_EQ(HeaderOf(answer.headers, "Content-Length"), "") << c.fields;
    } else {
      EXPECT_EQ(answer.body, "png bytes") << c.fields;
    }
  }
  // A new version of the file is a new tag, and the old one no longer matches.
  folder.Write("CrossPromotion/Icons/a.png", "new png bytes");
  const auto changed = RawGetWith(server.port(), target, "If-None-Match: " + tag + "\r\n");
  EXPECT_EQ(changed.status, 200);
  EXPECT_EQ(changed.body, "new png bytes");
  EXPECT_NE(HeaderOf(changed.headers, "ETag"), tag);
}

}  // namespace
