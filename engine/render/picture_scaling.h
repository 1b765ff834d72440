#pragma once
// Brings a decoded picture down to the size it is drawn at, so a large download costs the memory
// of what the screen shows rather than of the file. Any thread.
#include "engine/render/render.h"

namespace engine {

// At most `maxWidth` x `maxHeight` pixels (a limit of 0 or less leaves that side alone). Each
// side comes down on its own, since a picture is drawn stretched over its rect; a side already
// within its limit keeps its size, and nothing is ever enlarged. A box filter: every kept pixel
// is the average of the pixels it covers, colours weighted by their alpha so that clear pixels
// leave no dark fringe. A texture whose pixels do not match its size is left as it is.
void ScaleDownToFit(Texture& texture, int maxWidth, int maxHeight);

}  // namespace engine
