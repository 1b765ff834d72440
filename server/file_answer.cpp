/*
 * Builds the response for an opened file from its identity and the request's conditional and range
 * fields. The order of decisions matters: a current client copy ends in 304 before any range is
 * read, an unsatisfiable range ends in 416, and only then is a body attached as an offset and
 * length within the file. Tag, date and length all come from the identity stored with the open
 * descriptor, so they describe the same version of the file.
 */
#include "server/file_answer.h"

#include <cstdio>
#include <optional>

#include "server/http/byte_ranges.h"
#include "server/http/http_date.h"

namespace rescue::server {

namespace {

using http::HttpRequest;
using http::HttpResponse;

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// If-None-Match compares weakly: "W/" before a tag does not keep it from matching.
bool ListHasTag(std::string_view list, const std::string& tag) {
  while (!list.empty()) {
    const std::size_t comma = list.find(',');
    // Without a comma, substr(0, npos) takes the whole rest as the last item. The list W/"a", "b"
    // is compared as "a", then as "b".
    std::string_view item = Trim(list.substr(0, comma));
    if (item == "*") return true;
    if (item.substr(0, 2) == "W/") item.remove_prefix(2);
    if (item == tag) return true;
    list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
  }
  return false;
}

// HTTP dates carry whole seconds, so the fraction is dropped: 1500000000 ns gives 1. Otherwise a
// file would seem newer than the Last-Modified date sent for it.
std::time_t ModifiedSeconds(const FileIdentity& identity) { return static_cast<std::time_t>(identity.modifiedNs / 1000000000); }

// Whether the client's copy, as its conditional fields describe it, is the file as it is now.
bool ClientCopyIsCurrent(const HttpRequest& request, const FileIdentity& identity, const std::string& tag) {
  // When present, the tag list decides alone, even without a match. A date cannot tell apart two
  // changes within one second.
  if (const auto tags = request.Header("If-None-Match")) return ListHasTag(*tags, tag);
  if (const auto since = request.Header("If-Modified-Since")) {
    const std::optional<std::time_t> date = http::ParseHttpDate(Trim(*since));
    // A date that does not parse counts as no match, and the file is sent.
    return date && ModifiedSeconds(identity) <= *date;
  }
  return false;
}

// A range is served only of the file the client has part of: If-Range names it by tag (strong
// compare) or by date.
bool RangeApplies(const HttpRequest& request, const FileIdentity& identity, const std::string& tag) {
  const auto condition = request.Header("If-Range");
  if (!condition) return true;
  const std::string_view value = Trim(*condition);
  // A weak tag starts with W/ rather than a quote, so it falls through to the date parser, yields
  // no date and leads to the whole file.
  if (!value.empty() && value.front() == '"') return value == tag;
  const std::optional<std::time_t> date = http::ParseHttpDate(value);
  // Equality, not "no later than": a part may only be joined to the very version it came from.
  return date && *date == ModifiedSeconds(identity);
}

}  // namespace

std::string EntityTag(const FileIdentity& identity) {
  // Room enough: three numbers of up to 16 hex digits, two dashes, two quotes and the final NUL
  // take 53 bytes.
  char tag[80];
  std::snprintf(tag, sizeof tag, "\"%llx-%llx-%llx\"", static_cast<unsigned long long>(identity.inode),
                static_cast<unsigned long long>(identity.size), static_cast<unsigned long long>(identity.modifiedNs));
  return tag;
}

std::string CachingFor(const std::string& name) {
  const std::string type = ContentTypeFor(name);
  return type.rfind("image/", 0) == 0 ? "public, max-age=3600" : "no-cache";
}

HttpResponse FileAnswer(const HttpRequest& request, std::shared_ptr<const OpenedFile> file, const std::string& name) {
  const FileIdentity& identity = file->identity();
  const std::string tag = EntityTag(identity);
  HttpResponse response;
  response.Set("ETag", tag);
  response.Set("Last-Modified", http::FormatHttpDate(ModifiedSeconds(identity)));
  response.Set("Cache-Control", CachingFor(name));
  if (ClientCopyIsCurrent(request, identity, tag)) {
    response.status = 304;
    return response;
  }
  response.Set("Accept-Ranges", "bytes");
  const auto rangeField = request.Header("Range");
  // A HEAD request or a failed If-Range leaves the default range, kWhole, so the headers describe
  // the full file.
  const http::ByteRange range = rangeField && request.method == "GET" && RangeApplies(request, identity, tag)
                                    ? http::ReadRange(*rangeField, identity.size)
                                    : http::ByteRange{};
  if (range.kind == http::ByteRange::kUnsatisfiable) {
    response.status = 416;
    response.Set("Content-Type", "text/plain");
    // The star form gives the current size, from which the client can choose a valid range.
    response.Set("Content-Range", "bytes */" + std::to_string(identity.size));
    response.text = "range not satisfiable\n";
    return response;
  }
  response.Set("Content-Type", ContentTypeFor(name));
  response.fileOffset = 0;
  response.fileLength = identity.size;
  if (range.kind == http::ByteRange::kPart) {
    response.status = 206;
    response.fileOffset = range.first;
    // Both ends are inclusive: 0-499 is 500 bytes.
    response.fileLength = range.last - range.first + 1;
    response.Set("Content-Range",
                 "bytes " + std::to_string(range.first) + "-" + std::to_string(range.last) + "/" + std::to_string(identity.size));
  }
  response.file = std::move(file);
  return response;
}

}  // namespace rescue::server
