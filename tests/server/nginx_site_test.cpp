// Debian's nginx serving the exported demo content through packaging/nginx/serve-local.sh: the
// game run end to end against it logs exactly what it logs against rescue-config-server; each
// answer of the site (files, controller addresses, errors, methods) is the server's own; files
// carry validators that conditional requests turn into 304, with the caching of their kind; and
// the script starts, stops and cleans up as it promises. nginx must be installed
// (scripts/install-deps.sh does it): without it these tests fail, they do not skip.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/data_folder.h"
#include "tests/server/server_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/loopback_server.h"
#include "tests/support/shell_command.h"

namespace {

namespace fs = std::filesystem;
using rescue::testing::ChildProcess;
using rescue::testing::FileText;
using rescue::testing::RawExchange;
using rescue::testing::RawGet;
using rescue::testing::RawResponse;
using rescue::testing::ScratchFolder;
using rescue::testing::TestCertificate;

// The case targets below start with a slash, so kContent + target is the path of the file behind
// an address. RESCUE_SOURCE_DIR is set by the build, which lets the tests run from whatever
// working folder.
const std::string kContent = std::string(RESCUE_SOURCE_DIR) + "/content";
const std::string kServeLocal = std::string(RESCUE_SOURCE_DIR) + "/packaging/nginx/serve-local.sh";
const std::string kScenario = std::string(RESCUE_SOURCE_DIR) + "/tests/server/end_to_end.scn";

int PortOf(const std::string& url) { return std::atoi(url.substr(url.rfind(':') + 1).c_str()); }

// serve-local.sh on `content`, its temporary prefix under a scratch folder of the test's.
class LocalSite {
 public:
  // Starts the script with TMPDIR set to the scratch folder, so whatever it makes through TMPDIR
  // can be found by Prefix() and checked by CleanedUp(). The constructor does not fail by itself:
  // a caller must check url() before it uses port().
  explicit LocalSite(const std::string& content, const TestCertificate* certificate = nullptr)
      : script_(Arguments(content, certificate), {"RESCUE_CONFIG_SERVER=" RESCUE_SERVER_BINARY, "TMPDIR=" + temporary_.path().string()}) {
    const std::string scheme = certificate ? "https://" : "http://";
    // The scheme is part of the expected line, so a site that came up on plain http when a
    // certificate was given leaves url_ empty and counts as not started.
    const std::string rest = script_.LineStartingWith("listening on " + scheme);
    if (!rest.empty()) url_ = scheme + rest;
  }
  // "" when it did not start; the test shows output().
  const std::string& url() const { return url_; }
  int port() const { return PortOf(url_); }
  ChildProcess& script() { return script_; }
  // True when nothing is left of the prefix.
  bool CleanedUp() const { return fs::is_empty(temporary_.path()); }
  // Takes the first entry of the scratch folder as the prefix and relies on the script making just
  // one there. The path is empty when there is none, such as after the cleanup.
  fs::path Prefix() const {
    for (const auto& entry : fs::directory_iterator(temporary_.path())) return entry.path();
    return {};
  }

 private:
  // Runs in the constructor's initializer list, before script_ exists, and is static so that it
  // cannot touch members that are not built yet. Certificate and key are added together because
  // the script refuses one without the other.
  static std::vector<std::string> Arguments(const std::string& content, const TestCertificate* certificate) {
    std::vector<std::string> args{kServeLocal, content};
    if (certificate) args.insert(args.end(), {"--tls-cert", certificate->certificateFile(), "--tls-key", certificate->keyFile()});
    return args;
  }

  // Must stay declared before script_: members are built in this order, and the script's
  // environment holds this folder's path. Destruction runs the other way round, so the folder
  // outlives the ChildProcess that uses it.
  ScratchFolder temporary_;
  ChildProcess script_;
  std::string url_;
};

class NginxSiteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // An ordinary user's PATH on Debian often lacks the sbin folders where nginx is installed, so
    // they are added for the lookup. A fatal failure in SetUp keeps googletest from running the
    // test body.
    const auto found = rescue::testing::RunCommand("PATH=$PATH:/usr/sbin:/sbin command -v nginx");
    ASSERT_EQ(found.exitCode, 0) << "nginx is not installed: scripts/install-deps.sh installs it (apt-get install nginx)";
  }
};

