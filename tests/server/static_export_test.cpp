// rescue-config-server --export-static: the exported folder holds every file the server would
// serve and, per identifier, exactly the controller answer the server gives, and nothing that a
// link or an identifier could smuggle out of the folder; OUT must be new or empty; the checker
// reads the export as it reads the content folder.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "server/check/checker.h"
#include "server/static_export.h"
#include "tests/server/server_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/shell_command.h"

namespace {

namespace fs = std::filesystem;
using rescue::testing::ChildProcess;
using rescue::testing::FileText;
using rescue::testing::JpegPicture;
using rescue::testing::PngPicture;
using rescue::testing::RawGet;
using rescue::testing::ScratchFolder;

const std::string kDemoContent = std::string(RESCUE_SOURCE_DIR) + "/content";

// Every entry below `root` as relative paths, links marked with " -> link".
std::set<std::string> Tree(const fs::path& root) {
  std::set<std::string> entries;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string relative = entry.path().lexically_relative(root).generic_string();
    if (entry.is_symlink())
      entries.insert(relative + " -> link");
    else if (entry.is_regular_file())
      entries.insert(relative);
  }
  return entries;
}

struct Export {
  int exitCode = -1;
  std::string log;
  std::string errors;
};

Export ExportFolder(const fs::path& content, const fs::path& out) {
  std::ostringstream log, errors;
  Export e;
  e.exitCode = rescue::server::RunStaticExport(content, out, log, errors);
  e.log = log.str();
  e.errors = errors.str();
  return e;
}

// A content folder with every kind of entry the export must sort out.
class MixedContent {
 public:
  MixedContent() {
    folder.Write("AdsMediation/com.example.a.json", R"({"AllEnabled": true})");
    folder.Write("KavoAnalytics/com.example.a.json", R"({"AnalyticsEnabled": false})");
    folder.Write("CrossPromotion/MoreApps.json", R"({"Group1": ["com.example.b"]})");
    folder.Write("CrossPromotion/Icons/com.example.b.png", PngPicture(8, 8));
    folder.Write("CrossPromotion/Interstitials/com.example.b.jpg", JpegPicture(16, 9));
    folder.Write("notes/readme.txt", "for the maker\n");
    // Identifiers the host can answer, ones whose answer is an error, and names that are not
    // identifiers at all (they would climb out of the answer folders or name them).
    folder.Write("CrossPromotion/groups.json", R"({"com.example.a": "Group1", "com.example.b": "Group2",
      "com.example.json": "Group3", "com.example.c": 7, "../escape": "Group1", "..": "Group1", "a/b": "Group1",
      "x y": "Group1"})");
    folder.Write("CrossPromotion/enabled.json", R"({"com.example.a": true, "com.example.b": "0",
      "com.example.c": "maybe", "com.example.d": 1, "../../enabled": "1"})");
    // An answer folder left from an earlier export, which groups.json no longer backs, and a
    // file in the place of the other one.
    folder.Write("CrossPromotion/groups/com.example.old", "Group9");
    folder.Write("CrossPromotion/enabled", "a file where the enable answers go");
    // A link to a file inside, which the server serves, and one to a file outside, which it refuses.
    folder.Link("CrossPromotion/Icons/com.example.alias.png", "com.example.b.png");
    outside.Write("secret.json", R"({"AllEnabled": true})");
    folder.Link("AdsMediation/com.example.stolen.json", outside.path() / "secret.json");
    folder.Link("linked-folder", outside.path());
    // Old times, so that a copy made now would show if it did not keep them.
    for (const auto& entry : fs::recursive_directory_iterator(folder.path()))
      if (!entry.is_symlink()) fs::last_write_time(entry.path(), fs::last_write_time(entry.path()) - std::chrono::hours(24 * 400));
  }
  ScratchFolder outside;
  ScratchFolder folder;
};

