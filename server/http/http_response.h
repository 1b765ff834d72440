#pragma once
// An answer as a handler gives it to the connection that sends it: status, fields and a body
// that is either a text or a stretch of an open file (sent in blocks straight from the file).
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "server/content_folder.h"

namespace rescue::server::http {

struct HttpResponse {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;  // Content-Length and Connection are added on sending
  std::string text;  // the body, unless `file` is set
  std::shared_ptr<const OpenedFile> file;
  std::uint64_t fileOffset = 0;
  std::uint64_t fileLength = 0;
  bool bodyless = false;  // 304 and answers to HEAD: the fields tell the body's length, none follows
  bool close = false;  // the connection ends after this answer

  std::uint64_t BodyLength() const { return file ? fileLength : text.size(); }
  void Set(std::string name, std::string value) { headers.emplace_back(std::move(name), std::move(value)); }
};

// A text answer: status, content type, body.
HttpResponse TextResponse(int status, std::string contentType, std::string body);

// "OK", "Not Found", ... for a status the server sends.
const char* ReasonPhrase(int status);

}  // namespace rescue::server::http
