// Reading request heads: where a head ends, what a request line and its fields give, which
// heads are refused and with what, the query values the controllers read, and keep-alive.
#include "server/http/http_request.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using namespace rescue::server::http;

TEST(HttpRequestTest, AHeadEndsAtItsBlankLineWhateverFollows) {
  // The end is the offset just past the blank line: 16 bytes of request line, 9 of Host and 2 for
  // the blank line make 27, and a following request isn't counted. Bare line feeds are accepted
  // too. Line ends alone are not a head, so the reader has to wait for more.
  const struct {
    std::string bytes;
    std::optional<std::size_t> end;
  } cases[] = {
      {"GET / HTTP/1.1\r\nHost: a\r\n\r\n", 27},
      {"GET / HTTP/1.1\r\nHost: a\r\n\r\nGET /next HTTP/1.1\r\n\r\n", 27},
      {"GET / HTTP/1.1\n\n", 16},
      {"\r\nGET / HTTP/1.1\r\n\r\n", 20},  // a stray line end before the request
      {"GET / HTTP/1.1\r\nHost: a\r\n", std::nullopt},
      {"GET / HTTP/1.1\r\nX-Slow:", std::nullopt},
      {"\r\n\r\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(HeadEnd(c.bytes), c.end) << c.bytes;
}

TEST(HttpRequestTest, ReadsTheRequestLineAndTheFields) {
  HttpRequest request;
  // ParseHead returns 0 when the head is good, and otherwise the status to answer with.
  ASSERT_EQ(ParseHead("GET /Cross%50romotion/a%20b.json?x=%41&y HTTP/1.1\r\nHost: a\r\nRange:  bytes=0-1 \r\nrange: second\r\n\r\n",
                      request),
            0);
  EXPECT_EQ(request.method, "GET");
  EXPECT_EQ(request.target, "/Cross%50romotion/a%20b.json?x=%41&y");
  // Only the path is decoded (%50 is P, %20 a space). The target stays as sent, and the query
  // keeps its escapes until QueryValue takes a value out, so an escaped & can't split it.
  EXPECT_EQ(request.path, "/CrossPromotion/a b.json");
  EXPECT_EQ(request.query, "x=%41&y");
  EXPECT_EQ(request.Header("RANGE"), "bytes=0-1") << "names without case, the first of them, value trimmed";
  EXPECT_EQ(request.Header("Accept"), std::nullopt);
}

TEST(HttpRequestTest, RefusesHeadsThatDoNotReadAsHttp) {
  // "HTTP/2.0" reads as HTTP but isn't a version spoken here, so it gets 505 where "SPDY/3" gets
  // 400. A space before the colon and a folded line are refused, not repaired.
  const struct {
    const char* head;
    int status;
    const char* method;  // what the log can still show
    const char* target;
  } cases[] = {
      {"GET\r\n\r\n", 400, "GET", ""},
      {"GET /a\r\n\r\n", 400, "GET", "/a"},
      {"GET /a HTTP/2.0\r\n\r\n", 505, "GET", "/a"},
      {"GET /a SPDY/3\r\n\r\n", 400, "GET", "/a"},
      {"GET a.json HTTP/1.1\r\n\r\n", 400, "GET", "a.json"},
      {"GET /a\x1b[2J HTTP/1.1\r\n\r\n", 400, "GET", "/a\x1b[2J"},
      {"G(T /a HTTP/1.1\r\n\r\n", 400, "G(T", "/a"},
      {"GET /a HTTP/1.1\r\nNo colon here\r\n\r\n", 400, "GET", "/a"},
      {"GET /a HTTP/1.1\r\nHost : a\r\n\r\n", 400, "GET", "/a"},
      {"GET /a HTTP/1.1\r\n folded: line\r\n\r\n", 400, "GET", "/a"},
  };
  for (const auto& c : cases) {
    // A fresh request for each case, so that a method or target left over from the previous one
    // can't pass for this one's.
    HttpRequest request;
    EXPECT_EQ(ParseHead(c.head, request), c.status) << c.head;
    EXPECT_EQ(request.method, c.method) << c.head;
    EXPECT_EQ(request.target, c.target) << c.head;
  }
}

TEST(HttpRequestTest, KeepsTheConnectionAsTheVersionAndTheConnectionFieldSay) {
  // HTTP/1.1 stays open unless told to close, and HTTP/1.0 closes unless told to stay. The word
  // counts in any case and anywhere in a comma-separated list.
  const struct {
    const char* head;
    bool keepAlive;
  } cases[] = {
      {"GET / HTTP/1.1\r\n\r\n", true},
      {"GET / HTTP/1.1\r\nConnection: close\r\n\r\n", false},
      {"GET / HTTP/1.1\r\nConnection: TE, Close\r\n\r\n", false},
      {"GET / HTTP/1.0\r\n\r\n", false},
      {"GET / HTTP/1.0\r\nConnection: Keep-Alive\r\n\r\n", true},
  };
  for (const auto& c : cases) {
    HttpRequest request;
    ASSERT_EQ(ParseHead(c.head, request), 0) << c.head;
    EXPECT_EQ(request.KeepAlive(), c.keepAlive) << c.head;
  }
}

TEST(HttpRequestTest, QueryValuesAreDecodedAndTheFirstOneCounts) {
  // An identifier given without a value is an empty string, while a missing one is nullopt, so
  // callers can tell them apart. The name must match whole: "unique_identifierx" doesn't count. A
  // plus sign is read as a space.
  const struct {
    const char* query;
    std::optional<std::string> value;
  } cases[] = {
      {"unique_identifier=com.a", "com.a"},
      {"x=1&unique_identifier=com%2Ea&unique_identifier=com.b", "com.a"},
      {"unique_identifier=a+b%20c", "a b c"},
      {"unique_identifier=", ""},
      {"unique_identifier", ""},
      {"unique_identifier=%zz", "%zz"},  // a broken escape stays as written
      {"unique_identifierx=com.a", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(QueryValue(c.query, "unique_identifier"), c.value) << c.query;
}

}  // namespace
