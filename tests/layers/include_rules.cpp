/*
 * Parses a Markdown table of folders into rows and holds the quoted includes of a source tree
 * against them. ReadTable gathers problems in the table's error list instead of stopping at the
 * first one. CheckSources does not look at that list, so a caller has to test it before going on.
 * Files and included names are both mapped to the longest folder of the table that starts their
 * path, and the two folders are then compared. This works on text with '/' separators; an include
 * is not looked up on disk.
 */
#include "tests/layers/include_rules.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace rescue::layers {

namespace {

// The result is a view into the caller's text and lasts no longer than that. A '\r' is cut from
// the end because getline leaves it on lines ending in CRLF.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// The trimmed line must not be empty, as front() is read at once; ReadTable passes only lines that
// start with '|'. Dropping the outer bars makes "| `a/` | `b/` |" two cells, not four, and a lone
// "|" one empty cell.
std::vector<std::string_view> Cells(std::string_view line) {
  line = Trim(line);
  if (line.front() == '|') line.remove_prefix(1);
  if (!line.empty() && line.back() == '|') line.remove_suffix(1);
  std::vector<std::string_view> cells;
  while (true) {
    const std::size_t bar = line.find('|');
    // After the last bar, find gives npos and substr takes all that is left, so the final cell is
    // added before returning.
    cells.push_back(Trim(line.substr(0, bar)));
    if (bar == std::string_view::npos) return cells;
    line.remove_prefix(bar + 1);
  }
}

// The names in backticks of a cell, in order; false when text other than commas and blanks lies
// between them.
bool Names(std::string_view cell, std::vector<std::string>& names) {
  // Eats the cell from the left, so "`a/`, `b/`" yields a/ and b/. An empty cell succeeds with no
  // names, and on failure the names read so far stay in the list; callers must deal with both.
  while (!cell.empty()) {
    const char c = cell.front();
    if (c == ' ' || c == ',') {
      cell.remove_prefix(1);
      continue;
    }
    if (c != '`') return false;
    const std::size_t close = cell.find('`', 1);
    if (close == std::string_view::npos || close == 1) return false;
    names.emplace_back(cell.substr(1, close - 1));
    cell.remove_prefix(close + 1);
  }
  return true;
}

bool IsFolder(const std::string& name) {
  // "a/b/" passes; "/", "/a/", "a//" and "a b/" do not. The closing '/' matters for the prefix
  // match in FolderOf: "game/" must not claim "gamepad/x.h". Testing the size first keeps back()
  // and front() off an empty string.
  return name.size() > 1 && name.back() == '/' && name.front() != '/' && name.find("//") == std::string::npos &&
         name.find(' ') == std::string::npos;
}

std::string Where(std::string_view docName, int line) { return std::string(docName) + ":" + std::to_string(line); }

std::string List(const std::vector<std::string>& names) {
  if (names.empty()) return "nothing";
  std::string text;
  for (const std::string& n : names) text += (text.empty() ? "" : ", ") + n;
  return text;
}

bool IsSource(const std::filesystem::path& file) {
  static const std::vector<std::string> kExtensions{".h", ".hpp", ".cpp", ".cc", ".c", ".inc", ".ipp"};
  // The comparison is case-sensitive, so a file ending in ".CPP" is passed over.
  return std::find(kExtensions.begin(), kExtensions.end(), file.extension().string()) != kExtensions.end();
}

// The folder of the table that holds `path`: the longest one that is a prefix of it.
const std::string* FolderOf(const Table& table, std::string_view path, const Row** row) {
  const std::string* best = nullptr;
  *row = nullptr;
  // With rows for both game/ and game/state/, the path game/state/x.h goes to the second whatever
  // their order; on equal length the first row found stays. The pointers handed out point into the
  // table, which must outlive them unchanged.
  for (const Row& r : table.rows)
    for (const std::string& folder : r.folders)
      if (path.substr(0, folder.size()) == folder && (!best || folder.size() > best->size())) {
        best = &folder;
        *row = &r;
      }
  return best;
}

// The name of a quoted include on `line` ("#include "a/b.h"", blanks allowed around '#'), or empty.
std::string_view QuotedInclude(std::string_view line) {
  line = Trim(line);
  if (!line.starts_with("#")) return {};
  line = Trim(line.substr(1));
  if (!line.starts_with("include")) return {};
  // Skips the 7 letters of "include". What follows must open with a quote, which rules out
  // <vector> and also "#include_next".
  line = Trim(line.substr(7));
  if (!line.starts_with("\"")) return {};
  const std::size_t close = line.find('"', 1);
  if (close == std::string_view::npos) return {};
  return line.substr(1, close - 1);
}

}  // namespace

