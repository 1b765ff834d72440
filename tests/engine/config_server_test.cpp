/*
 * Checks which addresses belong to the configuration server, which base addresses are accepted,
 * and how requests to it behave when offline, refused, redirected or given an extra certificate
 * authority. The server's switches are static members, so the fixture saves them, each test sets
 * them directly, and teardown puts them back. The address rules are tested as tables without any
 * network. The other tests fetch through WebRequest, mostly from loopback servers started on the
 * spot, and use the servers' hit counts to tell a request stopped beforehand from one that arrived
 * and failed.
 */
#include "engine/web/config_server.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/log.h"
#include "engine/app/main_thread_queue.h"
#include "engine/web/web_request.h"
#include "tests/support/loopback_server.h"

namespace {

using engine::ConfigServer;
using engine::MainThreadQueue;
using engine::WebRequest;
using rescue::testing::LoopbackServer;
using rescue::testing::TestCertificate;

// Each test sets the server's switches as a command line would; they go back afterwards.
class ConfigServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::AddSink(log);
    ConfigServer::offline = false;  // these tests run servers of their own on 127.0.0.1
  }
  // Runs after a failed ASSERT too, so a changed base or offline switch cannot leak into the next
  // test. The queue is drained while the log sink is still attached, and work queued by this test
  // is not left for the next one.
  void TearDown() override {
    ConfigServer::baseUrl = savedBase;
    ConfigServer::offline = savedOffline;
    ConfigServer::extraCaFile.clear();
    MainThreadQueue::Instance().Drain();
    engine::Log::RemoveSink(log);
  }

  // Blocks for up to 10 seconds and returns the request whether it succeeded or not, so callers
  // must look at result() or isNetworkError() before relying on the text.
  static std::shared_ptr<WebRequest> Fetch(const std::string& url) {
    auto request = WebRequest::Get(url);
    request->SendAndWait(10.0);
    return request;
  }

  std::shared_ptr<engine::MemoryLogSink> log = std::make_shared<engine::MemoryLogSink>();
  // Captured when the fixture is constructed, which is before SetUp changes offline; saving inside
  // SetUp after that change would lose the original value.
  const std::string savedBase = ConfigServer::baseUrl;
  const bool savedOffline = ConfigServer::offline;
};

TEST_F(ConfigServerTest, CoversOnlyAddressesUnderTheBase) {
  struct Case {
    const char* base;
    const char* url;
    bool covered;
  };
  // Scheme and host compare without regard to case, and a missing port equals the scheme's
  // default, so :443 matches a plain https base while :8443 does not. The path matches by whole
  // segments: /kavo/ covers /kavo and /kavo/a.json but not /kavoX/a.json. Text before an '@' is
  // user information, so the host in that row is other.org.
  const std::vector<Case> cases = {
      {"https://config.example.com/", "https://config.example.com/AdsMediation/a.json", true},
      {"https://config.example.com/", "HTTPS://Config.Example.COM/AdsMediation/a.json", true},
      {"https://config.example.com/", "https://config.example.com:443/a.json", true},
      {"https://config.example.com", "https://config.example.com/a.json", true},
      {"https://config.example.com/", "https://config.example.com:8443/a.json", false},
      {"https://config.example.com/", "http://config.example.com/a.json", false},
      {"https://config.example.com/", "https://config.example.com.other.org/a.json", false},
      {"https://config.example.com/", "https://other.org/config.example.com/a.json", false},
      {"https://config.example.com/", "https://config.example.com@other.org/a.json", false},
      {"https://cdn.example.com/kavo/", "https://cdn.example.com/kavo/a.json", true},
      {"https://cdn.example.com/kavo/", "https://cdn.example.com/kavo", true},
      {"https://cdn.example.com/kavo/", "https://cdn.example.com/kavoX/a.json", false},
      {"https://cdn.example.com/kavo/", "https://cdn.example.com/a.json", false},
      {"http://127.0.0.1:8080/", "http://127.0.0.1:8080/a.json", true},
      {"http://127.0.0.1:8080/", "http://127.0.0.1:8081/a.json", false},
      {"http://[::1]:8080/", "http://[::1]:8080/a.json", true},
      // An address that cannot be read is compared as the text it was built from.
      {"config.example.com/", "config.example.com/a.json", true},
      {"config.example.com/", "https://config.example.com/a.json", false},
  };
  for (const Case& c : cases) {
    // Covers reads the static base, so it has to be set before each call; nothing carries over
    // from the previous row.
    ConfigServer::baseUrl = c.base;
    EXPECT_EQ(ConfigServer::Covers(c.url), c.covered) << c.base << " and " << c.url;
  }
}

