/*
 * Sends requests ahead of need and holds them by URL until ClaimPrefetch() takes them over or
 * DropUnclaimed() gives them up. The map has no lock, so its callers must share one thread.
 */
#include "engine/web/web_prefetch.h"

#include <map>
#include <utility>

#include "engine/web/curl_worker.h"
#include "engine/web/transfer_launch.h"
#include "engine/web/web_prefetch_registry.h"

namespace engine {

namespace {

std::map<std::string, detail::PrefetchedTransfer>& WaitingTransfers() {
  static std::map<std::string, detail::PrefetchedTransfer> waiting;
  return waiting;
}

}  // namespace

void WebPrefetch::Start(const std::string& url) {
  if (WaitingTransfers().count(url)) return;
  auto handover = std::make_shared<detail::Handover>();
  auto transfer = detail::LaunchTransfer(url, detail::PostTo(handover));
  // A refused request is stored too, already finished, so whoever claims it gets the error.
  WaitingTransfers()[url] = {std::move(transfer), std::move(handover)};
}

void WebPrefetch::DropUnclaimed() {
  bool abandoned = false;
  // Abandon() stands on the left so that it runs for each transfer; the other way round, || would
  // skip it after the first success.
  for (auto& [url, prefetched] : WaitingTransfers()) abandoned = prefetched.transfer->Abandon() || abandoned;
  WaitingTransfers().clear();
  if (abandoned) detail::WakeTransferWorker();
}

int WebPrefetch::Waiting() { return static_cast<int>(WaitingTransfers().size()); }

namespace detail {

PrefetchedTransfer ClaimPrefetch(const std::string& url) {
  auto& waiting = WaitingTransfers();
  auto it = waiting.find(url);
  if (it == waiting.end()) return {};
  PrefetchedTransfer claimed = std::move(it->second);
  waiting.erase(it);
  return claimed;
}

}  // namespace detail

}  // namespace engine
