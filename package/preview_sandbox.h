#pragma once
// What the maker's document previews share (mediation, analytics, cross promotion): they run the
// package's own code in an engine of their own, with every request to the configuration server
// failing at once, and read back the lines it logged. The sandbox switches the requests off and
// listens to the log for as long as it lives, and puts both back when it goes.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/log.h"

namespace kavo {

class PreviewSandbox {
 public:
  // True while an engine runs: a preview needs a program of its own.
  static bool EngineRunning();

  PreviewSandbox();
  ~PreviewSandbox();
  PreviewSandbox(const PreviewSandbox&) = delete;
  PreviewSandbox& operator=(const PreviewSandbox&) = delete;

  // Lines logged before this are not part of the answer.
  void Mark() { sink_->Mark(); }

  // The lines logged since the mark into `out` as {error, text}, the package's lines without the
  // log gate's "KavoLogsManager: " prefix; with `packageOnly` the engine's own lines are left out.
  template <typename Line>
  void CopyLines(std::vector<Line>& out, bool packageOnly) const {
    for (const Entry& e : Entries(packageOnly)) out.push_back({e.error, e.text});
  }

 private:
  struct Entry {
    bool error;
    std::string text;
  };
  std::vector<Entry> Entries(bool packageOnly) const;

  bool wasOffline_;
  std::shared_ptr<engine::MemoryLogSink> sink_;
};

}  // namespace kavo
