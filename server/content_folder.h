#pragma once
// The folder the server publishes, read-only. A request path names a file below it exactly when
// no segment is "." or "..", and the file it reaches, with every link followed, is a regular file
// inside the folder: a link that points out of the folder is refused like a path that climbs out.
// Folders are never listed.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace rescue::server {

class ContentFolder {
 public:
  explicit ContentFolder(std::filesystem::path root);

  // False when the folder does not exist.
  bool ok() const { return !root_.empty(); }
  const std::filesystem::path& root() const { return root_; }

  // The file at a path relative to the folder ("AdsMediation/x.json", already URL-decoded), or
  // nullopt when the rules above refuse it or there is no such file.
  std::optional<std::filesystem::path> File(std::string_view relative) const;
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
};

// A size as a person reads it: "812 bytes", "3.5 KB", "12.0 MB", "3.0 GB"; whole numbers of a
// unit without the decimal ("8 MB").
std::string SizeText(std::uintmax_t bytes);

// The content type a file is served with, by its extension.
std::string ContentTypeFor(const std::filesystem::path& file);

}  // namespace rescue::server
