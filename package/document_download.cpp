/*
 * Fetches one JSON document and sorts the result into three outcomes for the owner to act on.
 * SendEarly may put a request in flight; Fetch then works out the address again, takes that
 * request over or makes a new one, and leaves the sending and waiting to the caller's function.
 * Both go through Aim, which rewrites the owner's two address strings, so the owner must outlive
 * this object.
 */
#include "package/document_download.h"

#include "package/kavo_logs_manager.h"
#include "engine/app/application.h"
#include "engine/core/game_object.h"
#include "engine/web/config_server.h"
#include "engine/web/web_prefetch.h"
#include "engine/web/web_request.h"

namespace kavo {

namespace {

std::string DocumentName() { return engine::Application::identifier() + ".json"; }

}  // namespace

DocumentDownload::DocumentDownload(const engine::Object& owner, std::string& baseURL, std::string& packagesURL,
                                   std::string_view folder, std::string_view receivedLabel)
    : owner_(owner), baseURL_(baseURL), packagesURL_(packagesURL), folder_(folder), receivedLabel_(receivedLabel) {
  baseURL_ = engine::ConfigServer::Url(folder_);
}

std::string DocumentDownload::Url(std::string_view folder) { return engine::ConfigServer::Url(folder) + DocumentName(); }

void DocumentDownload::Prefetch(std::string_view folder) { engine::WebPrefetch::Start(Url(folder)); }

void DocumentDownload::LogNotADocument(const engine::GameObject& managerObject) {
  KavoLogsManager::DebugLogError(managerObject, "Error in json response format");
}

std::string DocumentDownload::Aim() {
  // Read again each time: the server's address is a setting of the run, set before the first frame.
  baseURL_ = engine::ConfigServer::Url(folder_);
  packagesURL_ = DocumentName();
  return baseURL_ + packagesURL_;
}

void DocumentDownload::SendEarly() {
  if (early_) return;
  early_ = engine::WebRequest::Get(Aim());
  early_->Send();
}

void DocumentDownload::Reset() {
  early_.reset();
  packagesURL_.clear();
}

DownloadedDocument DocumentDownload::Fetch(const engine::GameObject& managerObject, const SendAndWait& sendAndWait) {
  const std::string url = Aim();
  // An early request for a different address is dropped rather than used, since its answer would
  // belong to another document.
  std::shared_ptr<engine::WebRequest> www = early_ && early_->url() == url ? early_ : engine::WebRequest::Get(url);
  early_.reset();
  www = sendAndWait(www);

  if (www->isHttpError()) {
    KavoLogsManager::DebugLogError(managerObject, www->error());
    KavoLogsManager::DebugLogError(owner_, "Package Name: " + packagesURL_ + " not Found On Server");
    return {};
  }
  // A wait that ran out leaves the request unfinished, so isDone is tested beside the network
  // error; the default result returned here means UseBuiltIn.
  if (www->isNetworkError() || !www->isDone()) {
    KavoLogsManager::DebugLogError(owner_, www->error());
    return {};
  }
  DownloadedDocument answer{DownloadOutcome::Document, std::nullopt, www->text()};
  // Logged before parsing, so a body that turns out not to be a document can still be read in the
  // log.
  KavoLogsManager::DebugLog(managerObject, receivedLabel_ + answer.text);
  answer.document = engine::JsonNode::Parse(answer.text);
  if (!answer.document) {
    // No fallback: the server answered, with something that is not the document.
    LogNotADocument(managerObject);
    answer.outcome = DownloadOutcome::NotADocument;
  }
  return answer;
}

}  // namespace kavo