TEST(StaticExportTest, WritesEveryServedFileAndThePlainIdentifiersAnswersAndNothingElse) {
  MixedContent content;
  ScratchFolder target;
  const fs::path out = target.path() / "out";
  const Export e = ExportFolder(content.folder.path(), out);
  ASSERT_EQ(e.exitCode, 0) << e.errors;

  const std::set<std::string> expected{
      "AdsMediation/com.example.a.json",
      "KavoAnalytics/com.example.a.json",
      "CrossPromotion/MoreApps.json",
      "CrossPromotion/Icons/com.example.b.png",
      "CrossPromotion/Icons/com.example.alias.png",  // the file the link names, not a link
      "CrossPromotion/Interstitials/com.example.b.jpg",
      "CrossPromotion/groups.json",
      "CrossPromotion/enabled.json",
      "notes/readme.txt",
      "CrossPromotion/groups/com.example.a",
      "CrossPromotion/groups/com.example.b",
      "CrossPromotion/groups/com.example.json",
      "CrossPromotion/enabled/com.example.a",
      "CrossPromotion/enabled/com.example.b",
      "CrossPromotion/enabled/com.example.d",
  };
  EXPECT_EQ(Tree(out), expected);

  for (const char* file : {"AdsMediation/com.example.a.json", "CrossPromotion/Icons/com.example.b.png", "notes/readme.txt"}) {
    EXPECT_EQ(FileText(out / file), FileText(content.folder.path() / file)) << file;
    EXPECT_EQ(fs::last_write_time(out / file), fs::last_write_time(content.folder.path() / file)) << file;
  }
  EXPECT_EQ(FileText(out / "CrossPromotion/Icons/com.example.alias.png"), FileText(content.folder.path() / "CrossPromotion/Icons/com.example.b.png"));
  // The whole body is the answer: no line end.
  EXPECT_EQ(FileText(out / "CrossPromotion/groups/com.example.a"), "Group1");
  EXPECT_EQ(FileText(out / "CrossPromotion/groups/com.example.json"), "Group3");
  EXPECT_EQ(FileText(out / "CrossPromotion/enabled/com.example.a"), "1");
  EXPECT_EQ(FileText(out / "CrossPromotion/enabled/com.example.b"), "0");
  EXPECT_EQ(fs::last_write_time(out / "CrossPromotion/enabled/com.example.a"),
            fs::last_write_time(content.folder.path() / "CrossPromotion/enabled.json"));
  // A web host running as another user reads every file.
  EXPECT_NE(fs::status(out / "CrossPromotion/groups/com.example.a").permissions() & fs::perms::others_read, fs::perms::none);
  EXPECT_NE(fs::status(out / "CrossPromotion/groups").permissions() & fs::perms::others_exec, fs::perms::none);

  for (const char* says : {"left out AdsMediation/com.example.stolen.json: ", "left out linked-folder: ",
                           "left out CrossPromotion/groups/: ", "left out CrossPromotion/enabled/: ",
                           "left out CrossPromotion/groups/\"../escape\": not a plain package identifier",
                           "left out CrossPromotion/groups/\"..\": ", "left out CrossPromotion/groups/\"a/b\": ",
                           "left out CrossPromotion/groups/\"x y\": ", "left out CrossPromotion/enabled/\"../../enabled\": ",
                           "left out CrossPromotion/groups/com.example.c: the server answers 500",
                           "left out CrossPromotion/enabled/com.example.c: the server answers 500",
                           "exported 9 files, 3 group answers and 3 enable answers to "})
    EXPECT_NE(e.log.find(says), std::string::npos) << says << " missing in\n" << e.log;
}

// The server itself, asked over HTTP, is the measure of each answer file.
TEST(StaticExportTest, EachAnswerFileHoldsExactlyWhatTheServerAnswers) {
  MixedContent content;
  ScratchFolder target;
  const fs::path out = target.path() / "out";
  const Export e = ExportFolder(content.folder.path(), out);
  ASSERT_EQ(e.exitCode, 0) << e.errors;
  rescue::testing::RunningServer server(content.folder.path());
  ASSERT_TRUE(server.ok());
  const struct {
    const char* controller;
    const char* folder;
  } kinds[] = {{"GroupsController.php", "groups"}, {"EnableController.php", "enabled"}};
  for (const auto& kind : kinds) {
    for (const char* id : {"com.example.a", "com.example.b", "com.example.c", "com.example.d", "com.example.json", "com.example.old"}) {
      const auto answer = RawGet(server.port(), "GET", std::string("/CrossPromotion/") + kind.controller + "?unique_identifier=" + id);
      const fs::path file = out / "CrossPromotion" / kind.folder / id;
      ASSERT_NE(answer.status, 0);
      EXPECT_EQ(fs::exists(file), answer.status == 200) << kind.folder << "/" << id << ": the server answers " << answer.status;
      if (answer.status == 200) {
        EXPECT_EQ(FileText(file), answer.body) << kind.folder << "/" << id;
      }
    }
  }
}

