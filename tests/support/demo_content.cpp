#include "tests/support/demo_content.h"

#include <filesystem>
#include <functional>
#include <string>

#include "tests/support/shell_command.h"

namespace rescue::testing {

void ServeDemoContent(LoopbackServer& server) {
  const std::filesystem::path content = std::filesystem::path(RESCUE_SOURCE_DIR) / "content";
  for (const auto& entry : std::filesystem::recursive_directory_iterator(content)) {
    if (!entry.is_regular_file()) continue;
    LoopbackServer::Answer a = LoopbackServer::Body(FileText(entry.path()));
    const std::string ext = entry.path().extension().string();
    a.contentType = ext == ".png" ? "image/png" : ext == ".jpg" ? "image/jpeg" : "application/json";
    // Tagged by size and bytes: a changed file gets a new tag.
    a.etag.append("\"").append(std::to_string(a.body.size())).append("-");
    a.etag.append(std::to_string(std::hash<std::string>{}(a.body))).append("\"");
    a.lastModified = "Thu, 24 Dec 2026 12:00:00 GMT";
    const std::string path = (std::filesystem::path("/") / std::filesystem::relative(entry.path(), content)).generic_string();
    server.Set(path, a);
  }
  // What the server's groups.json and enabled.json say for the demo game.
  server.Set("/CrossPromotion/GroupsController.php", LoopbackServer::Body("Group1"));
  server.Set("/CrossPromotion/EnableController.php", LoopbackServer::Body("1"));
}

}  // namespace rescue::testing
