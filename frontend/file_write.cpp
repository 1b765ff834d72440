/*
 * Writes the bytes in one go and reports the first step that failed, with errno turned into text.
 */
#include "frontend/file_write.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

namespace frontend {

namespace {

FileWrite Failed(int error) {
  return FileWrite{false, error ? std::generic_category().message(error) : std::string("the write failed")};
}

}  // namespace

FileWrite WriteWholeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  // Cleared so that a failure which sets no errno gets the general message, not a stale reason.
  errno = 0;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return Failed(errno);
  const bool wrote = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // Saved now because fclose, which runs even after a failed write, may change errno.
  const int writeError = errno;
  const bool closed = std::fclose(file) == 0;
  if (!wrote) return Failed(writeError);
  if (!closed) return Failed(errno);
  return FileWrite{true, {}};
}

}  // namespace frontend
