/*
 * Looks at a file and its companion names for things that must not be opened, and renames what it
 * finds to a free name beside it. MoveAsideUnsafeFiles asks WhyUnsafe about each path, moves the
 * bad ones with MoveAsideDamagedFile and reports every find. Nothing is deleted, and the caller
 * decides what a failed move means.
 */
#include "engine/app/move_aside.h"

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <system_error>

namespace engine {

namespace {

bool Exists(const std::filesystem::path& path) {
  std::error_code ec;
  // Does not follow links, so a dangling link also counts as a taken name.
  return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

const char* KindOf(mode_t mode) {
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISDIR(mode)) return "a folder";
  return "something other than a file";
}

// Why `path` must not be opened as a database file, or empty when it is absent or a plain
// regular file with one name. lstat does not follow a link and opens nothing.
std::string WhyUnsafe(const std::filesystem::path& path, std::string_view owner) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return {};  // absent (or unreachable: the open will say so)
  if (S_ISLNK(info.st_mode)) {
    std::error_code ec;
    const std::string target = std::filesystem::read_symlink(path, ec).string();
    return path.string() + " is a symbolic link (to " + target + "), which the " + std::string(owner) +
           " never follows";
  }
  if (!S_ISREG(info.st_mode)) return path.string() + " is " + KindOf(info.st_mode) + ", not a regular file";
  // Writing to a file with a second name would change what that other name shows as well.
  if (info.st_nlink > 1)
    return path.string() + " has " + std::to_string(info.st_nlink) + " names (a hard link), which the " +
           std::string(owner) + " never writes through";
  return {};
}

}  // namespace

std::optional<std::filesystem::path> MoveAsideDamagedFile(const std::filesystem::path& file, std::string& problem) {
  const auto seconds =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  std::filesystem::path base = file;
  base += ".corrupt-";
  base += std::to_string(seconds);
  std::filesystem::path target = base;
  // Rename would replace an existing file, so a free name is sought first: "a.db.corrupt-50", then
  // "a.db.corrupt-50-1", "a.db.corrupt-50-2" and so on.
  for (int n = 1; Exists(target); ++n) {
    if (n > 10000) {
      problem = "no free name next to it";
      return std::nullopt;
    }
    target = base;
    target += "-";
    target += std::to_string(n);
  }
  std::error_code ec;
  // The target is in the same folder, so no data is copied; a symbolic link is itself moved, not
  // the file it points to.
  std::filesystem::rename(file, target, ec);
  if (ec) {
    problem = ec.message();
    return std::nullopt;
  }
  return target;
}

std::vector<UnsafeFile> MoveAsideUnsafeFiles(const std::filesystem::path& file, std::string_view owner) {
  std::vector<UnsafeFile> found;
  // The suffixes are those SQLite gives the files beside a database. They are tried for any file,
  // so a lock file's neighbours are looked at too.
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    std::filesystem::path path = file;
    path += suffix;
    std::string what = WhyUnsafe(path, owner);
    if (what.empty()) continue;
    UnsafeFile unsafe{path, std::move(what), std::nullopt, {}};
    // Either movedTo holds the new path or problem says why the move failed.
    unsafe.movedTo = MoveAsideDamagedFile(path, unsafe.problem);
    found.push_back(std::move(unsafe));
  }
  return found;
}

}  // namespace engine
