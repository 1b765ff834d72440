#pragma once
// rescue-config-server --export-static DIR OUT: writes OUT as a folder that a plain static web
// host serves as it is, with the same answers this server gives for DIR:
// - every regular file of DIR at the same path, copied (a link is copied as the file it names
//   only when that file is inside DIR, as the server would serve it; links out are left out);
// - per identifier of groups.json and enabled.json, the controller answers as files:
//   CrossPromotion/groups/<identifier> and CrossPromotion/enabled/<identifier>, each holding
//   exactly the body the server answers (no line end). An identifier whose answer is not 200
//   gets no file, so the host answers 404; one that is not a plain package identifier is
//   refused, so no file name can leave those folders.
// The host then only has to rewrite the two controller addresses to those files
// (packaging/nginx/ does it for nginx). OUT must be new or an empty folder.
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>

namespace rescue::server {

// Where the exported controller answers live, relative to OUT.
inline constexpr std::string_view kExportedGroupsFolder = "CrossPromotion/groups";
inline constexpr std::string_view kExportedEnabledFolder = "CrossPromotion/enabled";

// True for an identifier that may name an exported answer file: a plain package identifier
// that is not only dots ("." and ".." would name folders).
bool IsExportableIdentifier(std::string_view identifier);

// Exports `content` into `out`, one line per file left out and a summary line on `log`.
// Returns the exit code: 0 when written, 1 when the content folder is missing or a file cannot
// be written, 2 when `out` cannot be used (not empty, not a folder, inside `content`); the
// reason goes to `errors`.
int RunStaticExport(const std::filesystem::path& content, const std::filesystem::path& out, std::ostream& log,
                    std::ostream& errors);

}  // namespace rescue::server
