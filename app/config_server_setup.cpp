#include "app/config_server_setup.h"

#include <string>

#include "engine/app/application.h"
#include "engine/web/config_server.h"
#include "engine/web/web_prefetch.h"

namespace rescue::app {

void ApplyConfigServerOptions(const Options& o) {
  if (o.configHost) engine::ConfigServer::baseUrl = *o.configHost;
  engine::ConfigServer::offline = o.offline;
  if (o.configCa) engine::ConfigServer::extraCaFile = *o.configCa;
}

void PrefetchPackageDocuments() {
  // The addresses the ads and analytics managers build on their first frame (the server's URL
  // layout); a manager that asks for another address simply sends its own request.
  const std::string file = engine::Application::identifier() + ".json";
  engine::WebPrefetch::Start(engine::ConfigServer::Url("AdsMediation/" + file));
  engine::WebPrefetch::Start(engine::ConfigServer::Url("KavoAnalytics/" + file));
}

void DropUnusedPrefetches() { engine::WebPrefetch::DropUnclaimed(); }

}  // namespace rescue::app
