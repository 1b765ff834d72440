#pragma once
// The download of one of the package's configuration documents (the mediation document, the
// analytics document) from the maker's configuration server: the document's address (its folder
// + the package identifier + ".json"), the request put in flight before the first frame, the
// reading of the frame's bounded wait, and the lines of an answer that gives no document. Its
// owner, a server controller, keeps what is the document's own: the folder, the name the body is
// logged under, and what a document or the built-in copy does to its manager.
//
// One per owner, living as long as the owner (it holds the owner's address fields); main thread
// only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/object.h"
#include "engine/json/json_node.h"

namespace engine {
class GameObject;
class WebRequest;
}  // namespace engine

namespace kavo {

// What a download leaves its owner to do.
enum class DownloadOutcome {
  Document,      // the server's answer parsed into a document: apply it
  UseBuiltIn,    // an HTTP error status, no answer, or a wait that ran out: the built-in copy decides
  NotADocument,  // the server answered with something that does not parse: nothing is applied
};

struct DownloadedDocument {
  DownloadOutcome outcome = DownloadOutcome::UseBuiltIn;
  std::optional<engine::JsonNode> document;  // set exactly for Document
  std::string text;                          // the body, for Document and NotADocument
};

class DocumentDownload {
 public:
  // Sends the request (unless it is in flight already) and holds the frame until it is done or
  // its bound has passed; returns the same request. The managers' GetAdsJson.
  using SendAndWait = std::function<std::shared_ptr<engine::WebRequest>(std::shared_ptr<engine::WebRequest>)>;

  // For `owner`, whose `baseURL` and `packagesURL` each download sets and on whose behalf the
  // lines about the request are written. `folder` is the document's folder on the server
  // ("AdsMediation/"); the body is logged as `receivedLabel` + the text ("AllDataJson: ").
  DocumentDownload(const engine::Object& owner, std::string& baseURL, std::string& packagesURL, std::string_view folder,
                   std::string_view receivedLabel);

  // This run's address of the document in `folder`: the server's folder + the package
  // identifier + ".json".
  static std::string Url(std::string_view folder);
  // Puts the request for the document in `folder` in flight at start-up, before any manager
  // exists; the owner's SendEarly takes it over.
  static void Prefetch(std::string_view folder);
  // The line of a server answer that does not parse, on behalf of the manager's scene object.
  static void LogNotADocument(const engine::GameObject& managerObject);

  // Sends the request for this run's document now, so that Fetch finds it in flight. A second
  // call before Fetch keeps the first request.
  void SendEarly();

  // Points the owner's address at this run's document and waits for it through `sendAndWait`,
  // taking over the request sent early when it asked for the same address. The lines of what the
  // server answered (an HTTP error's text, the body, an answer that does not parse) are written
  // on behalf of `managerObject`; those of what the request came to (the document not found on
  // the server, no answer) on the owner's. Returns once the request is done or its wait ran out,
  // which counts as no answer.
  DownloadedDocument Fetch(const engine::GameObject& managerObject, const SendAndWait& sendAndWait);
  // The same for a manager with GetAdsJson.
  template <typename Manager>
  DownloadedDocument Fetch(Manager& manager) {
    return Fetch(manager.gameObject(), [&manager](std::shared_ptr<engine::WebRequest> www) {
      return manager.GetAdsJson(std::move(www));
    });
  }

  // Drops the request in flight and the document's name; the next download starts afresh.
  void Reset();

 private:
  // Sets the owner's address fields for this run and returns the address.
  std::string Aim();

  const engine::Object& owner_;
  std::string& baseURL_;
  std::string& packagesURL_;
  std::string folder_;
  std::string receivedLabel_;
  std::shared_ptr<engine::WebRequest> early_;
};

}  // namespace kavo
