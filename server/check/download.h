#pragma once
// A file of the content folder as the game's download would get it. The engine's web layer cuts
// a body over its cap (engine::WebSettings::maxBodyBytes) off as a connection error, so the
// checker applies the same cap first: a file over it is known by its size alone and never read,
// and no more than the cap + 1 bytes of any file are read.
#include <cstdint>
#include <string>
#include <string_view>

#include "server/content_folder.h"

namespace rescue::server {

struct Download {
  bool missing = false;  // no such file, or one the server would refuse: it answers 404
  bool overCap = false;  // the game's download would be cut off
  std::uintmax_t size = 0;
  std::string bytes;     // the body, when neither of the above
};

Download Downloaded(const ContentFolder& folder, std::string_view relative);

// The finding for a file over the cap: "is 12.0 MB, over the game's 8 MB download cap: the game
// gives up on it and " + `then`.
std::string OverCapFinding(const Download& download, std::string_view then);

// The web layer's own error text for a body over the cap, as the game logs it.
std::string OverCapError();

}  // namespace rescue::server