TEST_F(ConfigServerTest, AcceptsHttpsEverywhereAndHttpOnlyOnLoopback) {
  struct Case {
    const char* base;
    bool accepted;
  };
  const std::vector<Case> cases = {
      {"https://config.example.com/", true},
      {"HTTPS://config.example.com/", true},
      {"https://127.0.0.1:8443/", true},
      {"http://127.0.0.1:8080/", true},
      {"http://127.0.0.1/", true},
      {"http://[::1]:8080/", true},
      {"http://localhost:8080/", true},
      {"http://LocalHost/", true},
      {"http://config.example.com/", false},
      {"http://127.0.0.2/", false},
      {"http://127.0.0.1.example.com/", false},
      {"http://localhost.example.com/", false},
      {"http://127.0.0.1@config.example.com/", false},
      {"ftp://127.0.0.1/", false},
      {"file:///etc/", false},
      {"config.example.com", false},
      {"", false},
  };
  for (const Case& c : cases) {
    ConfigServer::baseUrl = c.base;
    // An empty optional means the base is accepted; otherwise it holds the reason as text, which
    // is why acceptance is compared with !has_value().
    const auto refusal = ConfigServer::Refusal();
    EXPECT_EQ(!refusal.has_value(), c.accepted) << c.base << ": " << refusal.value_or("accepted");
    if (refusal) {
      EXPECT_NE(refusal->find(c.base), std::string::npos) << "the line should name the address";
    }
  }
}

TEST_F(ConfigServerTest, LoopbackHttpServerAnswersAndOtherAddressesAreUntouched) {
  LoopbackServer server;
  ASSERT_TRUE(server.ok());
  server.Set("/config/doc.json", LoopbackServer::Body(R"({"AllEnabled": true})"));
  server.Set("/elsewhere.json", LoopbackServer::Body("elsewhere"));
  // The base includes the /config/ path, so /elsewhere.json on the same host and port lies outside
  // it and can stand for an unrelated address.
  ConfigServer::baseUrl = server.Url("/config/");

  auto document = Fetch(ConfigServer::Url("doc.json"));
  EXPECT_EQ(document->result(), engine::WebResult::Success) << document->error();
  EXPECT_EQ(document->text(), R"({"AllEnabled": true})");

  // Offline covers the configuration server only.
  ConfigServer::offline = true;
  // The same document that was just fetched now fails, so the switch is read for each request and
  // not fixed at the first one.
  auto offline = Fetch(ConfigServer::Url("doc.json"));
  EXPECT_TRUE(offline->isNetworkError());
  EXPECT_NE(offline->error().find("Offline"), std::string::npos) << offline->error();
  auto other = Fetch(server.Url("/elsewhere.json"));
  EXPECT_EQ(other->text(), "elsewhere") << other->error();
  // The single hit comes from the first fetch. An offline request that went out and was discarded
  // afterwards would make it two.
  EXPECT_EQ(server.Hits("/config/doc.json"), 1) << "an offline request reached the server";
}

TEST_F(ConfigServerTest, OfflineFailsAtOnceWithoutWaitingForTheNetwork) {
  LoopbackServer server;
  ASSERT_TRUE(server.ok());
  // The route hangs, so a request that did go out would not be finished by the single drain below.
  server.Set("/doc.json", LoopbackServer::Hang());
  ConfigServer::baseUrl = server.Url("/");
  ConfigServer::offline = true;

  // Sent in the background, the failure is there at the next drain: nothing was in flight.
  auto request = WebRequest::Get(ConfigServer::Url("doc.json"));
  // Send is used instead of Fetch because SendAndWait would hide when the result arrives. The
  // request is still not done right after sending, and one drain completes it.
  request->Send();
  EXPECT_FALSE(request->isDone()) << "results only land at a drain";
  MainThreadQueue::Instance().Drain();
  ASSERT_TRUE(request->isDone());
  EXPECT_TRUE(request->isNetworkError());
  // No HTTP exchange took place, so there is no status code to report and it stays 0.
  EXPECT_EQ(request->responseCode(), 0);
  EXPECT_EQ(server.Hits("/doc.json"), 0);
}

TEST_F(ConfigServerTest, RefusedAddressIsOneClearLineAndANetworkError) {
  // Reads as 127.0.0.1 to a careless eye; curl would connect to the host after the '@'.
  ConfigServer::baseUrl = "http://127.0.0.1@config.example.com/";

  auto request = Fetch(ConfigServer::Url("doc.json"));
  EXPECT_TRUE(request->isNetworkError());
  // The request's own error carries the reason as well, so a caller that never sees the log can
  // still tell a refusal from a failed connection.
  EXPECT_NE(request->error().find("must be an https address"), std::string::npos) << request->error();
  EXPECT_EQ(log->Count("Refused the configuration server address http://127.0.0.1@config.example.com/"), 1);

  // A plain http address without any trick in it is refused the same way. Each count searches for
  // the full address, so the earlier refusal does not add to this one.
  ConfigServer::baseUrl = "http://config.example.com/";
  auto plain = Fetch(ConfigServer::Url("doc.json"));
  EXPECT_TRUE(plain->isNetworkError());
  EXPECT_EQ(log->Count("Refused the configuration server address http://config.example.com/"), 1);
}

