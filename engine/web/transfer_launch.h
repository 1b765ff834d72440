#pragma once
// Makes and starts the transfer of one GET, holding it to the house rules: only http and https
// addresses, WebSettings' limits, and the configuration server's rules (ConfigServer). Shared by
// WebRequest and WebPrefetch so that a request sent early obeys exactly the same rules.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/web/transfer.h"

namespace engine::detail {

// Never null. A request the rules refuse comes back already finished as a connection error;
// `onFinished` has then run on this thread.
// `headers` go out with the GET as they are (see TransferLimits::headers).
std::shared_ptr<Transfer> LaunchTransfer(const std::string& url, std::function<void()> onFinished,
                                         std::vector<std::string> headers = {});

}  // namespace engine::detail
