// The rescue-config-server program itself: its command line, the "listening on URL" line, clean
// and prompt stops on SIGINT and SIGTERM, HTTPS, and the game run against it end to end with the demo
// content.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sqlite3.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/data_folder.h"
#include "tests/server/server_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/hostile_pictures.h"
#include "tests/support/loopback_server.h"

namespace {

using rescue::testing::RawGet;

// Starts the built binaries as child processes and judges them from outside: by exit code,
// captured output, answers on the wire, resource use and, for the game, the SQLite journal it
// leaves. A test that talks to the server starts it with port 0, so it must first read the
// "listening on" line to learn the port, then makes its requests, sends the stop signal and waits
// for the exit code. The source tree's content folder is served as it is; the test that needs
// damaged content works on a copy.
const std::string kContent = std::string(RESCUE_SOURCE_DIR) + "/content";

using Child = rescue::testing::ChildProcess;

int PortOf(const std::string& url) { return std::atoi(url.substr(url.rfind(':') + 1).c_str()); }

TEST(ServerProgramTest, PrintsItsAddressServesAndStopsCleanlyOnEachStopSignal) {
  for (int signal : {SIGINT, SIGTERM}) {
    Child server({RESCUE_SERVER_BINARY, "--content", kContent, "--port", "0"});
    ASSERT_TRUE(server.started());
    const std::string url = server.LineStartingWith("listening on ");
    // rfind with position 0 can match at the very start alone, which makes it a "starts with"
    // test.
    ASSERT_EQ(url.rfind("http://127.0.0.1:", 0), 0u) << server.output();
    EXPECT_EQ(url.back(), '/');
    EXPECT_EQ(RawGet(PortOf(url), "GET", "/KavoAnalytics/com.example.rescue.json").status, 200);
    server.Signal(signal);
    // The default action of either signal would end the process without the "stopped" line, so the
    // exit code and that line together show that the program handled it.
    EXPECT_EQ(server.Wait(), 0) << "signal " << signal << "\n" << server.output();
    // The space after 200 ends the status number, and what the log adds behind it is left open.
    EXPECT_NE(server.output().find("GET /KavoAnalytics/com.example.rescue.json 200 "), std::string::npos) << server.output();
    EXPECT_NE(server.output().find("\nstopped\n"), std::string::npos) << server.output();
  }
}

// Twenty clients in the middle of their headers and one kept-alive connection do not hold the
// program up: it has stopped within a second or two of SIGTERM.
TEST(ServerProgramTest, StopsPromptlyOnSigtermWhileClientsAreConnected) {
  Child server({RESCUE_SERVER_BINARY, "--content", kContent, "--port", "0"});
  const std::string url = server.LineStartingWith("listening on ");
  ASSERT_FALSE(url.empty()) << server.output();
  std::vector<std::unique_ptr<rescue::testing::ClientSocket>> clients;
  for (int i = 0; i < 20; ++i) {
    // ClientSocket cannot be copied, so the vector holds pointers. It also keeps the sockets alive
    // until after the server has been waited for.
    clients.push_back(std::make_unique<rescue::testing::ClientSocket>(PortOf(url)));
    // No blank line ends these headers, so the server is still owed the rest of each request when
    // the signal comes.
    ASSERT_TRUE(clients.back()->Send("GET /KavoAnalytics/com.example.rescue.json HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: "));
  }
  rescue::testing::ClientSocket keptAlive(PortOf(url));
  ASSERT_TRUE(keptAlive.Send("GET /KavoAnalytics/com.example.rescue.json HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
  // HTTP/1.1 keeps a connection open unless told otherwise. Waiting here lets the server react to
  // the request before the signal, so that this client stands for a connection between requests
  // and not for one more unfinished one.
  ASSERT_TRUE(keptAlive.AnswersWithin(10));
  // The clock starts before the signal is sent, so the bound covers its delivery, the shutdown and
  // the end of the process. A steady clock does not jump when the system time is set.
  const auto start = std::chrono::steady_clock::now();
  server.Signal(SIGTERM);
  EXPECT_EQ(server.Wait(), 0) << server.output();
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_LT(took, std::chrono::seconds(2)) << std::chrono::duration<double>(took).count() << " s";
  // Puts the measured time in the test report even when the bound holds.
  RecordProperty("stop_ms", static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()));
  EXPECT_NE(server.output().find("\nstopped\n"), std::string::npos) << server.output();
}

TEST(ServerProgramTest, ACommandLineItCannotUseIsRefusedWithItsUsage) {
  // Exit code 2 stands for a command line that cannot be used, 1 for a well-formed one whose
  // folder or certificate cannot be used.
  const struct {
    std::vector<std::string> args;
    int exitCode;
    const char* says;
  } cases[] = {
      {{}, 2, "give either --content DIR"},
      {{"--content"}, 2, "--content needs a value"},
      {{"--content", kContent, "--check", kContent}, 2, "give either"},
      {{"--content", kContent, "--port", "80x"}, 2, "--port needs a number"},
      {{"--content", kContent, "--port", "70000"}, 2, "--port needs a number"},
      {{"--content", kContent, "--tls-cert", "c.pem"}, 2, "--tls-cert and --tls-key go together"},
      {{"--content", kContent, "--verbose"}, 2, "unknown argument --verbose"},
      {{"--check", kContent, "--port", "0"}, 2, "--check takes only --identifier"},
      {{"--content", "/nonexistent/rescue-content", "--port", "0"}, 1, "the content folder does not exist"},
      {{"--content", kContent, "--port", "0", "--tls-cert", "/nonexistent/c.pem", "--tls-key", "/nonexistent/k.pem"}, 1,
       "cannot use the certificate"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> argv{RESCUE_SERVER_BINARY};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    Child run(argv);
    // No signal is sent, so each program has to end by itself; a row that was accepted by mistake
    // would leave a server running here.
    EXPECT_EQ(run.Wait(), c.exitCode) << run.output();
    EXPECT_NE(run.output().find(c.says), std::string::npos) << run.output();
  }
}

// The demo content with every promoted app's pictures made hostile, listed 300,000 times, and
// both documents grown past the download cap (holes, no disk): the checker names each problem
// and keeps to 10 s of CPU time and 500 MB of memory for the identifier.
TEST(ServerProgramTest, CheckingHostileContentEndsInBoundedTimeAndMemory) {
  rescue::testing::ScratchFolder folder;
  // A copy, because the writes below replace documents and pictures under the names the demo
  // content uses.
  std::filesystem::copy(kContent, folder.path(), std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  // The unsigned 64-bit type matters: 3 * GB is 3221225472, more than a 32-bit int holds, and the
  // skylift finding below prints that very number.
  constexpr std::uintmax_t GB = 1024ull * 1024 * 1024;
  folder.WriteSparse("AdsMediation/com.example.rescue.json", 3 * GB);
  folder.WriteSparse("KavoAnalytics/com.example.rescue.json", 12 * 1024 * 1024);
  const std::string inflateBomb = rescue::testing::InflateBombPng();
  const std::string scanBomb = rescue::testing::ScanBombJpeg();
  folder.Write("CrossPromotion/Icons/com.example.firetruck.png", inflateBomb);
  folder.WriteSparse("CrossPromotion/Icons/com.example.skylift.png", 3 * GB);
  folder.Write("CrossPromotion/Icons/com.example.harbour.png", inflateBomb);
  for (const char* app : {"com.example.firetruck", "com.example.skylift", "com.example.harbour"})
    folder.Write(std::string("CrossPromotion/Interstitials/") + app + ".jpg", scanBomb);
  // And the list names the hostile apps 300,000 times over.
  std::string list = R"({"Group1": ["com.example.rescue", "com.example.firetruck", "com.example.skylift")";
  // The three names already in the list and these 300,000 make the 300003 that the MoreApps
  // finding reports.
  for (int i = 0; i < 300000; ++i) list += R"(, "com.example.harbour")";
  folder.Write("CrossPromotion/MoreApps.json", list + "]}");

  // The interstitials alone would take the game's decoder 200 x 0.2 s: the checker's 5 s for the
  // pictures run out among them.
  Child check({RESCUE_SERVER_BINARY, "--check", folder.path().string(), "--identifier", "com.example.rescue"});
  ASSERT_TRUE(check.started());
  rusage usage{};
  // Exit code 1 is expected because there are findings. The same call fills `usage` with what the
  // child used, so the limits below can be read only after it.
  EXPECT_EQ(check.Wait(&usage), 1) << check.output();
  // User and system time are added, with microseconds scaled to seconds: 3 s and 250000 us give
  // 3.25. CPU time leaves out the time the checker spends waiting for a processor on a busy
  // machine.
  const double cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                            static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
  EXPECT_LT(cpuSeconds, 10.0) << check.output();
  EXPECT_LT(usage.ru_maxrss, 500L * 1024) << "peak memory in KB\n" << check.output();  // ru_maxrss counts kilobytes
  // Which pictures the 5 s reach depends on the machine (a sanitizer build gets through fewer);
  // these findings do not.
  for (const char* finding : {
           "FAIL AdsMediation/com.example.rescue.json: is 3 GB, over the game's 8 MB download cap: the game gives up on it and reads "
           "its built-in copy",
           "FAIL KavoAnalytics/com.example.rescue.json: is 12 MB, over the game's 8 MB download cap",
           "FAIL CrossPromotion/Icons/com.example.skylift.png: is 3221225472 bytes, over the download limit",
           "FAIL CrossPromotion/MoreApps.json: Group1 lists 300003 apps, more than the 200 the checker looks at",
       })
    EXPECT_NE(check.output().find(finding), std::string::npos) << "missing \"" << finding << "\" in\n" << check.output();
  // The first listed picture is decoded whatever the machine; its reason is the game's.
  const std::size_t firetruck = check.output().find("FAIL CrossPromotion/Icons/com.example.firetruck.png: ");
  // Stops the test here if the finding is missing, as substr would throw on a start of npos.
  ASSERT_NE(firetruck, std::string::npos) << check.output();
  // Cuts out this one line. The harbour icon holds the same bytes, so a search through the whole
  // output could be satisfied by that picture's finding instead.
  const std::string line = check.output().substr(firetruck, check.output().find('\n', firetruck) - firetruck);
  EXPECT_NE(line.find("(its compressed data goes on past the last row)"), std::string::npos) << line;
}

TEST(ServerProgramTest, ServesOverHttpsWithTheGivenCertificate) {
  // Declared before the server, so it is destroyed after it.
  rescue::testing::TestCertificate certificate;
  Child server({RESCUE_SERVER_BINARY, "--content", kContent, "--port", "0", "--tls-cert", certificate.certificateFile(),
                "--tls-key", certificate.keyFile()});
  const std::string url = server.LineStartingWith("listening on ");
  ASSERT_EQ(url.rfind("https://127.0.0.1:", 0), 0u) << server.output();
  httplib::SSLClient client("127.0.0.1", PortOf(url));
  // The client trusts the very certificate the server presents, so no authority installed on the
  // machine is needed.
  client.set_ca_cert_path(certificate.certificateFile().c_str());
  // With verification off, the request would succeed with any certificate and prove nothing about
  // the one given.
  client.enable_server_certificate_verification(true);
  client.set_read_timeout(10, 0);
  const auto answer = client.Get("/CrossPromotion/EnableController.php?unique_identifier=com.example.rescue");
  ASSERT_TRUE(answer) << httplib::to_string(answer.error());
  EXPECT_EQ(answer->status, 200);
  EXPECT_EQ(answer->body, "1");
  server.Signal(SIGTERM);
  EXPECT_EQ(server.Wait(), 0) << server.output();
}

// The rows a query over the game's analytics journal gives, each row's columns joined by '|'.
std::vector<std::string> JournalRows(const std::filesystem::path& file, const char* query) {
  std::vector<std::string> rows;
  sqlite3* db = nullptr;
  // Read-only mode does not create a missing file. A journal that cannot be opened gives no rows,
  // which then fails the caller's comparison.
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    // SQLite can hand out a handle even when opening fails, and it has to be closed all the same;
    // closing a null one does nothing.
    sqlite3_close(db);
    return rows;
  }
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, query, -1, &statement, nullptr) == SQLITE_OK) {
    while (sqlite3_step(statement) == SQLITE_ROW) {
      std::string row;
      for (int c = 0; c < sqlite3_column_count(statement); ++c) {
        // The pointer lasts only until the next step or finalize, so the text is copied into `row`
        // at once. A NULL column gives a null pointer and stays an empty field: "a" and NULL
        // become "a|".
        const unsigned char* text = sqlite3_column_text(statement, c);
        if (c) row += '|';
        if (text) row += reinterpret_cast<const char*>(text);
      }
      rows.push_back(row);
    }
  }
  // The statement goes first, because sqlite3_close refuses to close a connection that still has
  // one. After a failed prepare it is null, which finalize accepts.
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return rows;
}

// Plain http on loopback, and https with the game trusting the server's certificate authority.
TEST(ServerProgramTest, TheGameTakesItsDocumentsFromTheServerWithTheDemoContent) {
  rescue::testing::TestCertificate certificate;
  for (const bool tls : {false, true}) {
    std::vector<std::string> serverArgs{RESCUE_SERVER_BINARY, "--content", kContent, "--port", "0"};
    std::vector<std::string> gameArgs{RESCUE_BINARY, "--headless", "--script",
                                      std::string(RESCUE_SOURCE_DIR) + "/tests/server/end_to_end.scn"};
    if (tls) {
      serverArgs.insert(serverArgs.end(), {"--tls-cert", certificate.certificateFile(), "--tls-key", certificate.keyFile()});
      // The server's own certificate file doubles as the authority the game trusts.
      gameArgs.insert(gameArgs.end(), {"--config-ca", certificate.certificateFile()});
    }
    Child server(serverArgs);
    const std::string url = server.LineStartingWith("listening on ");
    ASSERT_EQ(url.rfind(tls ? "https://" : "http://", 0), 0u) << server.output();

    // A new folder for each round, so the https round cannot find rows that the http round wrote.
    const auto data = engine::MakeTemporaryDataFolder();
    gameArgs.insert(gameArgs.end(), {"--config-host", url, "--data-dir", data.string()});
    Child game(gameArgs);
    // The journal is read after the game has ended, when it writes no more. The exit code is kept
    // and judged further down, after the folder is removed.
    const int gameExit = game.Wait();
    // Analytics were set up from the server's document (the built-in copy has another key and
    // debug mode off), and the engine service's game start came before the launch event.
    const std::filesystem::path journal = data / "analytics.sqlite3";
    EXPECT_EQ(JournalRows(journal, "SELECT network, item, value FROM setup ORDER BY id"),
              (std::vector<std::string>{"Flurry|apiKey|DEMOFLURRYKEY0000000001", "Flurry|crashReporting|on", "Flurry|logEnabled|on",
                                        "Flurry|logLevel|2", "Plinth|debugMode|on"}));
    // The exact comparison also rules out a second start or launch event, since any further match
    // would add a row.
    EXPECT_EQ(JournalRows(journal, "SELECT network, name FROM events WHERE name = 'GameStart' OR name LIKE 'GameLaunch-%' ORDER BY id"),
              (std::vector<std::string>{"Plinth|GameStart", "Flurry|GameLaunch-com.example.rescue", "Plinth|GameLaunch-com.example.rescue"}));
    // With an error code, a failed removal does not throw and cut the test short.
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    EXPECT_EQ(gameExit, 0) << (tls ? "https" : "http") << "\n" << game.output();
    EXPECT_NE(game.output().find("every expectation holds"), std::string::npos) << game.output();

    server.Signal(SIGTERM);
    EXPECT_EQ(server.Wait(), 0);
    // These lines show that the game really asked this server for its documents, list and
    // pictures, which a run on built-in copies would not.
    for (const char* line : {"GET /AdsMediation/com.example.rescue.json 200 ", "GET /KavoAnalytics/com.example.rescue.json 200 ",
                             "GET /CrossPromotion/GroupsController.php?unique_identifier=com.example.rescue 200 ",
                             "GET /CrossPromotion/MoreApps.json 200 ", "GET /CrossPromotion/Icons/com.example.firetruck.png 200 ",
                             "GET /CrossPromotion/Interstitials/com.example.harbour.jpg 200 "})
      EXPECT_NE(server.output().find(line), std::string::npos) << line << " missing in\n" << server.output();
  }
}

}  // namespace
