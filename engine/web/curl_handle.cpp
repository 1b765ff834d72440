#include "engine/web/curl_handle.h"

#include <cctype>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <exception>
#include <mutex>
#include <utility>

namespace engine::detail {

namespace {

// Loopback never goes through a proxy: a proxy cannot reach this machine's own servers.
const std::string& NoProxyList() {
  static const std::string list = [] {
    std::string fromEnvironment;
    if (const char* v = std::getenv("no_proxy")) fromEnvironment = v;
    else if (const char* w = std::getenv("NO_PROXY")) fromEnvironment = w;
    std::string all = "localhost,127.0.0.1,::1";
    if (!fromEnvironment.empty()) all += "," + fromEnvironment;
    return all;
  }();
  return list;
}

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// The value of a "Name: value" header line when its name is `name` (any case), else nullopt.
std::optional<std::string> HeaderValue(const std::string& line, std::string_view name) {
  if (line.size() <= name.size() || line[name.size()] != ':') return std::nullopt;
  for (std::size_t i = 0; i < name.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(line[i])) != name[i]) return std::nullopt;
  std::size_t begin = name.size() + 1, end = line.size();
  while (begin < end && (line[begin] == ' ' || line[begin] == '\t')) ++begin;
  while (end > begin && (line[end - 1] == '\r' || line[end - 1] == '\n' || line[end - 1] == ' ' || line[end - 1] == '\t')) --end;
  return line.substr(begin, end - begin);
}

}  // namespace

void EnsureCurlGlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::unique_ptr<CurlHandle> CurlHandle::Create(std::shared_ptr<Transfer> transfer, std::string& failure) {
  std::unique_ptr<CurlHandle> handle(new CurlHandle(std::move(transfer)));
  if (!handle->easy_) {
    failure = "Could not create a curl handle";
    return nullptr;
  }
  if (!handle->Configure(failure)) return nullptr;
  return handle;
}

CurlHandle::CurlHandle(std::shared_ptr<Transfer> transfer) : transfer_(std::move(transfer)), easy_(curl_easy_init()) {}

CurlHandle::~CurlHandle() {
  if (easy_) curl_easy_cleanup(easy_);
  curl_slist_free_all(headers_);
}

bool CurlHandle::Configure(std::string& failure) {
  const TransferLimits& limits = transfer_->limits();
  CURLcode code = CURLE_OK;
  // Every option counts: a request that cannot be held to the limits is not sent at all.
  auto set = [&](CURLoption option, auto value) {
    if (code == CURLE_OK) code = curl_easy_setopt(easy_, option, value);
  };
  set(CURLOPT_URL, transfer_->url().c_str());
  set(CURLOPT_HTTPGET, 1L);
  set(CURLOPT_PROTOCOLS_STR, "http,https");
  set(CURLOPT_REDIR_PROTOCOLS_STR, limits.httpsRedirectsOnly ? "https" : "http,https");
  set(CURLOPT_FOLLOWLOCATION, 1L);
  set(CURLOPT_MAXREDIRS, limits.maxRedirects);
  set(CURLOPT_SSL_VERIFYPEER, 1L);
  set(CURLOPT_SSL_VERIFYHOST, 2L);
  // An extra authority file; the system's authorities stay trusted through the capath.
  if (!limits.caFile.empty()) set(CURLOPT_CAINFO, limits.caFile.c_str());
  // The worker thread must never be interrupted by a signal from the resolver.
  set(CURLOPT_NOSIGNAL, 1L);
  set(CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
  set(CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs);
  // Zero would mean "no limit" to curl; a zero cap is still enforced by OnBody.
  if (limits.maxBodyBytes > 0)
    set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBodyBytes));
  set(CURLOPT_NOPROXY, NoProxyList().c_str());
  set(CURLOPT_WRITEFUNCTION, &CurlHandle::OnBody);
  set(CURLOPT_WRITEDATA, static_cast<void*>(this));
  set(CURLOPT_HEADERFUNCTION, &CurlHandle::OnHeader);
  set(CURLOPT_HEADERDATA, static_cast<void*>(this));
  set(CURLOPT_ERRORBUFFER, errorBuffer_);
  set(CURLOPT_PRIVATE, static_cast<void*>(this));
  for (const std::string& header : limits.headers) {
    curl_slist* more = curl_slist_append(headers_, header.c_str());
    if (!more) {
      failure = "Could not set up the request's headers";
      return false;
    }
    headers_ = more;
  }
  if (headers_) set(CURLOPT_HTTPHEADER, headers_);
  if (code != CURLE_OK) {
    failure = std::string("Could not set up the request: ") + curl_easy_strerror(code);
    return false;
  }
  return true;
}

// Both callbacks run inside curl's C frames, so nothing may be thrown out of them.
std::size_t CurlHandle::OnBody(char* data, std::size_t size, std::size_t count, void* self) {
  auto* h = static_cast<CurlHandle*>(self);
  const std::size_t n = size * count;
  if (n > h->transfer_->limits().maxBodyBytes - h->body_.size()) {
    h->bodyTooLarge_ = true;
    return 0;  // anything but n stops the transfer
  }
  try {
    h->body_.insert(h->body_.end(), data, data + n);
  } catch (const std::exception& e) {
    h->callbackFailure_ = std::string("Could not keep the body: ") + e.what();
    return 0;
  }
  return n;
}

std::size_t CurlHandle::OnHeader(char* data, std::size_t size, std::size_t count, void* self) {
  auto* h = static_cast<CurlHandle*>(self);
  const std::size_t n = size * count;
  try {
    std::string line(data, n);
    if (StartsWith(line, "HTTP/")) {
      while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' ')) line.pop_back();
      h->statusLine_ = std::move(line);
      // A new response (after a redirect): the validators of the one before are not its own.
      h->etag_.clear();
      h->lastModified_.clear();
    } else if (auto etag = HeaderValue(line, "etag")) {
      h->etag_ = std::move(*etag);
    } else if (auto modified = HeaderValue(line, "last-modified")) {
      h->lastModified_ = std::move(*modified);
    }
  } catch (const std::exception& e) {
    h->callbackFailure_ = std::string("Could not read the headers: ") + e.what();
    return 0;
  }
  return n;
}

TransferOutcome CurlHandle::Outcome(CURLcode code) {
  if (!callbackFailure_.empty()) return ConnectionFailure(callbackFailure_);
  if (bodyTooLarge_ || code == CURLE_FILESIZE_EXCEEDED)
    return ConnectionFailure("Body larger than " + std::to_string(transfer_->limits().maxBodyBytes) + " bytes");

  if (code != CURLE_OK) {
    std::string error = curl_easy_strerror(code);
    if (errorBuffer_[0] != '\0') error += std::string(": ") + errorBuffer_;
    return ConnectionFailure(std::move(error));
  }

  long status = 0;
  curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);

  TransferOutcome outcome;
  outcome.responseCode = status;
  outcome.body = std::move(body_);
  outcome.etag = std::move(etag_);
  outcome.lastModified = std::move(lastModified_);
  if (status >= 400) {
    outcome.result = WebResult::ProtocolError;
    const std::string number = std::to_string(status);
    outcome.error = statusLine_.find(number) != std::string::npos ? statusLine_ : "HTTP " + number;
  } else {
    outcome.result = WebResult::Success;
  }
  return outcome;
}

}  // namespace engine::detail
