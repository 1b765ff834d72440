#pragma once
// The two cross-promotion controller addresses, answered from two documents of the content
// folder so that a maker edits files rather than code:
// - GroupsController.php?unique_identifier=ID: the group of ID from "CrossPromotion/groups.json",
//   an object of package identifier to group name ("Group1" ... "Group5");
// - EnableController.php?unique_identifier=ID: "1" or "0" from "CrossPromotion/enabled.json",
//   an object of package identifier to true/false, 1/0 or "1"/"0".
// An identifier that a document does not hold answers 404; a document that is missing answers
// 404 too, one that does not read as such an object, or that is larger than
// kMaxControllerDocumentBytes (it is not read then), 500. Edits show at the next request.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/json/json_node.h"
#include "server/content_folder.h"

namespace rescue::server {

inline constexpr std::string_view kGroupsFile = "CrossPromotion/groups.json";
inline constexpr std::string_view kEnabledFile = "CrossPromotion/enabled.json";
inline constexpr std::string_view kGroupsPath = "/CrossPromotion/GroupsController.php";
inline constexpr std::string_view kEnablePath = "/CrossPromotion/EnableController.php";
// The most of groups.json or enabled.json the server reads: the game's own download cap, far
// beyond any real list of identifiers.
inline constexpr std::uintmax_t kMaxControllerDocumentBytes = 8 * 1024 * 1024;

struct ControllerAnswer {
  int status = 404;
  std::string body;  // the answer's text; for an error, why
};

// One answer, reading the document afresh.
// A document as the controllers read it: whether it is a JSON object, and the JSON text of each
// member's value by identifier (a repeated identifier: its last value).
struct ControllerDocument {
  bool object = false;
  std::uintmax_t tooLargeSize = 0;  // the file's size when it was over the cap and left unread
  std::unordered_map<std::string, std::string> values;
};
ControllerDocument IndexControllerDocument(std::string_view text);

ControllerAnswer GroupAnswer(const ContentFolder& folder, std::string_view identifier);
ControllerAnswer EnableAnswer(const ContentFolder& folder, std::string_view identifier);

// "1" or "0" for an enabled.json value, nullopt for a value that is neither.
std::optional<std::string> EnableFlag(const engine::JsonNode& value);

// The server's answers: each document is read and parsed once per version of its file (its
// device, inode, size and modification time, looked at on every request through the folder's
// own opening rules) and the parsed form is shared by every request until the file changes.
// Safe to call from any number of threads; a change is parsed once, while the others wait.
// The parsed form is an index of identifier to value, so that a document of a hundred thousand
// packages is read in a blink and looked up in constant time; each value is then read by the
// JSON reader's own rules.
class ControllerAnswers {
 public:
  explicit ControllerAnswers(const ContentFolder& folder) : folder_(folder) {}  // `folder` outlives this
  ControllerAnswer Group(std::string_view identifier);
  ControllerAnswer Enable(std::string_view identifier);

 private:
  struct Parsed;
  struct Cached {
    std::mutex mutex;
    std::shared_ptr<const Parsed> parsed;
  };
  // The parsed document as the file now is, or null when it is missing or unreadable.
  std::shared_ptr<const Parsed> Current(Cached& cached, std::string_view file);

  const ContentFolder& folder_;
  Cached groups_;
  Cached enabled_;
};

}  // namespace rescue::server
