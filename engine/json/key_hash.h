#pragma once
// The hash of object keys in the document reader's key index: SipHash-1-3 under a key drawn
// once per process, so that the spread of a document's keys over the index cannot be planned
// by whoever writes the document. Any thread.
#include <cstdint>
#include <string_view>

namespace engine {

std::uint64_t JsonKeyHash(std::string_view key);

}  // namespace engine
