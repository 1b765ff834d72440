/*
 * Builds answers whose body is held in memory and names statuses for the status line; no length is
 * stored, since the sender takes it from BodyLength().
 */
#include "server/http/http_response.h"

namespace rescue::server::http {

// Both strings are taken by value and moved on, so a large body handed over with std::move is not
// copied.
HttpResponse TextResponse(int status, std::string contentType, std::string body) {
  HttpResponse response;
  response.status = status;
  response.Set("Content-Type", std::move(contentType));
  response.text = std::move(body);
  return response;
}

const char* ReasonPhrase(int status) {
  switch (status) {
    case 200: return "OK";
    case 206: return "Partial Content";
    case 304: return "Not Modified";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 414: return "URI Too Long";
    case 416: return "Range Not Satisfiable";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    case 505: return "HTTP Version Not Supported";
    // A status without a case still gets a printable phrase.
    default: return "Unknown";
  }
}

}  // namespace rescue::server::http
