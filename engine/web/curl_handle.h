#pragma once
// One curl easy handle set up for a transfer with the house limits, plus what it has received.
// Lives on the worker thread only; curl writes into it through the callbacks while it runs.
#include <curl/curl.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/web/transfer.h"

namespace engine::detail {

// curl_global_init, once per process, from whichever thread gets here first.
void EnsureCurlGlobalInit();

class CurlHandle {
 public:
  // Null, with `failure` set, when curl refuses one of the options that keep requests safe.
  static std::unique_ptr<CurlHandle> Create(std::shared_ptr<Transfer> transfer, std::string& failure);
  ~CurlHandle();
  CurlHandle(const CurlHandle&) = delete;
  CurlHandle& operator=(const CurlHandle&) = delete;

  CURL* easy() const { return easy_; }
  const std::shared_ptr<Transfer>& transfer() const { return transfer_; }
  // What the request reads once curl reports `code` for this handle.
  TransferOutcome Outcome(CURLcode code);

 private:
  explicit CurlHandle(std::shared_ptr<Transfer> transfer);
  bool Configure(std::string& failure);
  static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self);
  static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self);

  std::shared_ptr<Transfer> transfer_;
  CURL* easy_ = nullptr;
  std::vector<std::uint8_t> body_;
  std::string statusLine_;  // of the last response, e.g. "HTTP/1.1 404 Not Found"
  std::string etag_;          // of the last response
  std::string lastModified_;  // of the last response
  curl_slist* headers_ = nullptr;
  bool bodyTooLarge_ = false;
  std::string callbackFailure_;
  char errorBuffer_[CURL_ERROR_SIZE] = {};
};

}  // namespace engine::detail