TEST(StaticExportTest, ExportingAnExportGivesTheSameFolder) {
  MixedContent content;
  ScratchFolder target;
  const Export first = ExportFolder(content.folder.path(), target.path() / "first");
  ASSERT_EQ(first.exitCode, 0) << first.errors;
  const Export second = ExportFolder(target.path() / "first", target.path() / "second");
  ASSERT_EQ(second.exitCode, 0) << second.errors;
  const std::set<std::string> files = Tree(target.path() / "first");
  EXPECT_EQ(Tree(target.path() / "second"), files);
  for (const std::string& file : files) {
    EXPECT_EQ(FileText(target.path() / "second" / file), FileText(target.path() / "first" / file)) << file;
    EXPECT_EQ(fs::last_write_time(target.path() / "second" / file), fs::last_write_time(target.path() / "first" / file)) << file;
  }
}

TEST(StaticExportTest, RefusesAnOutFolderItCannotUseAndWritesNothing) {
  ScratchFolder content;
  content.Write("CrossPromotion/groups.json", R"({"com.example.a": "Group1"})");
  ScratchFolder target;
  target.Write("full/keep.txt", "mine");
  target.Write("a-file", "mine");
  const struct {
    fs::path content;
    fs::path out;
    int exitCode;
    const char* says;
  } cases[] = {
      {content.path(), target.path() / "full", 2, "is not empty"},
      {content.path(), target.path() / "a-file", 2, "exists and is not a folder"},
      {content.path(), content.path() / "export", 2, "is inside the content folder"},
      {content.path(), content.path(), 2, "is inside the content folder"},
      {content.path(), content.path() / "CrossPromotion" / ".." / "x", 2, "is inside the content folder"},
      {target.path() / "no-such-folder", target.path() / "new", 1, "the content folder does not exist"},
  };
  for (const auto& c : cases) {
    const std::set<std::string> before = Tree(target.path());
    const std::set<std::string> contentBefore = Tree(content.path());
    const Export e = ExportFolder(c.content, c.out);
    EXPECT_EQ(e.exitCode, c.exitCode) << c.out;
    EXPECT_NE(e.errors.find(c.says), std::string::npos) << e.errors;
    EXPECT_EQ(Tree(target.path()), before) << c.out;
    EXPECT_EQ(Tree(content.path()), contentBefore) << c.out;
  }
  // An empty folder is as good as a new one.
  fs::create_directory(target.path() / "empty");
  EXPECT_EQ(ExportFolder(content.path(), target.path() / "empty").exitCode, 0);
  EXPECT_EQ(FileText(target.path() / "empty/CrossPromotion/groups/com.example.a"), "Group1");
}

// What the checker finds does not change by exporting: the answer folders are not read as
// content. One folder with nothing to find, and one with findings in each part.
TEST(StaticExportTest, TheCheckerFindsTheSameInTheExportAsInTheContentFolder) {
  MixedContent mixed;
  ScratchFolder target;
  for (const fs::path& content : {fs::path(kDemoContent), mixed.folder.path()}) {
    const fs::path out = target.path() / content.filename();
    const Export e = ExportFolder(content, out);
    ASSERT_EQ(e.exitCode, 0) << content << ": " << e.errors;
    std::ostringstream fromContent, fromExport;
    const int contentExit = rescue::server::RunCheck(content.string(), {}, fromContent);
    const int exportExit = rescue::server::RunCheck(out.string(), {}, fromExport);
    EXPECT_EQ(exportExit, contentExit) << content;
    EXPECT_EQ(fromExport.str(), fromContent.str()) << content;
  }
}

TEST(StaticExportTest, TheProgramExportsTheDemoContentAndRefusesLinesItCannotUse) {
  ScratchFolder target;
  const std::string out = (target.path() / "out").string();
  const struct {
    std::vector<std::string> args;
    int exitCode;
    const char* says;
  } cases[] = {
      {{"--export-static", kDemoContent}, 2, "--export-static needs a value"},
      {{"--export-static", kDemoContent, out, "--port", "0"}, 2, "--export-static takes no other option"},
      {{"--export-static", kDemoContent, out, "--identifier", "com.example.rescue"}, 2, "--export-static takes no other option"},
      {{"--export-static", kDemoContent, out, "--check", kDemoContent}, 2, "give either"},
      {{"--export-static", kDemoContent, out}, 0, "exported 13 files, 1 group answer and 1 enable answer to "},
      {{"--export-static", kDemoContent, out}, 2, "is not empty"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> argv{RESCUE_SERVER_BINARY};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    ChildProcess run(argv);
    EXPECT_EQ(run.Wait(), c.exitCode) << run.output();
    EXPECT_NE(run.output().find(c.says), std::string::npos) << run.output();
  }
  EXPECT_EQ(FileText(fs::path(out) / "CrossPromotion/groups/com.example.rescue"), "Group1");
  EXPECT_EQ(FileText(fs::path(out) / "CrossPromotion/enabled/com.example.rescue"), "1");
}

}  // namespace
