#pragma once
// A data folder that belongs to one run only (a scenario run without --data-dir): made fresh at
// the start and removed with everything in it when the run ends.
#include <filesystem>

namespace rescue::app {

class ScratchFolder {
 public:
  ScratchFolder();  // a new, empty folder under the system's temporary folder
  // Removes the folder; a failure is logged, never thrown.
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace rescue::app
