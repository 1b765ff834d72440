#include "engine/web/config_server.h"

namespace engine {

std::string ConfigServer::Url(std::string_view path) {
  std::string url = baseUrl;
  while (!url.empty() && url.back() == '/') url.pop_back();
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  url += '/';
  url += path;
  return url;
}

}  // namespace engine
