/*
 * Tests the reader of a Markdown table of folder rules and the check of a source tree's includes
 * against it. ReadTable turns the document's text into rows and errors, RowOf picks the row that
 * holds a path, and CheckSources walks a root folder with such a table and returns findings with
 * file, line and message. The table tests work on text alone. The check tests first write small
 * files into a temporary SourceTree and then pass its root to CheckSources. Rows carry their line
 * in the document, so the line numbers expected below follow from the layout of kDoc and shift
 * when a line is added above its table.
 */
#include "tests/layers/include_rules.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace rescue::layers {
namespace {

namespace fs = std::filesystem;

// A table in the shape of docs/architecture.md's: a library with a folder below it, a layer under
// that, a folder that may use everything, and a row of several folders.
constexpr std::string_view kDoc = R"(# The plan

## Layers

Some words first.

| Folder | What it holds | May use |
|---|---|---|
| `game/` | the game | `game/state/`, `kits/`, `engine/` |
| `menus/` | the menus | `game/`, `game/state/`, `engine/` |
| `game/state/` | shared state | `engine/` |
| `kits/` | kits | `engine/` |
| `engine/` | the engine | — |
| `tests/`, `bench/` | tests | everything |

## Next section

| Folder | What it holds | May use |
|---|---|---|
| `ignored/` | a table of another section | `nothing/` |
)";

// A source tree in a fresh temporary folder, removed with the fixture.
class SourceTree {
 public:
  SourceTree() {
    // mkdtemp replaces the six X in place and creates the folder, so it needs a writable buffer of
    // our own, not a temporary or a literal.
    std::string pattern = (fs::temp_directory_path() / "include_rules_XXXXXX").string();
    root_ = mkdtemp(pattern.data());
  }
  // Removes the whole tree, so a test that loops over cases can build a new SourceTree per case
  // without files left from the last one.
  ~SourceTree() { fs::remove_all(root_); }
  void Write(const std::string& path, const std::string& text) const {
    fs::create_directories((root_ / path).parent_path());
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // text is on disk before CheckSources reads it.
    std::ofstream(root_ / path) << text;
  }
  const fs::path& root() const { return root_; }

 private:
  fs::path root_;
};

// The table is read from the text of kDoc. The name is only the label that messages quote, as in
// "docs/plan.md:12".
Table DocTable() { return ReadTable(kDoc, "docs/plan.md"); }

TEST(IncludeTable, ReadsEveryRowOfTheLayersSectionAndNothingElse) {
  const Table table = DocTable();
  ASSERT_TRUE(table.errors.empty()) << table.errors.front();
  ASSERT_EQ(table.rows.size(), 6u);
  EXPECT_EQ(table.rows[1].folders, std::vector<std::string>{"menus/"});
  EXPECT_EQ(table.rows[1].mayUse, (std::vector<std::string>{"game/", "game/state/", "engine/"}));
  EXPECT_EQ(table.rows[1].line, 10);
  // The dash in the row of engine/ gives an empty list with everything unset, which means that
  // nothing is allowed. The row of tests/ is told apart by its flag, not by its list.
  EXPECT_TRUE(table.rows[4].mayUse.empty());
  EXPECT_FALSE(table.rows[4].everything);
  EXPECT_EQ(table.rows[5].folders, (std::vector<std::string>{"tests/", "bench/"}));
  EXPECT_TRUE(table.rows[5].everything);
}

TEST(IncludeTable, AFileBelongsToTheLongestFolderThatHoldsIt) {
  const Table table = DocTable();
  const struct {
    std::string_view path;
    std::string_view folder;  // first folder of the row, empty for none
  } cases[] = {
      {"game/pause.cpp", "game/"},
      {"game/state/constant.h", "game/state/"},
      {"game/statement.h", "game/"},  // a name that starts like the folder is not in it
      {"kits/car/car_controller.h", "kits/"},
      {"bench/mission_frame.cpp", "tests/"},
      {"gamestate/x.h", ""},
      {"app/main.cpp", ""},
  };
  for (const auto& c : cases) {
    const Row* row = RowOf(table, c.path);
    // A path without a row gives nullptr, turned here into an empty view to compare with the empty
    // folder of the case. A row of several folders is known by its first one, so a file of bench/
    // expects tests/.
    EXPECT_EQ(row ? std::string_view(row->folders.front()) : std::string_view(), c.folder) << c.path;
  }
}

// Each bad row follows two good ones, kits/ and engine/, so names such as `engine/` resolve and
// the one error can only come from the row under test.
TEST(IncludeTable, CellsThatNameNoFoldersAreErrorsNotSilence) {
  const struct {
    std::string_view row;
    std::string_view error;
  } cases[] = {
      {"| `game/` | the game | the maker's package, kits |", "the last cell must name folders"},
      {"| `game/` | the game | `kits` |", "the last cell must name folders"},
      {"| `game/` | the game | |", "the last cell must name folders"},
      {"| game/ | the game | `kits/` |", "the first cell must name folders"},
      {"| `game/` | the game | `nowhere/` |", "nowhere/ has no row of its own"},
      {"| `game/` | the game | `game/` |", "a folder may always use itself"},
      {"| `kits/` | again | `engine/` |", "kits/ has a row already"},
  };
  for (const auto& c : cases) {
    const std::string doc = "## Layers\n\n| Folder | What | May use |\n|---|---|---|\n"
                            "| `kits/` | kits | — |\n| `engine/` | engine | — |\n" + std::string(c.row) + "\n";
    const Table table = ReadTable(doc, "plan.md");
    ASSERT_EQ(table.errors.size(), 1u) << c.row;
    EXPECT_NE(table.errors.front().find(c.error), std::string::npos) << table.errors.front();
    EXPECT_NE(table.errors.front().find("plan.md:7"), std::string::npos) << table.errors.front();
  }
  EXPECT_EQ(ReadTable("# Nothing here\n", "plan.md").errors, std::vector<std::string>{"plan.md: no table under \"## Layers\""});
}

