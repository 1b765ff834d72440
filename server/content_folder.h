#pragma once
// The folder the server publishes, read-only. A request path names a file below it exactly when
// no segment is "." or "..", and the file it reaches is a regular file inside the folder. Links
// are never followed by the system: each segment is opened without following links from the
// folder it lies in, and a link met on the way is read and walked the same way, so a link
// inside the folder that points to a file inside serves that file, and one that points out (or
// one swapped in while a request is under way) is refused like a path that climbs out. What is
// served is always the file that was opened and checked. Folders are never listed.
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace rescue::server {

// What tells one version of a file from another: a change of any of these is a new file.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  std::uint64_t size = 0;
  std::int64_t modifiedNs = 0;  // modification time, nanoseconds since the epoch
  bool operator==(const FileIdentity&) const = default;
};

// One regular file of the folder, open for reading; owns its descriptor.
class OpenedFile {
 public:
  OpenedFile(int fd, FileIdentity identity) : fd_(fd), identity_(identity) {}
  ~OpenedFile();
  OpenedFile(OpenedFile&& other) noexcept : fd_(other.fd_), identity_(other.identity_) { other.fd_ = -1; }
  OpenedFile& operator=(OpenedFile&&) = delete;
  OpenedFile(const OpenedFile&) = delete;

  int fd() const { return fd_; }
  const FileIdentity& identity() const { return identity_; }
  std::uint64_t size() const { return identity_.size; }
  // The whole file, or nullopt when reading fails.
  std::optional<std::string> ReadAll() const;

 private:
  int fd_ = -1;
  FileIdentity identity_;
};

class ContentFolder {
 public:
  explicit ContentFolder(std::filesystem::path root);

  // False when the folder does not exist.
  bool ok() const { return folderFd_ != nullptr; }
  const std::filesystem::path& root() const { return root_; }

  // The file at a path relative to the folder ("AdsMediation/x.json", already URL-decoded),
  // opened, or nullopt when the rules above refuse it or there is no such file.
  std::optional<OpenedFile> Open(std::string_view relative) const;
  // The whole file, or nullopt when it is missing, unsafe or unreadable.
  std::optional<std::string> Read(std::string_view relative) const;

  // A file read only when it is small enough: its size is looked at first, and a file of more
  // than `maxBytes` is left unread (`bytes` empty, `tooLarge` set). At most maxBytes + 1 bytes are
  // ever read, so a file that grows while it is read is caught too. Nullopt as for Read().
  struct Bounded {
    std::uintmax_t size = 0;  // bytes in the file (at least maxBytes + 1 when tooLarge)
    bool tooLarge = false;
    std::string bytes;
  };
  std::optional<Bounded> ReadAtMost(std::string_view relative, std::uintmax_t maxBytes) const;

 private:
  std::filesystem::path root_;  // canonical
  std::shared_ptr<const int> folderFd_;  // the folder, opened once; shared by copies
};

// A size as a person reads it: "812 bytes", "3.5 KB", "12.0 MB", "3.0 GB"; whole numbers of a
// unit without the decimal ("8 MB").
std::string SizeText(std::uintmax_t bytes);

// The content type a file is served with, by its extension.
std::string ContentTypeFor(const std::filesystem::path& file);

}  // namespace rescue::server
