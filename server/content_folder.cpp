#include "server/content_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>

namespace rescue::server {

namespace {

bool Inside(const std::filesystem::path& root, const std::filesystem::path& file) {
  auto r = root.begin();
  auto f = file.begin();
  for (; r != root.end(); ++r, ++f)
    if (f == file.end() || *r != *f) return false;
  return f != file.end();
}

}  // namespace

ContentFolder::ContentFolder(std::filesystem::path root) {
  std::error_code ec;
  std::filesystem::path canonical = std::filesystem::canonical(root, ec);
  if (!ec && std::filesystem::is_directory(canonical, ec)) root_ = canonical;
}

std::optional<std::filesystem::path> ContentFolder::File(std::string_view relative) const {
  if (!ok() || relative.empty()) return std::nullopt;
  std::filesystem::path joined = root_;
  std::size_t start = 0;
  while (start <= relative.size()) {
    std::size_t end = relative.find('/', start);
    if (end == std::string_view::npos) end = relative.size();
    const std::string_view segment = relative.substr(start, end - start);
    if (segment == "." || segment == "..") return std::nullopt;
    if (segment.find('\\') != std::string_view::npos || segment.find('\0') != std::string_view::npos) return std::nullopt;
    if (!segment.empty()) joined /= std::string(segment);
    start = end + 1;
  }
  std::error_code ec;
  const std::filesystem::path real = std::filesystem::canonical(joined, ec);
  if (ec || !Inside(root_, real) || !std::filesystem::is_regular_file(real, ec)) return std::nullopt;
  return real;
}

std::optional<std::string> ContentFolder::Read(std::string_view relative) const {
  const auto file = File(relative);
  if (!file) return std::nullopt;
  std::ifstream in(*file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return bytes.str();
}

std::optional<ContentFolder::Bounded> ContentFolder::ReadAtMost(std::string_view relative, std::uintmax_t maxBytes) const {
  const auto file = File(relative);
  if (!file) return std::nullopt;
  const int fd = open(file->c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  Bounded out;
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return std::nullopt;
  }
  out.size = static_cast<std::uintmax_t>(info.st_size);
  if (out.size > maxBytes) {
    out.tooLarge = true;
    close(fd);
    return out;
  }
  out.bytes.resize(static_cast<std::size_t>(out.size) + 1);
  std::size_t have = 0;
  for (;;) {
    if (have == out.bytes.size()) {
      if (have > maxBytes) break;
      out.bytes.resize(static_cast<std::size_t>(std::min<std::uintmax_t>(maxBytes + 1, have * 2 + 4096)));
    }
    const ssize_t n = read(fd, out.bytes.data() + have, out.bytes.size() - have);
    if (n < 0) {
      close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    have += static_cast<std::size_t>(n);
  }
  close(fd);
  out.bytes.resize(have);
  if (have > maxBytes) {  // it grew after it was looked at
    out.tooLarge = true;
    out.size = have;
    out.bytes.clear();
  } else {
    out.size = have;
  }
  return out;
}

std::string SizeText(std::uintmax_t bytes) {
  constexpr const char* kUnits[] = {"KB", "MB", "GB", "TB"};
  if (bytes < 1024) return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
  double value = static_cast<double>(bytes) / 1024;
  std::uintmax_t whole = 1024;
  int unit = 0;
  for (; value >= 1024 && unit < 3; ++unit) {
    value /= 1024;
    whole *= 1024;
  }
  char text[32];
  if (bytes % whole == 0)
    std::snprintf(text, sizeof text, "%.0f %s", value, kUnits[unit]);
  else
    std::snprintf(text, sizeof text, "%.1f %s", value, kUnits[unit]);
  return text;
}

std::string ContentTypeFor(const std::filesystem::path& file) {
  std::string ext = file.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (ext == ".json") return "application/json";
  if (ext == ".png") return "image/png";
  if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
  if (ext == ".txt") return "text/plain; charset=utf-8";
  if (ext == ".html" || ext == ".htm") return "text/html; charset=utf-8";
  return "application/octet-stream";
}

}  // namespace rescue::server
