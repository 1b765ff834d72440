#pragma once
// The folder the server publishes, read-only. A request path names a file below it exactly when
// no segment is "." or "..", and the file it reaches, with every link followed, is a regular file
// inside the folder: a link that points out of the folder is refused like a path that climbs out.
// Folders are never listed.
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

 private:
  std::filesystem::path root_;  // canonical
};

// The content type a file is served with, by its extension.
std::string ContentTypeFor(const std::filesystem::path& file);

}  // namespace rescue::server
