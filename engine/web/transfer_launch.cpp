#include "engine/web/transfer_launch.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <cmath>
#include <fstream>
#include <utility>

#include "engine/web/config_server.h"
#include "engine/web/curl_worker.h"
#include "engine/web/url_parts.h"
#include "engine/web/web_settings.h"

namespace engine::detail {

namespace {

long Milliseconds(double seconds, double fallback) {
  if (!std::isfinite(seconds) || seconds <= 0) seconds = fallback;
  return static_cast<long>(std::clamp(std::ceil(seconds * 1000.0), 1.0, 86'400'000.0));
}

// WebSettings read now; values that would switch a limit off fall back to the defaults.
TransferLimits CurrentLimits() {
  TransferLimits limits;
  limits.maxRedirects = std::max(0L, WebSettings::maxRedirects);
  limits.maxBodyBytes = WebSettings::maxBodyBytes;
  limits.connectTimeoutMs = Milliseconds(WebSettings::connectTimeoutSeconds, 10);
  limits.totalTimeoutMs = Milliseconds(WebSettings::totalTimeoutSeconds, 60);
  return limits;
}

bool HasWebScheme(std::string_view url) {
  const auto end = url.find("://");
  if (end == std::string_view::npos) return false;
  std::string scheme(url.substr(0, end));
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return scheme == "http" || scheme == "https";
}

// Why the request may not be sent at all, or empty when it may.
std::string Refusal(const std::string& url, bool toConfigServer) {
  if (toConfigServer) {
    if (ConfigServer::offline) return "Offline: requests to the configuration server are switched off";
    if (auto why = ConfigServer::Refusal()) return *why;
    // Trusting less than was asked for would only show as a puzzling TLS failure later.
    if (!ConfigServer::extraCaFile.empty() && !std::ifstream(ConfigServer::extraCaFile))
      return "The configuration server's extra certificate authority cannot be read: " + ConfigServer::extraCaFile;
  }
  // Refused before any transfer, so no other scheme ever reaches curl; curl's own protocol
  // list only has to guard the redirects.
  if (!HasWebScheme(url)) return "Only http and https addresses can be requested: " + url;
  return {};
}

}  // namespace

std::shared_ptr<Transfer> LaunchTransfer(const std::string& url, std::function<void()> onFinished,
                                         std::vector<std::string> headers) {
  const bool toConfigServer = ConfigServer::Covers(url);
  TransferLimits limits = CurrentLimits();
  limits.headers = std::move(headers);
  if (toConfigServer) {
    limits.caFile = ConfigServer::extraCaFile;
    // Plain http is only trusted for the loopback address it was given; curl cannot tell
    // hosts apart on a redirect, so the configuration server may only redirect to https.
    limits.httpsRedirectsOnly = true;
  }
  auto transfer = std::make_shared<Transfer>(url, std::move(limits), std::move(onFinished));
  if (std::string why = Refusal(url, toConfigServer); !why.empty()) {
    transfer->Finish(ConnectionFailure(std::move(why)));
  } else {
    StartTransfer(transfer);
  }
  return transfer;
}

}  // namespace engine::detail
