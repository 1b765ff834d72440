#include "server/static_export.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdint>
#include <fstream>
#include <system_error>

#include "engine/json/json_node.h"
#include "package/package_identifier.h"
#include "server/content_folder.h"
#include "server/controller_answers.h"

namespace rescue::server {

namespace {

namespace fs = std::filesystem;

// Readable by whichever user the web host runs as.
constexpr fs::perms kFilePerms = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;
constexpr fs::perms kFolderPerms = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                                   fs::perms::others_exec;

bool Inside(const fs::path& root, const fs::path& path) {
  auto r = root.begin();
  auto p = path.begin();
  for (; r != root.end(); ++r, ++p)
    if (p == path.end() || *r != *p) return false;
  return true;
}

// OUT may be written when it is new or an empty folder, and not inside the content folder
// (the export would copy itself).
bool UsableOut(const fs::path& root, const fs::path& out, std::string& why) {
  std::error_code ec;
  if (Inside(root, fs::weakly_canonical(out, ec))) {
    why = out.string() + " is inside the content folder " + root.string();
    return false;
  }
  const fs::file_status status = fs::symlink_status(out, ec);
  if (status.type() == fs::file_type::not_found) return true;
  if (status.type() != fs::file_type::directory) {
    why = out.string() + " exists and is not a folder";
    return false;
  }
  if (fs::directory_iterator(out, ec) != fs::directory_iterator()) {
    why = out.string() + " is not empty; give a new or an empty folder";
    return false;
  }
  if (ec) {
    why = "cannot read " + out.string() + ": " + ec.message();
    return false;
  }
  return true;
}

// Makes the folders of `file` below `out` readable for the host.
bool MakeFolders(const fs::path& out, const fs::path& file, std::string& error) {
  std::error_code ec;
  fs::path folder = out;
  for (const fs::path& part : file.parent_path().lexically_relative(out)) {
    if (part == ".") continue;
    folder /= part;
    fs::create_directory(folder, ec);
    if (!ec) fs::permissions(folder, kFolderPerms, ec);
    if (ec) {
      error = "cannot make " + folder.string() + ": " + ec.message();
      return false;
    }
  }
  return true;
}

// A file of the export takes the time of its source (a copied file, or the document an answer
// comes from), so that exporting unchanged content again changes no Last-Modified or ETag of the
// host and no cache fetches anything anew.
bool WriteInto(const fs::path& out, const fs::path& to, const std::string& bytes, std::int64_t modifiedNs, std::string& error) {
  if (!MakeFolders(out, to, error)) return false;
  std::ofstream file(to, std::ios::binary | std::ios::trunc);
  file << bytes;
  file.close();
  std::error_code ec;
  if (file) fs::permissions(to, kFilePerms, ec);
  const timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(modifiedNs / 1000000000), static_cast<long>(modifiedNs % 1000000000)}};
  if (!file || ec || utimensat(AT_FDCWD, to.c_str(), times, 0) != 0) {
    error = "cannot write " + to.string();
    return false;
  }
  return true;
}

// The opened file's bytes, as read from the descriptor the folder checked.
bool CopyInto(const fs::path& out, const OpenedFile& from, const fs::path& to, std::string& error) {
  const std::optional<std::string> bytes = from.ReadAll();
  if (!bytes) {
    error = "cannot read the source of " + to.string();
    return false;
  }
  return WriteInto(out, to, *bytes, from.identity().modifiedNs, error);
}

struct Counts {
  int files = 0;
  int groups = 0;
  int enabled = 0;
};

