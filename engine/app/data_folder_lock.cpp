/*
 * Takes an exclusive lock on a file in the data folder and keeps the open descriptor in a
 * move-only object, whose destruction closes it and so lets the lock go. Take moves unsuitable
 * files away, opens the lock file, checks what it opened and only then locks it. Only a Held
 * result carries a descriptor; the other results hold -1.
 */
#include "engine/app/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

#include "engine/app/log.h"
#include "engine/app/move_aside.h"

namespace engine {

namespace {

std::string ErrnoText(int error) { return std::error_code(error, std::generic_category()).message(); }

}  // namespace

DataFolderLock DataFolderLock::Take(const std::filesystem::path& folder) {
  const std::filesystem::path file = folder / kFileName;
  for (const UnsafeFile& found : MoveAsideUnsafeFiles(file, "lock")) {
    if (found.movedTo) {
      Log::Error("Data folder: " + found.what + "; moved it to " + found.movedTo->string());
    } else {
      Log::Error("Data folder: " + found.what + ", and it could not be moved aside (" + found.problem +
                 "); running without the data folder lock");
      return DataFolderLock(Result::Unavailable, -1);
    }
  }
  // Never blocks on the open (O_NONBLOCK) nor follows a link put there since the look above;
  // close-on-exec, so that a program the game starts (a link opener) never inherits the lock.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) {
    Log::Warning("Data folder: cannot open " + file.string() + " (" + ErrnoText(errno) +
                 "); running without the data folder lock");
    return DataFolderLock(Result::Unavailable, -1);
  }
  struct stat info {};
  // Asks about the opened descriptor, not the path, so the answer is about the very file that will
  // be locked. O_NOFOLLOW stops links only; a FIFO could still have been opened.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    Log::Warning("Data folder: " + file.string() + " is not a regular file; running without the data folder lock");
    return DataFolderLock(Result::Unavailable, -1);
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return DataFolderLock(Result::Held, fd);
  // Saved first because close may overwrite errno.
  const int error = errno;
  ::close(fd);
  // flock belongs to the open file, not the process, so a second Take on the same folder within
  // this process gets this answer too.
  if (error == EWOULDBLOCK) return DataFolderLock(Result::HeldElsewhere, -1);
  Log::Warning("Data folder: cannot lock " + file.string() + " (" + ErrnoText(error) +
               "); running without the data folder lock");
  return DataFolderLock(Result::Unavailable, -1);
}

// The source is left with -1, so its destructor does not close the descriptor the new object now
// owns.
DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept
    : result_(other.result_), fd_(std::exchange(other.fd_, -1)) {}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
  if (this != &other) {
    // Releases the lock this object held before it takes over the other's.
    if (fd_ >= 0) ::close(fd_);
    result_ = other.result_;
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

DataFolderLock::~DataFolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace engine