TEST_F(ConfigServerTest, ExtraAuthorityIsTrustedForTheServerOnly) {
  // Declared before the server that uses its files, so it is destroyed after the server.
  TestCertificate certificate;
  LoopbackServer tls(certificate.certificateFile(), certificate.keyFile());
  ASSERT_TRUE(tls.ok()) << "the TLS server did not come up";
  tls.Set("/config/doc.json", LoopbackServer::Body("document"));
  tls.Set("/other.json", LoopbackServer::Body("other"));
  ConfigServer::baseUrl = tls.Url("/config/");

  // Fetched before extraCaFile is set, to show that the certificate is not accepted by default.
  // Without this step the success below could come from verification being off altogether.
  auto untrusted = Fetch(ConfigServer::Url("doc.json"));
  EXPECT_TRUE(untrusted->isNetworkError()) << "a certificate nobody trusts was accepted";

  // The only change between the two fetches, so the success below is down to the extra authority.
  ConfigServer::extraCaFile = certificate.certificateFile();
  auto trusted = Fetch(ConfigServer::Url("doc.json"));
  EXPECT_EQ(trusted->result(), engine::WebResult::Success) << trusted->error();
  EXPECT_EQ(trusted->text(), "document");

  // Same server and same certificate, but outside /config/, so the extra authority does not apply.
  // The TLS handshake fails before any HTTP request is sent, which is why the hit count stays 0.
  auto outside = Fetch(tls.Url("/other.json"));
  EXPECT_TRUE(outside->isNetworkError()) << "the extra authority leaked to another address";
  EXPECT_EQ(tls.Hits("/other.json"), 0);

  // An authority file that cannot be read fails the request with an error naming the file, rather
  // than falling back to the default authorities.
  ConfigServer::extraCaFile = certificate.folder() + "/missing.pem";
  auto missing = Fetch(ConfigServer::Url("doc.json"));
  EXPECT_TRUE(missing->isNetworkError());
  EXPECT_NE(missing->error().find("extra certificate authority cannot be read: " + ConfigServer::extraCaFile),
            std::string::npos)
      << missing->error();
  // Three fetches were made for this document, and only the one with the right authority got as
  // far as the server.
  EXPECT_EQ(tls.Hits("/config/doc.json"), 1);
}

TEST_F(ConfigServerTest, RedirectsFromAnHttpsServerStayOnHttps) {
  TestCertificate certificate;
  LoopbackServer tls(certificate.certificateFile(), certificate.keyFile());
  LoopbackServer plain;
  ASSERT_TRUE(tls.ok() && plain.ok());
  plain.Set("/doc.json", LoopbackServer::Body("downgraded"));
  tls.Set("/doc.json", LoopbackServer::Body("secure"));
  // Both redirects start from the same https server and differ only in the scheme of their target,
  // so the pair isolates the rule on leaving https.
  tls.Set("/down.json", LoopbackServer::Redirect(plain.Url("/doc.json")));
  tls.Set("/up.json", LoopbackServer::Redirect(tls.Url("/doc.json")));
  ConfigServer::baseUrl = tls.Url("/");
  // Needed for the test to mean anything: without it the first hop would fail on the certificate,
  // and the downgrade check would pass without the redirect ever being seen.
  ConfigServer::extraCaFile = certificate.certificateFile();

  auto down = Fetch(ConfigServer::Url("down.json"));
  EXPECT_TRUE(down->isNetworkError());
  // A network error alone could have other causes; zero hits show that the redirect to plain http
  // was not followed.
  EXPECT_EQ(plain.Hits("/doc.json"), 0);
  // The counterpart: redirects are not switched off, and one that stays on https is followed to
  // its document.
  auto up = Fetch(ConfigServer::Url("up.json"));
  EXPECT_EQ(up->text(), "secure") << up->error();
}

TEST_F(ConfigServerTest, ALoopbackHttpServerCannotRedirectToPlainHttpElsewhere) {
  // http is accepted for the loopback server itself, not for wherever it points: the plain
  // server here stands for any other http host.
  TestCertificate certificate;
  LoopbackServer local;
  LoopbackServer elsewhere;
  LoopbackServer tls(certificate.certificateFile(), certificate.keyFile());
  ASSERT_TRUE(local.ok() && elsewhere.ok() && tls.ok());
  elsewhere.Set("/doc.json", LoopbackServer::Body("from elsewhere"));
  tls.Set("/doc.json", LoopbackServer::Body("secure"));
  // The target differs from the base only in its port, which is enough to place it outside the
  // configuration server.
  local.Set("/away.json", LoopbackServer::Redirect(elsewhere.Url("/doc.json")));
  local.Set("/secure.json", LoopbackServer::Redirect(tls.Url("/doc.json")));
  ConfigServer::baseUrl = local.Url("/");
  // Used by the redirect to the TLS server. That target lies outside the base, yet the authority
  // still applies, because the request began at an address the base covers.
  ConfigServer::extraCaFile = certificate.certificateFile();

  auto away = Fetch(ConfigServer::Url("away.json"));
  EXPECT_TRUE(away->isNetworkError());
  EXPECT_EQ(elsewhere.Hits("/doc.json"), 0);
  // Moving from loopback http up to https is allowed, so the limit concerns the scheme of the
  // target and not redirects to another server as such.
  auto secure = Fetch(ConfigServer::Url("secure.json"));
  EXPECT_EQ(secure->text(), "secure") << secure->error();
}

}  // namespace
