#pragma once
// The answer to a request for one opened file of the content folder: the whole file, one byte
// range of it (206), or nothing when the client's copy is current (304). Every file answer
// carries the file's entity tag and modification date so that clients can revalidate, and a
// caching rule by kind: documents are revalidated on every use ("no-cache"), pictures are kept
// for an hour.
#include <memory>
#include <string>

#include "server/content_folder.h"
#include "server/http/http_request.h"
#include "server/http/http_response.h"

namespace rescue::server {

http::HttpResponse FileAnswer(const http::HttpRequest& request, std::shared_ptr<const OpenedFile> file, const std::string& name);

// A strong tag from the file's inode, size and modification time (nanoseconds), quoted.
std::string EntityTag(const FileIdentity& identity);

// The Cache-Control value for a file, by its name.
std::string CachingFor(const std::string& name);

}  // namespace rescue::server
