/*
 * Opens and reads files beneath one folder, keeping request paths and links within it. The
 * constructor resolves the folder and holds it open; Open walks from that descriptor one component
 * at a time, following links itself, and returns a regular file with the identity of what was
 * really opened. Read and ReadAtMost go through Open and share its refusals. The size and media
 * type helpers at the end touch no file.
 */
#include "server/content_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <deque>
#include <system_error>
#include <vector>

namespace rescue::server {

namespace {

// More links than this on one path is a loop, or an attempt at one.
constexpr int kMaxLinks = 40;

// Owns one descriptor. A growing vector moves its elements, so the moved-from object is set to -1;
// otherwise its destructor would close a descriptor still in use.
class UniqueFd {
 public:
  explicit UniqueFd(int fd) : fd_(fd) {}
  ~UniqueFd() {
    if (fd_ >= 0) close(fd_);
  }
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  UniqueFd& operator=(UniqueFd&&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// The non-empty components of `path`, put in front of what is still to walk.
void PutInFront(std::deque<std::string>& pending, std::string_view path) {
  // Collected first and inserted in one go, since pushing parts to the front singly would reverse
  // them. "a//b/" gives a, b.
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    if (end > start) parts.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  pending.insert(pending.begin(), parts.begin(), parts.end());
}

std::optional<std::string> LinkTarget(int folderFd, const std::string& name) {
  char target[PATH_MAX];
  const ssize_t n = readlinkat(folderFd, name.c_str(), target, sizeof target);
  // readlinkat does not report a cut-off target, so one that fills the buffer is refused. Refusing
  // an empty one lets the caller use front().
  if (n <= 0 || static_cast<std::size_t>(n) >= sizeof target) return std::nullopt;
  return std::string(target, static_cast<std::size_t>(n));
}

FileIdentity IdentityOf(const struct stat& st) {
  FileIdentity identity;
  identity.device = st.st_dev;
  identity.inode = st.st_ino;
  identity.size = static_cast<std::uint64_t>(st.st_size);
  // Whole seconds and the remainder in one number: 2 s and 5 ns give 2000000005.
  identity.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return identity;
}

}  // namespace

OpenedFile::~OpenedFile() {
  if (fd_ >= 0) close(fd_);
}

std::optional<std::string> OpenedFile::ReadAll() const {
  std::string bytes;
  // The size is only a hint for the reservation; the loop reads until the end of the file,
  // whatever its length is by then.
  bytes.reserve(static_cast<std::size_t>(identity_.size));
  char block[65536];
  for (off_t at = 0;;) {
    // pread takes its own offset and leaves the descriptor's position alone, so a second ReadAll
    // starts from the beginning again.
    const ssize_t n = pread(fd_, block, sizeof block, at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) return bytes;
    bytes.append(block, static_cast<std::size_t>(n));
    at += n;
  }
}

ContentFolder::ContentFolder(std::filesystem::path root) {
  std::error_code ec;
  // The real path is needed twice: the open below refuses a link as last component, and Open
  // compares absolute link targets with it.
  std::filesystem::path canonical = std::filesystem::canonical(root, ec);
  if (ec) return;
  const int fd = open(canonical.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  root_ = canonical;
  // Copies of this pointer share the descriptor, which is closed when the last of them goes.
  folderFd_ = std::shared_ptr<const int>(new int(fd), [](const int* owned) {
    close(*owned);
    delete owned;
  });
}

std::optional<OpenedFile> ContentFolder::Open(std::string_view relative) const {
  if (!ok() || relative.empty()) return std::nullopt;
  // The request is checked whole before the disk is touched. Dot segments are refused here, though
  // the walk below accepts them from link targets. A zero byte would cut the name short at
  // c_str().
  for (std::size_t start = 0; start <= relative.size();) {
    std::size_t end = relative.find('/', start);
    if (end == std::string_view::npos) end = relative.size();
    const std::string_view segment = relative.substr(start, end - start);
    if (segment == "." || segment == "..") return std::nullopt;
    if (segment.find('\\') != std::string_view::npos || segment.find('\0') != std::string_view::npos) return std::nullopt;
    start = end + 1;
  }
  std::deque<std::string> pending;
  PutInFront(pending, relative);

  // The folders walked into below the folder; a link's ".." steps back out of them, never past
  // the folder itself.
  std::vector<UniqueFd> walked;
  auto here = [&] { return walked.empty() ? *folderFd_ : walked.back().get(); };
  int links = 0;
  while (!pending.empty()) {
    const std::string name = std::move(pending.front());
    pending.pop_front();
    if (name == ".") continue;
    if (name == "..") {
      if (walked.empty()) return std::nullopt;
      walked.pop_back();
      continue;
    }
    const bool last = pending.empty();
    struct stat st {};
    // Looks at the entry itself and not at what it points to, so links reach their own branch
    // below.
    if (fstatat(here(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
    // Swapped for something else between the look and the open: look again.
    auto lookAgain = [&] {
      // Retries share the count with links, so an entry that keeps changing cannot hold the walk
      // for ever.
      pending.push_front(name);
      return ++links <= kMaxLinks;
    };
    if (S_ISLNK(st.st_mode)) {
      if (++links > kMaxLinks) return std::nullopt;
      const std::optional<std::string> target = LinkTarget(here(), name);
      if (!target) return std::nullopt;
      if (target->front() == '/') {
        // An absolute link stays inside only when it names the folder by its real path.
        const std::string rootText = root_.string();
        std::string_view rest(*target);
        if (rootText != "/") {
          // The prefix must end at a component. With the folder /srv/content, "/srv/content/a"
          // leaves "/a", while "/srv/content2/a" leaves "2/a" and is refused.
          if (rest.compare(0, rootText.size(), rootText) != 0) return std::nullopt;
          rest.remove_prefix(rootText.size());
          if (!rest.empty() && rest.front() != '/') return std::nullopt;
        }
        // The rest is relative to the folder itself, so the walk starts over from there.
        walked.clear();
        PutInFront(pending, rest);
      } else {
        // A relative target continues from the folder that holds the link, so `walked` stays as it
        // is.
        PutInFront(pending, *target);
      }
      continue;
    }
    if (S_ISDIR(st.st_mode)) {
      if (last) return std::nullopt;  // folders are not listed
      const int fd = openat(here(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (fd < 0) {
        if ((errno == ELOOP || errno == ENOTDIR) && lookAgain()) continue;
        return std::nullopt;
      }
      walked.emplace_back(fd);
      continue;
    }
    // A file in the middle of a path, as in "a.json/b", is refused along with pipes and devices.
    if (!S_ISREG(st.st_mode) || !last) return std::nullopt;
    // Non-blocking so that a pipe swapped in cannot hold the open; it is refused below.
    const int fd = openat(here(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
      if (errno == ELOOP && lookAgain()) continue;
      return std::nullopt;
    }
    // Asks the descriptor, not the name, which may mean another file by now. Until OpenedFile
    // takes the descriptor over, it must be closed by hand.
    struct stat opened {};
    if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
      close(fd);
      return std::nullopt;
    }
    return OpenedFile(fd, IdentityOf(opened));
  }
  // Reached when the components run out without a file, as for "/" or a link leading back to a
  // folder.
  return std::nullopt;
}

std::optional<std::string> ContentFolder::Read(std::string_view relative) const {
  const std::optional<OpenedFile> file = Open(relative);
  if (!file) return std::nullopt;
  return file->ReadAll();
}

std::optional<ContentFolder::Bounded> ContentFolder::ReadAtMost(std::string_view relative, std::uintmax_t maxBytes) const {
  const std::optional<OpenedFile> file = Open(relative);
  if (!file) return std::nullopt;
  Bounded out;
  out.size = file->size();
  if (out.size > maxBytes) {
    out.tooLarge = true;
    return out;
  }
  // One spare byte lets an unchanged file end without growing the buffer: 5 bytes get a buffer of
  // 6, one read returns 5 and the next 0.
  out.bytes.resize(static_cast<std::size_t>(out.size) + 1);
  std::size_t have = 0;
  for (;;) {
    if (have == out.bytes.size()) {
      if (have > maxBytes) break;
      // Growth stops at maxBytes + 1, just enough to prove the file is over the cap without
      // reading more.
      out.bytes.resize(static_cast<std::size_t>(std::min<std::uintmax_t>(maxBytes + 1, have * 2 + 4096)));
    }
    const ssize_t n = read(file->fd(), out.bytes.data() + have, out.bytes.size() - have);
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    if (n == 0) break;
    have += static_cast<std::size_t>(n);
  }
  out.bytes.resize(have);
  out.size = have;
  if (have > maxBytes) {  // it grew after it was looked at
    out.tooLarge = true;
    out.bytes.clear();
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
  // `whole` is the chosen unit in bytes. An exact multiple gets no decimals: 2048 gives "2 KB",
  // 1536 gives "1.5 KB".
  if (bytes % whole == 0)
    std::snprintf(text, sizeof text, "%.0f %s", value, kUnits[unit]);
  else
    std::snprintf(text, sizeof text, "%.1f %s", value, kUnits[unit]);
  return text;
}

std::string ContentTypeFor(const std::filesystem::path& file) {
  // Only the last extension counts, in any letter case: "a.json.PNG" is image/png.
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
