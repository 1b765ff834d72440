#pragma once
// Keeps a second copy of the game off a data folder that a running one uses: an exclusive
// flock on "rescue.lock" in the folder, held by an open descriptor for as long as the owner
// lives. The kernel lets go of it when the process ends in any way (a kill included), so a dead
// game never locks the folder; the file itself stays and is harmless. Each folder has its own
// lock, so runs on different folders never wait for each other.
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class DataFolderLock {
 public:
  static constexpr const char* kFileName = "rescue.lock";

  enum class Result {
    Held,        // this process holds the folder now
    HeldElsewhere,  // another process holds it: do not run on this folder
    Unavailable,    // no lock could be had (a folder that cannot be written; logged): run without
  };

  // Takes the lock of `folder` without waiting. Whatever stands at the lock file's place that is
  // not a regular file of its own (a link, a FIFO, ...) is moved aside first, as the settings do.
  static DataFolderLock Take(const std::filesystem::path& folder);

  DataFolderLock(DataFolderLock&& other) noexcept;
  DataFolderLock& operator=(DataFolderLock&& other) noexcept;
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;
  ~DataFolderLock();

  Result result() const { return result_; }

 private:
  DataFolderLock(Result result, int fd) : result_(result), fd_(fd) {}
  Result result_;
  int fd_;
};

}  // namespace engine
