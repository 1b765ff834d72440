// Kill safety: the game is killed (SIGKILL) at random lines of a long round of purchases, video
// payouts and won missions, and after each kill everything it reported as stored must be in its
// settings file, which must open clean, in the test and in the game started again on it.
//
// The game reports each purchase or payout with one "Stored WHAT: KEY=VALUE ..." line once its
// writes are committed. A run that is not killed gives the round's reference list of reports; a
// killed run must have reported a prefix of it, and its store must hold the state after its last
// report, or the state after the next one (committed, then killed before the line was out), never
// a mix of the two.
//
// Kill moments are picked by the seeded generator as line numbers of the game's log, so a trial
// never depends on the wall clock: the trial count and seed below replay a run exactly (the game
// runs on its virtual clock). RESCUE_SOAK_SEED and RESCUE_SOAK_TRIALS override them to replay a
// failure that a long run reported; scripts/soak.sh runs the long version.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/data_folder.h"
#include "engine/app/log.h"
#include "engine/settings/settings_store.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kRound = RESCUE_SOURCE_DIR "/tests/scenarios/soak_purchases_and_missions.scn";

// The short version runs with the test command; the long one from scripts/soak.sh.
constexpr unsigned kShortSeed = 20261223;
constexpr int kShortTrials = 6;
constexpr unsigned kLongSeed = 1224;
constexpr int kLongTrials = 240;

// One "Stored ..." report: the keys it names and the value each holds (nullopt: absent).
struct Report {
  std::string line;
  std::vector<std::pair<std::string, std::optional<int>>> values;
  bool operator==(const Report& other) const { return line == other.line; }
};

std::optional<Report> ParseReport(const std::string& line) {
  if (line.rfind("Stored ", 0) != 0) return std::nullopt;
  const std::size_t colon = line.find(": ");
  if (colon == std::string::npos) return std::nullopt;
  Report report{line, {}};
  std::istringstream items(line.substr(colon + 2));
  std::string item;
  while (items >> item) {
    const std::size_t eq = item.rfind('=');
    if (eq == std::string::npos) continue;  // e.g. "(in memory only)", caught by the caller
    const std::string value = item.substr(eq + 1);
    report.values.emplace_back(item.substr(0, eq),
                               value == "absent" ? std::nullopt : std::optional<int>(std::stoi(value)));
  }
  return report;
}

struct GameRun {
  std::vector<std::string> lines;  // the engine log, every line the game wrote before it ended
  bool killed = false;
  int exitCode = -1;
  std::vector<Report> Reports() const {
    std::vector<Report> reports;
    for (const std::string& line : lines)
      if (auto report = ParseReport(line)) reports.push_back(std::move(*report));
    return reports;
  }
};

// Runs the game with its log (stderr) on a pipe; with `killAfter` > 0 it is killed once that many
// lines have been read. The pipe is read to its end either way, so every line the game wrote
// before it died counts as reported.
GameRun RunGame(const std::vector<std::string>& args, int killAfter) {
  GameRun run;
  int fds[2];
  if (pipe(fds) != 0) return run;
  std::vector<std::string> argv{RESCUE_BINARY, "--offline"};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> cargv;
  for (std::string& a : argv) cargv.push_back(a.data());
  cargv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], 2);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    close(fds[0]);
    close(fds[1]);
    execv(cargv[0], cargv.data());
    _exit(127);
  }
  close(fds[1]);
  if (pid < 0) {
    close(fds[0]);
    return run;
  }
  std::string partial;
  char buffer[4096];
  bool sent = false;
  for (;;) {
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    partial.append(buffer, static_cast<std::size_t>(n));
    std::size_t start = 0;
    for (std::size_t end; (end = partial.find('\n', start)) != std::string::npos; start = end + 1) {
      run.lines.push_back(partial.substr(start, end - start));
      if (!sent && killAfter > 0 && static_cast<int>(run.lines.size()) >= killAfter) {
        kill(pid, SIGKILL);
        sent = true;
      }
    }
    partial.erase(0, start);
  }
  // A line cut off by the kill was not reported.
  close(fds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// The values the reports up to `count` leave, key by key.
std::map<std::string, std::optional<int>> StateAfter(const std::vector<Report>& reports, std::size_t count) {
  std::map<std::string, std::optional<int>> state;
  for (std::size_t i = 0; i < count && i < reports.size(); ++i)
    for (const auto& [key, value] : reports[i].values) state[key] = value;
  return state;
}

std::string Show(const std::optional<int>& value) { return value ? std::to_string(*value) : "absent"; }

// What the settings file in `dataDir` holds, opened as the game opens it; `problems` gets every
// warning or error the store logged on the way, and any file it moved aside.
std::map<std::string, int> OpenStore(const fs::path& dataDir, std::vector<std::string>& problems) {
  auto sink = std::make_shared<engine::MemoryLogSink>();
  engine::Log::AddSink(sink);
  std::map<std::string, int> stored;
  {
    engine::SettingsStore store(dataDir / "settings.sqlite3");
    if (store.InMemory()) problems.push_back("the store fell back to memory");
    for (auto& [key, value] : store.All()) stored[key] = value;
  }
  engine::Log::RemoveSink(sink);
  for (const engine::LogLine& line : sink->Lines())
    if (line.level != engine::LogLevel::Info) problems.push_back(line.text);
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dataDir, ec))
    if (entry.path().filename().string().find(".corrupt-") != std::string::npos)
      problems.push_back("moved aside: " + entry.path().string());
  return stored;
}

unsigned FromEnvironment(const char* name, unsigned fallback) {
  const char* text = std::getenv(name);
  return text && *text ? static_cast<unsigned>(std::strtoul(text, nullptr, 10)) : fallback;
}

