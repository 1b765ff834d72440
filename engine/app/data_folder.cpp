/*
 * Chooses the folder for the app's files and creates it, stopping at the first source that
 * applies: the override, XDG_DATA_HOME, HOME, then a temporary folder. The identifier matters only
 * without an override, and is checked before it is joined to a path. Problems go to the log while
 * a path is still returned, so a caller sees no error value.
 */
#include "engine/app/data_folder.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

#include "engine/app/log.h"

namespace engine {

namespace {

constexpr std::string_view kFallbackIdentifier = "com.example.rescue";

// The identifier becomes one path component under the base folder and must stay one.
bool IsSafeIdentifier(std::string_view identifier) {
  // The ".." test looks anywhere in the name, so "a..b" is refused too. A NUL would cut the path
  // short once it reaches a system call.
  return !identifier.empty() && identifier.front() != '.' && identifier.find('/') == std::string_view::npos &&
         identifier.find("..") == std::string_view::npos && identifier.find('\0') == std::string_view::npos;
}

// An environment variable that names an absolute folder, or nothing. Relative values are
// ignored, as the XDG rules ask: they would depend on the working folder of the moment.
std::optional<std::filesystem::path> AbsoluteFromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  // A variable that is set but empty counts as unset.
  if (!value || !*value) return std::nullopt;
  std::filesystem::path path(value);
  if (!path.is_absolute()) return std::nullopt;
  return path;
}

std::filesystem::path Created(std::filesystem::path folder) {
  std::error_code ec;
  // A folder that already exists is not an error, and the error code form keeps a file system
  // failure from throwing.
  std::filesystem::create_directories(folder, ec);
  if (ec) Log::Error("Data folder: cannot create " + folder.string() + " (" + ec.message() + ")");
  return folder;
}

}  // namespace

std::filesystem::path ResolveDataFolder(std::string_view identifier,
                                        const std::optional<std::filesystem::path>& overrideDir) {
  if (overrideDir) {
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::absolute(*overrideDir, ec);
    // If the path cannot be made absolute, it is used as it was given.
    return Created(ec ? *overrideDir : folder);
  }

  if (!IsSafeIdentifier(identifier)) {
    Log::Error("Data folder: the identifier '" + std::string(identifier) +
               "' could name a folder outside the data folder; using " + std::string(kFallbackIdentifier));
    identifier = kFallbackIdentifier;
  }

  if (const auto xdg = AbsoluteFromEnvironment("XDG_DATA_HOME")) return Created(*xdg / identifier);
  // With HOME=/home/player and "com.example.rescue" this gives
  // /home/player/.local/share/com.example.rescue.
  if (const auto home = AbsoluteFromEnvironment("HOME")) return Created(*home / ".local" / "share" / identifier);

  const auto folder = MakeTemporaryDataFolder();
  Log::Error("Data folder: neither XDG_DATA_HOME nor HOME names an absolute folder; using " + folder.string() +
             ", which will not be found again");
  return folder;
}

std::filesystem::path MakeTemporaryDataFolder() {
  std::error_code ec;
  std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  if (ec) base = "/tmp";
  std::string pattern = (base / "rescue-data-XXXXXX").string();
  // mkdtemp replaces the six X's in place, so the string must be writable and then holds the new
  // folder's name.
  if (!::mkdtemp(pattern.data())) {
    Log::Error("Data folder: cannot create a temporary folder under " + base.string() + " (" +
               std::error_code(errno, std::generic_category()).message() + ")");
  }
  return pattern;
}

}  // namespace engine