Table ReadTable(std::string_view markdown, std::string_view docName) {
  Table table;
  std::istringstream in{std::string(markdown)};
  std::string text;
  int number = 0;
  bool inSection = false, sawTable = false, tableDone = false;
  while (std::getline(in, text)) {
    ++number;
    const std::string_view line = Trim(text);
    if (line.starts_with("## ")) {
      // The next heading of this level ends the section; a "###" heading does not match and stays
      // inside it.
      if (inSection) break;
      inSection = line == "## Layers";
      continue;
    }
    if (!inSection || tableDone) continue;
    if (!line.starts_with("|")) {
      // Text before the table is skipped, but the first line after it that is no row closes it, so
      // a second table in the section is not read.
      if (sawTable) tableDone = true;
      continue;
    }
    sawTable = true;
    const std::vector<std::string_view> cells = Cells(line);
    // The header is known by its first cell and the line under it by its dashes; neither is a
    // rule.
    if (cells.front() == "Folder" || cells.front().starts_with("---")) continue;
    const std::string at = Where(docName, number);
    if (cells.size() < 2) {
      table.errors.push_back(at + ": a row of the table of layers needs a folder and what it may use");
      continue;
    }
    Row row;
    row.line = number;
    // Names accepts an empty cell, so a row without folders has to be caught separately.
    if (!Names(cells.front(), row.folders) || row.folders.empty() ||
        !std::all_of(row.folders.begin(), row.folders.end(), IsFolder)) {
      table.errors.push_back(at + ": the first cell must name folders in backticks, each ending in '/': \"" +
                             std::string(cells.front()) + "\"");
      continue;
    }
    // Columns between the first and the last are not read, so they may hold free text.
    const std::string_view use = cells.back();
    // An empty cell is an error, which keeps a forgotten entry apart from a row that says "—" and
    // may use nothing.
    if (use == "everything") {
      row.everything = true;
    } else if (use.empty() ||
               (use != "—" && (!Names(use, row.mayUse) || !std::all_of(row.mayUse.begin(), row.mayUse.end(), IsFolder)))) {
      table.errors.push_back(at + ": the last cell must name folders in backticks, separated by commas, or say "
                                  "\"everything\" or \"—\": \"" + std::string(use) + "\"");
      continue;
    }
    // Rows with an error never get here, so a folder named in one can also be reported below as
    // having no row.
    table.rows.push_back(std::move(row));
  }
  if (!sawTable) table.errors.push_back(std::string(docName) + ": no table under \"## Layers\"");

  // Every folder the table names has one row, and every folder a row may use has a row.
  std::vector<std::string> seen;
  for (const Row& row : table.rows) {
    for (const std::string& folder : row.folders) {
      if (std::find(seen.begin(), seen.end(), folder) != seen.end())
        table.errors.push_back(Where(docName, row.line) + ": " + folder + " has a row already");
      seen.push_back(folder);
    }
  }
  // A second pass, because a row may use a folder whose own row comes further down; all names must
  // have been collected first.
  for (const Row& row : table.rows)
    for (const std::string& used : row.mayUse) {
      if (std::find(seen.begin(), seen.end(), used) == seen.end())
        table.errors.push_back(Where(docName, row.line) + ": " + used + " has no row of its own");
      if (std::find(row.folders.begin(), row.folders.end(), used) != row.folders.end())
        table.errors.push_back(Where(docName, row.line) + ": a folder may always use itself; drop " + used);
    }
  return table;
}

const Row* RowOf(const Table& table, std::string_view path) {
  const Row* row = nullptr;
  FolderOf(table, path, &row);
  return row;
}

CheckResult CheckSources(const std::filesystem::path& root, const Table& table, std::string_view docName,
                         const std::vector<std::filesystem::path>& skip) {
  namespace fs = std::filesystem;
  CheckResult result;
  std::vector<fs::path> skipped;
  // Brings different spellings of a path to one form so they compare equal below. A relative one
  // is taken from the working directory, not from root.
  for (const fs::path& s : skip) skipped.push_back(fs::weakly_canonical(s));

  std::vector<fs::path> files;
  std::vector<fs::path> tops;
  for (const fs::directory_entry& top : fs::directory_iterator(root)) tops.push_back(top.path());
  std::sort(tops.begin(), tops.end());
  for (const fs::path& top : tops) {
    const std::string name = top.filename().string();
    // Files lying directly in root are not read. The name tests apply to top folders alone:
    // "build-debug" is left out, a folder named build deeper down is not.
    if (!fs::is_directory(top) || name.starts_with(".") || name.starts_with("build")) continue;
    if (std::find(skipped.begin(), skipped.end(), fs::weakly_canonical(top)) != skipped.end()) continue;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(top))
      if (entry.is_regular_file() && IsSource(entry.path())) files.push_back(entry.path());
  }
  // Directory iteration has no fixed order; sorting makes the findings come out the same on each
  // run.
  std::sort(files.begin(), files.end());

  for (const fs::path& file : files) {
    const std::string path = fs::relative(file, root).generic_string();
    const Row* row = nullptr;
    const std::string* folder = FolderOf(table, path, &row);
    // Leaves before the count, so result.files covers just the files that fall under a rule or
    // lack one.
    if (row && row->everything) continue;
    ++result.files;
    if (!folder) {
      result.findings.push_back({path, 1, "no row of the table of layers (" + std::string(docName) +
                                              ") holds this file's folder " + path.substr(0, path.find('/') + 1)});
      continue;
    }
    std::ifstream in(file);
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) {
      const std::string written(QuotedInclude(text));
      if (written.empty()) continue;
      ++result.includes;
      std::string target = written;
      // A name without a folder is taken from the including file's folder.
      if (target.find('/') == std::string::npos) target = fs::path(path).parent_path().generic_string() + "/" + target;
      const Row* targetRow = nullptr;
      const std::string* targetFolder = FolderOf(table, target, &targetRow);
      // row is set here: FolderOf fills it whenever it returns a folder, and files without one
      // were dealt with above.
      const std::string rule = "the row of " + *folder + " (" + Where(docName, row->line) + ") allows " + List(row->mayUse);
      if (!targetFolder) {
        result.findings.push_back({path, number, "includes " + written + ", which lies in no folder of the table; " + rule});
        continue;
      }
      // Sharing a row is not enough: a/ and b/ listed in one row still count as different folders.
      if (targetFolder == folder || *targetFolder == *folder) continue;
      // The match is on the whole name, so leave to use game/ does not cover a file held by
      // game/state/ when that has a row.
      if (std::find(row->mayUse.begin(), row->mayUse.end(), *targetFolder) != row->mayUse.end()) continue;
      result.findings.push_back({path, number, *folder + " may not use " + *targetFolder + " (" + written + "); " + rule});
    }
  }
  return result;
}

}  // namespace rescue::layers
