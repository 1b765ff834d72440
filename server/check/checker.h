#pragma once
// rescue-config-server --check DIR [--identifier ID]...: tells, per package identifier, what the
// game would do with the documents under DIR. Without --identifier it checks every identifier
// the folder names (mediation and analytics documents, groups.json, enabled.json) and the
// build's own. Returns the exit code: 0 when nothing would fail, 1 otherwise.
#include <ostream>
#include <string>
#include <vector>

namespace rescue::server {

// The checker's own bounds, beside the game's limits that it applies. Each picture is bounded by
// the game's rules already; these bound a list of very many: the apps of one group it looks at
// (the rest of a longer list is a finding), and the CPU time that the pictures of one identifier
// may take, the game's decodes and the checker's own together (the pictures left when it is
// spent are findings of their own, "not checked").
struct CheckSettings {
  static inline int appsPerGroup = 200;
  static inline double pictureSecondsPerIdentifier = 5.0;
};

int RunCheck(const std::string& folder, std::vector<std::string> identifiers, std::ostream& out);

// The identifiers the folder names, sorted, each once.
std::vector<std::string> IdentifiersIn(const std::string& folder);

}  // namespace rescue::server
