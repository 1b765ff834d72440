#include "app/config_server_setup.h"

#include "ads/ad_mediation_server_controller.h"
#include "analytics/kavo_analytics_server_controller.h"
#include "engine/web/config_server.h"
#include "engine/web/web_prefetch.h"
#include "package/document_download.h"

namespace rescue::app {

void ApplyConfigServerOptions(const Options& o) {
  if (o.configHost) engine::ConfigServer::baseUrl = *o.configHost;
  engine::ConfigServer::offline = o.offline;
  if (o.configCa) engine::ConfigServer::extraCaFile = *o.configCa;
}

void PrefetchPackageDocuments() {
  // The addresses the ads and analytics managers ask for on their first frame; a manager that
  // asks for another address simply sends its own request.
  kavo::DocumentDownload::Prefetch(kavo::AdMediationServerController::kFolder);
  kavo::DocumentDownload::Prefetch(kavo::KavoAnalyticsServerController::kFolder);
}

void DropUnusedPrefetches() { engine::WebPrefetch::DropUnclaimed(); }

}  // namespace rescue::app