// The request lines a server printed ("GET /path status bytes"), sorted: the icons and the
// interstitial pictures load side by side.
std::vector<std::string> RequestLines(const std::string& output) {
  // Lines such as "listening on" and "stopped" are dropped, so the output of the script and of the
  // server can be compared although they say different things around the requests.
  std::vector<std::string> lines;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("GET ", 0) == 0 || line.rfind("HEAD ", 0) == 0) lines.push_back(line);
  std::sort(lines.begin(), lines.end());
  return lines;
}

// "127.0.0.1:PORT" for every loopback address with its port.
std::string MaskPorts(const std::string& text) {
  const std::string host = "127.0.0.1:";
  std::string masked;
  std::size_t from = 0;
  for (std::size_t at; (at = text.find(host, from)) != std::string::npos;) {
    std::size_t end = at + host.size();
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
    // Copies the text since the last address, then the host with the fixed word. Moving `from`
    // behind the digits drops the real port and makes sure the search goes on after this address.
    masked += text.substr(from, at - from) + host + "PORT";
    from = end;
  }
  return masked + text.substr(from);
}

// The exit code starts at -1, so a run that was never waited for does not look like a success.
struct GameRun {
  int exitCode = -1;
  std::string log;
};

// Plays the scenario once in a data folder of its own, so nothing saved by the run against nginx
// can change the log of the run against the server. The output is taken only after Wait(), when
// the game has ended.
GameRun PlayAgainst(const std::string& url, const TestCertificate* certificate) {
  const fs::path data = engine::MakeTemporaryDataFolder();
  std::vector<std::string> args{RESCUE_BINARY, "--headless", "--script", kScenario, "--config-host", url, "--data-dir", data.string()};
  // Over https the game is handed the same certificate file that the site serves with, as the
  // authority to check it against.
  if (certificate) args.insert(args.end(), {"--config-ca", certificate->certificateFile()});
  ChildProcess game(args);
  GameRun run;
  run.exitCode = game.Wait();
  run.log = game.output();
  // The error code overload does not throw, so a folder that cannot be removed does not turn a
  // finished run into a failed test.
  std::error_code ec;
  fs::remove_all(data, ec);
  return run;
}

// The end-to-end scenario (mediation and analytics from the server's documents, the house icon
// on the main menu, the house interstitial loaded), over plain http and over https.
TEST_F(NginxSiteTest, TheGamePlaysTheSameAgainstNginxAsAgainstTheServer) {
  TestCertificate certificate;
  // The certificate is made once, outside the loop, and the pointer doubles as the switch: null
  // means that neither the servers nor the game get any TLS arguments.
  const TestCertificate* const schemes[] = {nullptr, &certificate};  // plain http, then https
  for (const TestCertificate* tls : schemes) {
    SCOPED_TRACE(tls ? "https" : "http");
    LocalSite site(kContent, tls);
    ASSERT_FALSE(site.url().empty()) << site.script().output();
    const GameRun onNginx = PlayAgainst(site.url(), tls);
    EXPECT_EQ(onNginx.exitCode, 0) << onNginx.log;
    EXPECT_NE(onNginx.log.find("every expectation holds"), std::string::npos) << onNginx.log;
    // Analytics were set up from the server's document before the launch event went out.
    const std::size_t flurry = onNginx.log.find("Flurry: started with API key DEMOFLURRYKEY0000000001");
    const std::size_t launch = onNginx.log.find("KavoAnalytics EVENT: GameLaunch-com.example.rescue");
    ASSERT_NE(flurry, std::string::npos) << onNginx.log;
    EXPECT_LT(flurry, launch) << onNginx.log;

    // Port 0 leaves the choice of a free port to the system, so the server can run beside nginx.
    // The "listening on" line then tells which one it got.
    std::vector<std::string> serverArgs{RESCUE_SERVER_BINARY, "--content", kContent, "--port", "0"};
    if (tls) serverArgs.insert(serverArgs.end(), {"--tls-cert", tls->certificateFile(), "--tls-key", tls->keyFile()});
    ChildProcess server(serverArgs);
    const std::string serverUrl = server.LineStartingWith("listening on ");
    ASSERT_FALSE(serverUrl.empty()) << server.output();
    const GameRun onServer = PlayAgainst(serverUrl, tls);
    EXPECT_EQ(onServer.exitCode, 0) << onServer.log;
    EXPECT_EQ(MaskPorts(onNginx.log), MaskPorts(onServer.log));

    // The same requests with the same answers, in the same log lines.
    site.script().Signal(SIGTERM);
    // Both are told to stop before either is waited for, and the request lines are read only after
    // both have ended, so no late line is missing from the comparison.
    server.Signal(SIGTERM);
    EXPECT_EQ(site.script().Wait(), 0) << site.script().output();
    EXPECT_EQ(server.Wait(), 0) << server.output();
    const std::vector<std::string> requests = RequestLines(server.output());
    EXPECT_EQ(RequestLines(site.script().output()), requests);
    // Guards the comparison above: two empty lists would be equal as well, for example if neither
    // output had a line in the expected form.
    EXPECT_EQ(requests.size(), 11u) << server.output();
    EXPECT_NE(site.script().output().find("\nstopped\n"), std::string::npos) << site.script().output();
    EXPECT_TRUE(site.CleanedUp());
  }
}

