#pragma once
// Keeps a damaged file for a person to look at: renames it to "<file>.corrupt-<unix time>"
// (with "-1", "-2", ... when that name is taken), never replacing an earlier one.
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// The new name, or nullopt with `problem` saying why the file could not be moved.
std::optional<std::filesystem::path> MoveAsideDamagedFile(const std::filesystem::path& file, std::string& problem);

}  // namespace engine
