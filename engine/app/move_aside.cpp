#include "engine/app/move_aside.h"

#include <chrono>
#include <system_error>

namespace engine {

namespace {
bool Exists(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}
}  // namespace

std::optional<std::filesystem::path> MoveAsideDamagedFile(const std::filesystem::path& file, std::string& problem) {
  const auto seconds =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  std::filesystem::path base = file;
  base += ".corrupt-";
  base += std::to_string(seconds);
  std::filesystem::path target = base;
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
  std::filesystem::rename(file, target, ec);
  if (ec) {
    problem = ec.message();
    return std::nullopt;
  }
  return target;
}

}  // namespace engine