// Finds a header whatever the case of its name and gives its value without the leading spaces. A
// missing header gives "", which the cases use to expect that there is none.
std::string Header(const RawResponse& response, const std::string& name) {
  std::istringstream lines(response.headers);
  for (std::string line; std::getline(lines, line);) {
    // getline cuts at the line feed and leaves the carriage return, which would otherwise end up
    // in the value and break each exact comparison.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t colon = line.find(':');
    // The length is compared first: for "Content-Type" the colon must be at 12, so a longer name
    // with the same beginning cannot match. The status line has no colon, which gives npos and is
    // passed over.
    if (colon != name.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < colon && same; ++i)
      same = std::tolower(static_cast<unsigned char>(line[i])) == std::tolower(static_cast<unsigned char>(name[i]));
    if (same) return line.substr(line.find_first_not_of(' ', colon + 1));
  }
  return "";
}

// Each line in `headers` must bring its own "\r\n"; the blank line that ends the request is added
// here. "Connection: close" is needed because RawExchange reads until the other side closes and
// would otherwise wait for its timeout.
RawResponse Exchange(int port, const std::string& method, const std::string& target, const std::string& headers = "") {
  return RawExchange(port, method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" + headers + "\r\n");
}

// The body of a 200 answer that is the file at the request's own path.
constexpr const char* kTheFile = "<the file>";

// Each case goes to nginx and to the config server with the same expectations, so a difference
// between the two shows as a failure named after the host. Cache-Control is the exception and is
// checked for nginx alone.
TEST_F(NginxSiteTest, EachAnswerOfTheSiteIsTheServersOwn) {
  LocalSite site(kContent);
  ASSERT_FALSE(site.url().empty()) << site.script().output();
  rescue::testing::RunningServer server(kContent);
  ASSERT_TRUE(server.ok());

  const std::string groups = "/CrossPromotion/GroupsController.php";
  const std::string enable = "/CrossPromotion/EnableController.php";
  const std::string documents = "no-cache";
  const std::string pictures = "public, max-age=3600";
  const struct {
    std::string method;
    std::string target;
    int status;
    const char* body;  // nullptr: not compared
    std::string contentType;   // "": not compared
    std::string cacheControl;  // of the nginx site; "" for none
  } cases[] = {
      {"GET", "/AdsMediation/com.example.rescue.json", 200, kTheFile, "application/json", documents},
      {"GET", "/KavoAnalytics/com.example.rescue.json", 200, kTheFile, "application/json", documents},
      {"GET", "/CrossPromotion/MoreApps.json", 200, kTheFile, "application/json", documents},
      {"GET", "/CrossPromotion/Icons/com.example.harbour.png", 200, kTheFile, "image/png", pictures},
      {"GET", "/CrossPromotion/Interstitials/com.example.harbour.jpg", 200, kTheFile, "image/jpeg", pictures},
      {"HEAD", "/CrossPromotion/Icons/com.example.harbour.png", 200, "", "image/png", pictures},
      {"HEAD", "/AdsMediation/com.example.rescue.json", 200, "", "application/json", documents},
      // The controller addresses: the whole body is the answer.
      {"GET", groups + "?unique_identifier=com.example.rescue", 200, "Group1", "text/plain; charset=utf-8", documents},
      {"GET", enable + "?unique_identifier=com.example.rescue", 200, "1", "text/plain; charset=utf-8", documents},
      {"GET", groups + "?unique_identifier=com.example.rescue&unique_identifier=x", 200, "Group1", "text/plain; charset=utf-8", documents},
      {"GET", groups + "?unique_identifier=com.example.unknown", 404, "unknown identifier\n", "text/plain; charset=utf-8", ""},
      {"GET", enable + "?unique_identifier=com.example.unknown", 404, "unknown identifier\n", "text/plain; charset=utf-8", ""},
      {"GET", groups + "?unique_identifier=..", 404, "unknown identifier\n", "text/plain; charset=utf-8", ""},
      {"GET", enable + "?unique_identifier=..%2Fenabled.json", 404, "unknown identifier\n", "text/plain; charset=utf-8", ""},
      {"GET", groups + "?unique_identifier=com.example.rescue%00", 404, "unknown identifier\n", "text/plain; charset=utf-8", ""},
      {"GET", groups, 400, "unique_identifier is missing\n", "text/plain", ""},
      {"GET", enable + "?unique_identifier=", 400, "unique_identifier is missing\n", "text/plain", ""},
      {"GET", enable + "?other=com.example.rescue", 400, "unique_identifier is missing\n", "text/plain", ""},
      // No folder is listed, no missing file found; the answer files are no address of their own.
      {"GET", "/", 404, "no such file\n", "text/plain", ""},
      {"GET", "/CrossPromotion/", 404, "no such file\n", "text/plain", ""},
      {"GET", "/CrossPromotion/Icons", 404, "no such file\n", "text/plain", ""},
      {"GET", "/AdsMediation/com.example.other.json", 404, "no such file\n", "text/plain", ""},
      {"GET", "/CrossPromotion/groups/com.example.rescue", 404, nullptr, "", ""},
      // Only reading.
      {"POST", "/AdsMediation/com.example.rescue.json", 405, "only GET and HEAD\n", "text/plain", ""},
      {"PUT", "/CrossPromotion/MoreApps.json", 405, "only GET and HEAD\n", "text/plain", ""},
      {"DELETE", groups + "?unique_identifier=com.example.rescue", 405, "only GET and HEAD\n", "text/plain", ""},
  };
  for (const auto& c : cases) {
    const struct {
      const char* name;
      int port;
    } hosts[] = {{"nginx", site.port()}, {"rescue-config-server", server.port()}};
    for (const auto& host : hosts) {
      SCOPED_TRACE(std::string(host.name) + ": " + c.method + " " + c.target);
      // Methods other than GET announce an empty body, so a server has no reason to wait for one
      // after a POST or PUT.
      const RawResponse answer = Exchange(host.port, c.method, c.target, c.method == "GET" ? "" : "Content-Length: 0\r\n");
      // A wrong status ends the whole test, as the body and header checks after it would only
      // repeat the failure.
      ASSERT_EQ(answer.status, c.status) << answer.headers << "\n\n" << answer.body;
      // This compares pointers, not text: a case means the file only by naming kTheFile itself. A
      // nullptr passes neither branch, so that body is left unchecked, while "" does demand an
      // empty body.
      if (c.body == kTheFile) {
        EXPECT_EQ(answer.body, FileText(kContent + c.target));
      } else if (c.body) {
        EXPECT_EQ(answer.body, c.body);
      }
      if (!c.contentType.empty()) {
        EXPECT_EQ(Header(answer, "Content-Type"), c.contentType);
      }
      if (c.status == 405) {
        EXPECT_EQ(Header(answer, "Allow"), "GET, HEAD");
      }
      if (c.method == "HEAD") {
        // HEAD must announce the size a GET would send although its body is empty. The HEAD cases
        // name plain files without a query, so the target is also the path of the file to measure.
        EXPECT_EQ(Header(answer, "Content-Length"), std::to_string(FileText(kContent + c.target).size()));
      }
      if (host.port == site.port()) {
        // For errors the expected value is "", which holds only when nginx sends no Cache-Control,
        // so an error does not get the caching of a document or picture.
        EXPECT_EQ(Header(answer, "Cache-Control"), c.cacheControl);
      }
    }
  }
}

// An identifier may end like a file name; its answer is still an answer, not a document or a
// picture, and an edit of the documents shows after the next export.
TEST_F(NginxSiteTest, IdentifiersThatLookLikeFileNamesGetTheirAnswers) {
  ScratchFolder content;
  // com.example.json is listed here but not in enabled.json, so the same identifier must answer
  // Group2 at one address and 404 at the other.
  content.Write("CrossPromotion/groups.json", R"({"com.example.json": "Group2", "com.example.png": "Group3"})");
  content.Write("CrossPromotion/enabled.json", R"({"com.example.png": false})");
  LocalSite site(content.path().string());
  ASSERT_FALSE(site.url().empty()) << site.script().output();
  rescue::testing::RunningServer server(content.path());
  ASSERT_TRUE(server.ok());
  const struct {
    std::string target;
    int status;
    std::string body;
  } cases[] = {
      {"/CrossPromotion/GroupsController.php?unique_identifier=com.example.json", 200, "Group2"},
      {"/CrossPromotion/GroupsController.php?unique_identifier=com.example.png", 200, "Group3"},
      {"/CrossPromotion/EnableController.php?unique_identifier=com.example.png", 200, "0"},
      {"/CrossPromotion/EnableController.php?unique_identifier=com.example.json", 404, "unknown identifier\n"},
  };
  for (const auto& c : cases) {
    for (const int port : {site.port(), server.port()}) {
      SCOPED_TRACE((port == site.port() ? "nginx: " : "rescue-config-server: ") + c.target);
      const RawResponse answer = Exchange(port, "GET", c.target);
      EXPECT_EQ(answer.status, c.status);
      EXPECT_EQ(answer.body, c.body);
      EXPECT_EQ(Header(answer, "Content-Type"), "text/plain; charset=utf-8");
      if (port == site.port()) {
        // The .png identifier must get the caching of a document, not the hour of a picture; a 404
        // carries no caching at all.
        EXPECT_EQ(Header(answer, "Cache-Control"), c.status == 200 ? "no-cache" : "");
      }
    }
  }
}

// "Fri, 25 Dec 2026 15:59:14 GMT" for the file's modification time.
std::string HttpDateOf(const fs::path& file) {
  // HTTP dates are in GMT and hold whole seconds, which is what st_mtime and gmtime_r give. A file
  // that cannot be read gives "", which then fails against the Last-Modified it is compared with.
  struct stat info {};
  if (stat(file.c_str(), &info) != 0) return "";
  std::tm utc{};
  gmtime_r(&info.st_mtime, &utc);
  char text[64];
  std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &utc);
  return text;
}

