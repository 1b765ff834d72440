/*
 * Reads one content file under the engine's body cap and words the outcome for the checks, keeping
 * an absent or unreadable file apart from one that is too large.
 */
#include "server/check/download.h"

#include "engine/web/web_settings.h"

namespace rescue::server {

Download Downloaded(const ContentFolder& folder, std::string_view relative) {
  Download out;
  std::optional<ContentFolder::Bounded> file = folder.ReadAtMost(relative, engine::WebSettings::maxBodyBytes);
  if (!file) {
    out.missing = true;
    return out;
  }
  // Filled in over the cap too, because OverCapFinding prints the size; bytes is empty then.
  out.size = file->size;
  out.overCap = file->tooLarge;
  out.bytes = std::move(file->bytes);
  return out;
}

std::string OverCapFinding(const Download& download, std::string_view then) {
  return "is " + SizeText(download.size) + ", over the game's " + SizeText(engine::WebSettings::maxBodyBytes) +
         " download cap: the game gives up on it and " + std::string(then);
}

std::string OverCapError() { return "Body larger than " + std::to_string(engine::WebSettings::maxBodyBytes) + " bytes"; }

}  // namespace rescue::server
