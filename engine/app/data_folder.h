#pragma once
// Where the app keeps its files (stored settings, journals): the folder given on the command
// line, else the XDG data folder for the package identifier, else a fresh temporary folder.
#include <filesystem>
#include <optional>
#include <string_view>

namespace engine {

// The folder to use, created. `overrideDir` wins when given (made absolute, used as is);
// otherwise $XDG_DATA_HOME/<identifier> when that variable is an absolute path, else
// $HOME/.local/share/<identifier>. An identifier that could leave that base folder (empty,
// holding '/' or "..", starting with '.') is refused with an error line and replaced by
// "com.example.rescue". With no usable HOME either, a temporary folder is used (error line).
// A folder that cannot be created logs an error and is returned all the same: the settings
// store then falls back to memory on its own.
std::filesystem::path ResolveDataFolder(std::string_view identifier,
                                        const std::optional<std::filesystem::path>& overrideDir);

// A new, empty, uniquely named folder under the system temp folder, for runs that must not
// touch the player's data. Removing it is the caller's part (a scenario run removes its own
// at exit).
std::filesystem::path MakeTemporaryDataFolder();

}  // namespace engine