// Asks once for the full answer, then again with the validators from that answer. The controller
// addresses take part too, with the time of the JSON document their answers are exported from.
TEST_F(NginxSiteTest, FilesCarryValidatorsThatConditionalRequestsAnswerWith304) {
  LocalSite site(kContent);
  ASSERT_FALSE(site.url().empty()) << site.script().output();
  const struct {
    std::string target;
    std::string source;  // the content file the answer comes from: its time is the answer's
    std::string cacheControl;
  } cases[] = {
      {"/AdsMediation/com.example.rescue.json", "AdsMediation/com.example.rescue.json", "no-cache"},
      {"/CrossPromotion/Icons/com.example.firetruck.png", "CrossPromotion/Icons/com.example.firetruck.png", "public, max-age=3600"},
      {"/CrossPromotion/GroupsController.php?unique_identifier=com.example.rescue", "CrossPromotion/groups.json", "no-cache"},
      {"/CrossPromotion/EnableController.php?unique_identifier=com.example.rescue", "CrossPromotion/enabled.json", "no-cache"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    const RawResponse full = Exchange(site.port(), "GET", c.target);
    ASSERT_EQ(full.status, 200);
    const std::string etag = Header(full, "ETag");
    const std::string lastModified = Header(full, "Last-Modified");
    ASSERT_FALSE(etag.empty()) << full.headers;
    // The export keeps the content's times, so exporting again changes no validator.
    EXPECT_EQ(lastModified, HttpDateOf(kContent + "/" + c.source));

    // Each validator is sent alone, so an answer of 304 shows that this one is enough and does not
    // lean on the other.
    for (const std::string& condition : {"If-None-Match: " + etag, "If-Modified-Since: " + lastModified}) {
      SCOPED_TRACE(condition);
      const RawResponse unchanged = Exchange(site.port(), "GET", c.target, condition + "\r\n");
      EXPECT_EQ(unchanged.status, 304) << unchanged.headers;
      EXPECT_EQ(unchanged.body, "");
      // A client goes on using its stored copy after a 304, so the answer has to repeat the tag
      // and the caching rule that apply to it.
      EXPECT_EQ(Header(unchanged, "ETag"), etag);
      EXPECT_EQ(Header(unchanged, "Cache-Control"), c.cacheControl);
    }
    // A tag that does not match must bring the whole file again with 200; otherwise a client would
    // keep an outdated copy.
    const RawResponse changed = Exchange(site.port(), "GET", c.target, "If-None-Match: \"an-older-one\"\r\n");
    EXPECT_EQ(changed.status, 200);
    EXPECT_EQ(changed.body, full.body);
    EXPECT_EQ(Header(changed, "Cache-Control"), c.cacheControl);
  }
}

TEST_F(NginxSiteTest, ServeLocalStopsOnEachSignalAndWhenNginxEndsAndLeavesNothingBehind) {
  for (int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal);
    LocalSite site(kContent);
    ASSERT_FALSE(site.url().empty()) << site.script().output();
    // Shows that the site answers before the signal, so the status 0 expected at the end is an
    // effect of the stop.
    ASSERT_EQ(RawGet(site.port(), "GET", "/KavoAnalytics/com.example.rescue.json").status, 200);
    site.script().Signal(signal);
    EXPECT_EQ(site.script().Wait(), 0) << site.script().output();
    EXPECT_NE(site.script().output().find("\nstopped\n"), std::string::npos) << site.script().output();
    EXPECT_TRUE(site.CleanedUp());
    // RawGet leaves the status at 0 when it cannot connect, so 0 means that nobody listens on the
    // port any more.
    EXPECT_EQ(RawGet(site.port(), "GET", "/KavoAnalytics/com.example.rescue.json").status, 0) << "nginx still answers";
  }

  // nginx told to quit from outside: the script ends with it, as a failure, and cleans up.
  LocalSite site(kContent);
  ASSERT_FALSE(site.url().empty()) << site.script().output();
  // Has to be read while nginx runs, because the script removes the prefix, with this file in it,
  // once nginx has ended. atoi below ignores the line end after the number.
  const std::string master = FileText(site.Prefix() / "nginx.pid");
  ASSERT_FALSE(master.empty());
  // SIGQUIT asks the nginx master for a graceful shutdown. It goes to nginx and not to the script,
  // which must notice the end by itself and report 1 where a requested stop reports 0.
  kill(std::atoi(master.c_str()), SIGQUIT);
  EXPECT_EQ(site.script().Wait(), 1) << site.script().output();
  EXPECT_NE(site.script().output().find("nginx ended by itself"), std::string::npos) << site.script().output();
  EXPECT_TRUE(site.CleanedUp());
}

