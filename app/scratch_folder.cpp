#include "app/scratch_folder.h"

#include <cstdio>
#include <system_error>

#include "engine/app/data_folder.h"

namespace rescue::app {

ScratchFolder::ScratchFolder() : path_(engine::MakeTemporaryDataFolder()) {}

ScratchFolder::~ScratchFolder() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
  // The engine log may already be closed at this point: the line goes to stderr directly.
  if (ec) std::fprintf(stderr, "rescue: could not remove the scenario's data folder %s (%s)\n", path_.c_str(),
                       ec.message().c_str());
}

}  // namespace rescue::app
