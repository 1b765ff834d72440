#pragma once
// The Range field of a request for a file of known size. One range is served; a list of
// several (which could ask for the same bytes a thousand times over) is answered with the
// whole file, as is a field that does not parse, which a server may ignore.
#include <cstdint>
#include <string_view>

namespace rescue::server::http {

struct ByteRange {
  enum Kind { kWhole, kPart, kUnsatisfiable } kind = kWhole;
  std::uint64_t first = 0;  // kPart: the first and the last byte, both within the file
  std::uint64_t last = 0;
};

ByteRange ReadRange(std::string_view field, std::uint64_t size);

}  // namespace rescue::server::http