class KillSoak : public ::testing::Test {
 protected:
  // The round run to its end once: the reports every killed run is held to.
  static void SetUpTestSuite() {
    const fs::path folder = engine::MakeTemporaryDataFolder();
    reference_ = std::make_unique<GameRun>(RunGame({"--headless", "--script", kRound, "--data-dir", folder.string()}, 0));
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
  static void TearDownTestSuite() { reference_.reset(); }

  void Soak(unsigned defaultSeed, int defaultTrials) {
    ASSERT_EQ(reference_->exitCode, 0) << "the round itself fails:\n" << reference_->lines.back();
    const std::vector<Report> expected = reference_->Reports();
    ASSERT_FALSE(expected.empty());
    const int totalLines = static_cast<int>(reference_->lines.size());
    const unsigned seed = FromEnvironment("RESCUE_SOAK_SEED", defaultSeed);
    const int trials = static_cast<int>(FromEnvironment("RESCUE_SOAK_TRIALS", static_cast<unsigned>(defaultTrials)));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> pick(1, totalLines - 1);

    int kills = 0, losses = 0, reportsChecked = 0;
    for (int trial = 0; trial < trials; ++trial) {
      const int killAfter = pick(random);
      const std::string replay = "seed " + std::to_string(seed) + ", trial " + std::to_string(trial) +
                                 ", killed after log line " + std::to_string(killAfter) + " of " +
                                 std::to_string(totalLines);
      const fs::path folder = engine::MakeTemporaryDataFolder();
      const GameRun run = RunGame({"--headless", "--script", kRound, "--data-dir", folder.string()}, killAfter);
      kills += run.killed ? 1 : 0;
      const std::vector<Report> got = run.Reports();
      reportsChecked += static_cast<int>(got.size());

      bool lost = false;
      const auto fail = [&](const std::string& what) {
        lost = true;
        ADD_FAILURE() << replay << ": " << what;
      };
      if (!run.killed) fail("the run ended (exit code " + std::to_string(run.exitCode) + ") before its kill moment");
      // The same round on the virtual clock: what it reported is where the reference run was.
      if (got.size() > expected.size() || !std::equal(got.begin(), got.end(), expected.begin()))
        fail("the killed run reported something the round does not");
      for (const Report& report : got)
        if (report.line.find("(in memory only)") != std::string::npos) fail("reported without a file: " + report.line);

      std::vector<std::string> problems;
      const std::map<std::string, int> stored = OpenStore(folder, problems);
      for (const std::string& problem : problems) fail("the store did not open clean: " + problem);

      const auto holds = [&](const std::map<std::string, std::optional<int>>& state, std::string& mismatch) {
        for (const auto& [key, value] : state) {
          const auto it = stored.find(key);
          const std::optional<int> actual = it == stored.end() ? std::nullopt : std::optional<int>(it->second);
          if (actual != value) {
            mismatch = key + " is " + Show(actual) + ", reported " + Show(value);
            return false;
          }
        }
        return true;
      };
      std::string before, after;
      const bool atLastReport = holds(StateAfter(expected, got.size()), before);
      const bool atNextReport = got.size() < expected.size() && holds(StateAfter(expected, got.size() + 1), after);
      if (!atLastReport && !atNextReport)
        fail("the store lost a reported purchase or payout: " + before +
             (got.empty() ? std::string() : " (last report: " + got.back().line + ")") +
             (after.empty() ? std::string() : "; nor does it hold the next one: " + after));

      // The game itself starts on what the kill left, without a word about its settings.
      const GameRun restart = RunGame({"--headless", "--seconds", "0.5", "--data-dir", folder.string()}, 0);
      if (restart.exitCode != 0) fail("the game does not start again on the killed store");
      for (const std::string& line : restart.lines)
        if (line.find("Settings:") != std::string::npos) fail("the game started again says: " + line);

      losses += lost ? 1 : 0;
      std::error_code ec;
      fs::remove_all(folder, ec);
    }
    std::cout << "kill soak: seed " << seed << ", " << trials << " trials, " << kills << " kills, " << reportsChecked
              << " reports checked, " << losses << " trials with a loss\n";
  }

  static std::unique_ptr<GameRun> reference_;
};

std::unique_ptr<GameRun> KillSoak::reference_;

TEST_F(KillSoak, KilledAtRandomLinesKeepsEveryReportedPurchaseAndPayout) { Soak(kShortSeed, kShortTrials); }

// The long run (several minutes): scripts/soak.sh.
TEST_F(KillSoak, DISABLED_LongRun) { Soak(kLongSeed, kLongTrials); }

TEST(KillSoakReports, ReadTheKeysAndValuesOfAStoredLine) {
  struct Case {
    const char* line;
    bool isReport;
    std::vector<std::pair<std::string, std::optional<int>>> values;
  } cases[] = {
      {"Stored purchase of Ambulance vehicle 1 for 1500: Ambulance1=1 TotalStars=900", true,
       {{"Ambulance1", 1}, {"TotalStars", 900}}},
      {"Stored cash of -5: TotalStars=-2147483648", true, {{"TotalStars", -2147483648}}},
      {"Stored reset: claimer1=absent", true, {{"claimer1", std::nullopt}}},
      {"Stored nothing named", false, {}},
      {"Add Cash: 100", false, {}},
      {"warning: Stored x: A=1", false, {}},
  };
  for (const Case& c : cases) {
    const auto report = ParseReport(c.line);
    ASSERT_EQ(report.has_value(), c.isReport) << c.line;
    if (report) {
      EXPECT_EQ(report->values, c.values) << c.line;
    }
  }
}

}  // namespace
