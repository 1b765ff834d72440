#pragma once
// Keeps a damaged file for a person to look at: renames it to "<file>.corrupt-<unix time>"
// (with "-1", "-2", ... when that name is taken), never replacing an earlier one. Also clears
// the place of a database file (and its SQLite side files) of anything that is not a plain file
// of its own, so that the stored settings and the journals never write into something else.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The new name, or nullopt with `problem` saying why the file could not be moved.
std::optional<std::filesystem::path> MoveAsideDamagedFile(const std::filesystem::path& file, std::string& problem);

// Something found in the place of a database file that must not be opened.
struct UnsafeFile {
  std::filesystem::path path;
  // "<path> is a symbolic link (to T), which the <owner> never follows", "<path> has 2 names
  // (a hard link), which the <owner> never writes through", "<path> is a FIFO, not a regular file".
  std::string what;
  std::optional<std::filesystem::path> movedTo;  // empty when it could not be moved
  std::string problem;                            // why it could not be moved
};

// Looks at `file` and its side files ("-wal", "-shm", "-journal") with lstat, never opening one,
// and moves aside each that is a symbolic link (SQLite would write where it points), a file with
// more than one name (a hard link: the writes would land in the other name's file too), or not a
// regular file at all (a FIFO or device would hold the open or the first read forever; a socket
// or folder is never a database). `owner` names the one that keeps the file ("store",
// "journal") in `what`. Returns what was found, in that order; the caller logs each one and must
// not open the file when one of them has no `movedTo`.
std::vector<UnsafeFile> MoveAsideUnsafeFiles(const std::filesystem::path& file, std::string_view owner);

}  // namespace engine
