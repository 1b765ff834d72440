#pragma once
// What the game would do with the cross promotion's content on the server, found by letting the
// game's own fetch do it: a throw-away content controller (with the log gate on) on an engine of
// its own, every request answered by the caller instead of the network, the same steps, lines
// and notifications as on a device. The lines and what the two notifications carried are the
// answer.
//
// For tools such as the maker's document checker, not for a running game: it sets the
// application's package identifier for the preview (and puts it back), clears the controller's
// notifications, and replaces the current engine while it runs. Nothing is sent.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "crosspromo/cross_promotion_server_controller.h"

namespace kavo {

struct CrossPromotionPreview {
  struct Line {
    bool error = false;
    std::string text;  // package lines without the "KavoLogsManager: " prefix; engine lines as they are
  };
  // One app whose picture the game would show.
  struct Picture {
    std::string package;
    std::string url;  // the store link a press would open
    int width = 0;  // the picture file's size (the game keeps it no larger than it is drawn)
    int height = 0;
  };

  std::vector<std::string> requested;  // every path asked for, relative to the server's base, in order
  std::string group;                   // the group answer as the game took it
  std::string enabled;                 // the enable answer as the game took it
  bool iconsLoaded = false;            // the icon notification was raised: the icon button would show
  bool interstitialsLoaded = false;    // the interstitial notification was raised: the house ad would load
  std::vector<Picture> icons;
  std::vector<Picture> interstitials;
  std::vector<Line> lines;

  bool Logged(std::string_view fragment) const;
};

// The answer to one request, by its path relative to the server's base (for example
// "CrossPromotion/MoreApps.json" or "CrossPromotion/GroupsController.php?unique_identifier=ID").
using CrossPromotionContent = std::function<CrossPromotionAnswer(const std::string& path)>;

// The fetch of app `identifier` against `content`.
CrossPromotionPreview PreviewCrossPromotion(const std::string& identifier, const CrossPromotionContent& content);

}  // namespace kavo