// Wrong arguments end with 2 and a missing content folder with 1. These runs must end on their
// own, so the script is started directly and not through LocalSite, which waits for a "listening
// on" line.
TEST_F(NginxSiteTest, ServeLocalRefusesWhatItCannotServe) {
  const struct {
    std::vector<std::string> args;
    int exitCode;
    const char* says;
  } cases[] = {
      {{}, 2, "usage: serve-local.sh DIR"},
      {{kContent, "--tls-cert", "/nonexistent/c.pem"}, 2, "--tls-cert and --tls-key go together"},
      {{kContent, "--port", "80"}, 2, "unknown argument --port"},
      {{"/nonexistent/rescue-content"}, 1, "the content folder does not exist"},
  };
  for (const auto& c : cases) {
    // A new folder for each case, so a prefix left by one refusal cannot be blamed on the next.
    ScratchFolder temporary;
    std::vector<std::string> argv{kServeLocal};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    ChildProcess run(argv, {"RESCUE_CONFIG_SERVER=" RESCUE_SERVER_BINARY, "TMPDIR=" + temporary.path().string()});
    EXPECT_EQ(run.Wait(), c.exitCode) << run.output();
    EXPECT_NE(run.output().find(c.says), std::string::npos) << run.output();
    EXPECT_TRUE(fs::is_empty(temporary.path())) << "a prefix was left behind";
  }
}

}  // namespace
