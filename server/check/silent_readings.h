#pragma once
// What the game silently reads another way in a mediation document: a banner "Position" or
// "Size" that is none of the names the reader knows (it falls back without a word), a network
// name or placeholder key that reads as NONE, and an "AllEnabled" or "TestMode" text that reads
// as true only because it is not empty. Each finding names what the game falls back to and the
// nearest name it knows.
#include <string>
#include <string_view>
#include <vector>

#include "server/check/document_checks.h"

namespace rescue::server {

// The known name nearest to `text` (fewest single-letter edits, letter case ignored), or empty
// when none is within reach (more edits than half the text's length).
std::string NearestName(std::string_view text, const std::vector<std::string_view>& known);

// Reads "AdsMediation/<id>.json" of the context for the findings above.
void CheckSilentReadings(const CheckContext& context, CheckReport& report);

}  // namespace rescue::server
