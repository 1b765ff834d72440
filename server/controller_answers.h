#pragma once
// The two cross-promotion controller addresses, answered from two documents of the content
// folder so that a maker edits files rather than code:
// - GroupsController.php?unique_identifier=ID: the group of ID from "CrossPromotion/groups.json",
//   an object of package identifier to group name ("Group1" ... "Group5");
// - EnableController.php?unique_identifier=ID: "1" or "0" from "CrossPromotion/enabled.json",
//   an object of package identifier to true/false, 1/0 or "1"/"0".
// An identifier that a document does not hold answers 404; a document that is missing answers
// 404 too, one that does not read as such an object, or that is larger than
// kMaxControllerDocumentBytes (it is not read then), 500. The documents are read on every
// request, so edits show at once.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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

ControllerAnswer GroupAnswer(const ContentFolder& folder, std::string_view identifier);
ControllerAnswer EnableAnswer(const ContentFolder& folder, std::string_view identifier);

// "1" or "0" for an enabled.json value, nullopt for a value that is neither.
std::optional<std::string> EnableFlag(const engine::JsonNode& value);

}  // namespace rescue::server
