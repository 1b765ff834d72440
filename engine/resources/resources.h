#pragma once
// The text resources compiled into the binary from assets/ (built-in documents, level data),
// looked up by file name without extension. Tests and tools may override or hide any of them.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Resources {
 public:
  // The resource's text, overrides first; nullopt with a warning line when there is none.
  static std::optional<std::string> LoadText(std::string_view name);
  // Every name LoadText finds, sorted, each once.
  static std::vector<std::string> Names();

  // Replaces a resource's text, or with nullopt hides it, until ClearOverrides. A name that
  // is not built in may be added this way. Safe from any thread.
  static void Override(std::string name, std::optional<std::string> text);
  static void ClearOverrides();
};

}  // namespace engine
