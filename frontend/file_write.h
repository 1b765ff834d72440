#pragma once
// Writing a picture file whole, with the reason when it does not reach the disk: a name that is
// a folder, a folder that does not exist, a full device.
#include <cstdint>
#include <string>
#include <vector>

namespace frontend {

struct FileWrite {
  bool written = false;
  std::string problem;  // why not, in the system's words ("No space left on device")
  explicit operator bool() const { return written; }
};

// Creates or replaces `path` with `bytes`. Every step is checked, the closing too, which is
// where a full device shows.
FileWrite WriteWholeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace frontend
