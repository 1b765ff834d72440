// libFuzzer target: the configuration server's reading of request heads, as bytes arrive from a
// client: where the head ends, the request line and fields, the query value the controllers
// read, and the Range field against files of a few sizes. A range served must lie within the
// file, and parsing must never read past the head.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "server/http/byte_ranges.h"
#include "server/http/http_date.h"
#include "server/http/http_request.h"

using namespace rescue::server::http;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);  // a copy: reads past it are caught
  const auto end = HeadEnd(bytes);
  if (end && *end > bytes.size()) std::abort();
  HttpRequest request;
  const int status = ParseHead(std::string_view(bytes).substr(0, end.value_or(bytes.size())), request);
  if (status != 0 && status != 400 && status != 505) std::abort();
  if (status == 0 && (request.target.empty() || request.target.front() != '/')) std::abort();
  (void)QueryValue(request.query, "unique_identifier");
  (void)request.KeepAlive();
  for (const std::uint64_t fileSize : {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{10}, std::uint64_t{1} << 40}) {
    const ByteRange range = ReadRange(request.Header("Range").value_or(bytes), fileSize);
    if (range.kind == ByteRange::kPart && (range.first > range.last || range.last >= fileSize)) std::abort();
  }
  (void)ParseHttpDate(request.Header("If-Modified-Since").value_or(bytes));
  return 0;
}