// Every file the server would serve from the folder, at its own path. The answer folders of an
// earlier export are not taken over: they are made anew from the two documents below.
bool CopyFiles(const ContentFolder& folder, const fs::path& out, Counts& counts, std::ostream& log, std::string& error) {
  std::error_code ec;
  fs::recursive_directory_iterator it(folder.root(), ec), end;
  if (ec) {
    error = "cannot read " + folder.root().string() + ": " + ec.message();
    return false;
  }
  for (; it != end; it.increment(ec)) {
    if (ec) {
      error = "cannot read " + folder.root().string() + ": " + ec.message();
      return false;
    }
    const std::string relative = it->path().lexically_relative(folder.root()).generic_string();
    const fs::file_status status = it->symlink_status(ec);
    if (relative == kExportedGroupsFolder || relative == kExportedEnabledFolder) {
      if (status.type() == fs::file_type::directory) it.disable_recursion_pending();
      log << "left out " << relative << "/: the exported answers are made from " << kGroupsFile << " and " << kEnabledFile << "\n";
      continue;
    }
    if (status.type() == fs::file_type::directory) continue;
    const std::optional<OpenedFile> file = folder.Open(relative);
    if (!file) {
      log << "left out " << relative << ": not a regular file inside the folder (a link out of it, a link to a folder, or no file)\n";
      continue;
    }
    if (!CopyInto(out, *file, out / relative, error)) return false;
    ++counts.files;
  }
  return true;
}

// The answers for every identifier that `document` names, one file each under `into`.
bool ExportAnswers(const ContentFolder& folder, std::string_view document, std::string_view into,
                   ControllerAnswer (*answerFor)(const ContentFolder&, std::string_view), const fs::path& out, int& count,
                   std::ostream& log, std::string& error) {
  const std::optional<OpenedFile> file = folder.Open(document);
  const std::optional<std::string> text = file ? file->ReadAll() : std::nullopt;
  if (!file || !text) return true;  // no document: every identifier answers 404, as from the server
  const std::optional<engine::JsonNode> parsed = engine::JsonNode::Parse(*text);
  if (!parsed || !parsed->IsObject()) {
    log << "left out the answers of " << document << ": it is not a JSON object (the server answers 500)\n";
    return true;
  }
  for (const std::string& identifier : parsed->Keys()) {
    if (!IsExportableIdentifier(identifier)) {
      log << "left out " << into << "/\"" << identifier << "\": not a plain package identifier (letters, digits, '.', '_')\n";
      continue;
    }
    const ControllerAnswer answer = answerFor(folder, identifier);
    if (answer.status != 200) {
      log << "left out " << into << "/" << identifier << ": the server answers " << answer.status << " (" << answer.body
          << "); the host will answer 404\n";
      continue;
    }
    if (!WriteInto(out, out / std::string(into) / identifier, answer.body, file->identity().modifiedNs, error)) return false;
    ++count;
  }
  return true;
}

}  // namespace

bool IsExportableIdentifier(std::string_view identifier) {
  return kavo::IsPlainPackageIdentifier(identifier) && identifier.find_first_not_of('.') != std::string_view::npos;
}

int RunStaticExport(const fs::path& content, const fs::path& out, std::ostream& log, std::ostream& errors) {
  const ContentFolder folder(content);
  if (!folder.ok()) {
    errors << "rescue-config-server: the content folder does not exist (" << content.string() << ")\n";
    return 1;
  }
  std::string error;
  if (!UsableOut(folder.root(), out, error)) {
    errors << "rescue-config-server: " << error << "\n";
    return 2;
  }
  std::error_code ec;
  fs::create_directories(out, ec);
  if (!ec) fs::permissions(out, kFolderPerms, ec);
  if (ec) {
    errors << "rescue-config-server: cannot make " << out.string() << ": " << ec.message() << "\n";
    return 1;
  }
  Counts counts;
  if (!CopyFiles(folder, out, counts, log, error) ||
      !ExportAnswers(folder, kGroupsFile, kExportedGroupsFolder, GroupAnswer, out, counts.groups, log, error) ||
      !ExportAnswers(folder, kEnabledFile, kExportedEnabledFolder, EnableAnswer, out, counts.enabled, log, error)) {
    errors << "rescue-config-server: " << error << "\n";
    return 1;
  }
  log << "exported " << counts.files << (counts.files == 1 ? " file, " : " files, ") << counts.groups
      << (counts.groups == 1 ? " group answer and " : " group answers and ") << counts.enabled
      << (counts.enabled == 1 ? " enable answer" : " enable answers") << " to " << out.string() << "\n";
  return 0;
}

}  // namespace rescue::server