TEST(IncludeCheck, AllowsTheFoldersOfTheRowAndItsOwnFolder) {
  SourceTree tree;
  tree.Write("engine/core/object.h", "#pragma once\n#include <vector>\n#include \"engine/core/id.h\"\n");
  tree.Write("engine/core/id.h", "#pragma once\n");
  tree.Write("kits/car/car.h", "#include \"kits/common/axes.h\"\n#include \"engine/core/object.h\"\n");
  tree.Write("kits/common/axes.h", "#pragma once\n");
  tree.Write("game/state/keys.h", "  #  include \"engine/core/id.h\"  // blanks around the '#'\n");
  tree.Write("game/pause.cpp", "#include \"game/pause.h\"\n#include \"game/state/keys.h\"\n#include \"kits/car/car.h\"\n");
  tree.Write("game/pause.h", "#include \"keys_nearby.h\"\n");  // a name without a folder: the file's own
  tree.Write("menus/menu.cpp", "#include \"game/pause.h\"\n#include \"game/state/keys.h\"\n");
  tree.Write("tests/game/pause_test.cpp", "#include \"menus/menu.h\"\n#include \"anything/at/all.h\"\n");
  tree.Write("build/generated/menu.cpp", "#include \"anything/at/all.h\"\n");
  tree.Write(".hidden/x.cpp", "#include \"anything/at/all.h\"\n");
  tree.Write("game/README.md", "#include \"menus/menu.h\"\n");  // not a source

  // Few of the included files exist in the tree. An include is judged by its path as written, so a
  // missing file is no finding.
  const CheckResult result = CheckSources(tree.root(), DocTable(), "docs/plan.md");
  // Reports each unexpected finding with its place, where a bare count would not tell which
  // include was refused.
  for (const Finding& f : result.findings) ADD_FAILURE() << f.file << ":" << f.line << ": " << f.message;
  EXPECT_EQ(result.files, 8);  // not those of tests/, build/, .hidden/
  // The eight files hold ten quoted includes: 1 in object.h, 2 in car.h, 1 in keys.h, 3 in
  // pause.cpp, 1 in game/pause.h and 2 in menu.cpp. The include of <vector> is not part of that
  // number.
  EXPECT_EQ(result.includes, 10);
}

TEST(IncludeCheck, NamesFileLineAndRowOfEveryIncludeTheTableDoesNotAllow) {
  const struct {
    std::string_view file;
    std::string_view text;
    int line;
    std::string_view message;
  } cases[] = {
      {"kits/car/car.cpp", "#include \"engine/core/object.h\"\n#include \"game/pause.h\"\n", 2,
       "kits/ may not use game/ (game/pause.h); the row of kits/ (docs/plan.md:12) allows engine/"},
      {"game/pause.cpp", "// the menus, from the mission\n#include \"menus/menu.h\"\n", 2,
       "game/ may not use menus/ (menus/menu.h); the row of game/ (docs/plan.md:9) allows game/state/, kits/, engine/"},
      {"game/state/keys.h", "#include \"game/pause.h\"\n", 1,
       "game/state/ may not use game/ (game/pause.h); the row of game/state/ (docs/plan.md:11) allows engine/"},
      {"menus/menu.cpp", "#include \"kits/car/car.h\"\n", 1, "menus/ may not use kits/ (kits/car/car.h)"},
      {"engine/core/object.cpp", "\n\n#include \"kits/car/car.h\"\n", 3,
       "engine/ may not use kits/ (kits/car/car.h); the row of engine/ (docs/plan.md:13) allows nothing"},
      {"game/pause.h", "#include \"third_party/lib.h\"\n", 1, "includes third_party/lib.h, which lies in no folder of the table"},
      {"app/main.cpp", "#include <string>\n", 1, "no row of the table of layers (docs/plan.md) holds this file's folder app/"},
  };
  // The rules do not pass on from row to row: game/ may use kits/ and menus/ may use game/, yet
  // menus/ may not include kits/ because its own row does not name it. Each case gets its own
  // tree, so the single finding belongs to the single file.
  for (const auto& c : cases) {
    SourceTree tree;
    tree.Write(std::string(c.file), std::string(c.text));
    const CheckResult result = CheckSources(tree.root(), DocTable(), "docs/plan.md");
    ASSERT_EQ(result.findings.size(), 1u) << c.file;
    const Finding& f = result.findings.front();
    EXPECT_EQ(f.file, c.file);
    EXPECT_EQ(f.line, c.line) << c.file;
    EXPECT_NE(f.message.find(c.message), std::string::npos) << f.message;
  }
}

TEST(IncludeCheck, LeavesOutTheFoldersItIsToldToSkip) {
  SourceTree tree;
  tree.Write("out/release/generated/x.cpp", "#include \"anything/at/all.h\"\n");
  tree.Write("engine/id.h", "#pragma once\n");
  // The folder out/ is not left out by itself: without the extra argument its file is found and
  // has no row. This first call shows that the skip below makes the difference.
  EXPECT_EQ(CheckSources(tree.root(), DocTable(), "docs/plan.md").findings.size(), 1u);
  // The folder to skip is given with the root in front, not relative to it. Only engine/id.h is
  // then left to count.
  const CheckResult skipped = CheckSources(tree.root(), DocTable(), "docs/plan.md", {tree.root() / "out"});
  EXPECT_TRUE(skipped.findings.empty());
  EXPECT_EQ(skipped.files, 1);
}

}  // namespace
}  // namespace rescue::layers
