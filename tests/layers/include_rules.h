#pragma once
// The layering rule of the sources and its check. The rule is the table of folders under
// "## Layers" in docs/architecture.md: one row per folder (or per group of folders that share a
// rule) with the folders it may use. A source file belongs to the longest folder of the table
// that holds it, so a folder below another one (game/state/ below game/) has a rule of its own,
// and a folder with no row of its own (kits/car/) belongs to the row above it. A file may include
// files of its own folder and of the folders its row lists, nothing else; a row that may use
// "everything" (tests/, bench/) is not checked.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace rescue::layers {

struct Row {
  std::vector<std::string> folders;  // "game/", "game/state/": relative to the root, '/' last
  std::vector<std::string> mayUse;   // folders of other rows
  bool everything = false;           // the row's files may include anything; not checked
  int line = 0;                      // of the row in the document
};

struct Table {
  std::vector<Row> rows;
  std::vector<std::string> errors;  // rows the check cannot read; a table with errors checks nothing
};

// Reads the table under the heading "## Layers" of `markdown`. Every cell of the first column
// names folders in backticks; every cell of the last one names folders in backticks, separated by
// commas, or says "everything", or "—" for none. Anything else there is an error, so the table
// cannot say in words what the check does not hold.
Table ReadTable(std::string_view markdown, std::string_view docName);

struct Finding {
  std::string file;  // relative to the root
  int line = 0;
  std::string message;
};

struct CheckResult {
  std::vector<Finding> findings;
  int files = 0;     // source files read
  int includes = 0;  // quoted includes read in them
};

// The row of the folder that holds `path` (relative to the root), or null.
const Row* RowOf(const Table& table, std::string_view path);

// Reads every source file below `root` (the top-level folders, but hidden ones, build folders
// and those in `skip`) and checks each #include "..." against `table`.
CheckResult CheckSources(const std::filesystem::path& root, const Table& table, std::string_view docName,
                         const std::vector<std::filesystem::path>& skip = {});

}  // namespace rescue::layers
