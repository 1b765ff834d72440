/*
 * Turns configuration server requests off and collects log lines for the lifetime of one object.
 * The constructor saves the offline flag before setting it and the destructor restores that value,
 * so nested sandboxes must end in reverse order. Entries turns the collected lines into pairs of
 * error flag and text.
 */
#include "package/preview_sandbox.h"

#include "engine/core/engine.h"
#include "engine/web/config_server.h"

namespace kavo {

namespace {
constexpr std::string_view kGatePrefix = "KavoLogsManager: ";
}  // namespace

bool PreviewSandbox::EngineRunning() { return engine::Engine::TryCurrent() != nullptr; }

PreviewSandbox::PreviewSandbox()
    : wasOffline_(engine::ConfigServer::offline), sink_(std::make_shared<engine::MemoryLogSink>()) {
  engine::ConfigServer::offline = true;  // whatever happens, nothing is sent
  engine::Log::AddSink(sink_);
}

PreviewSandbox::~PreviewSandbox() {
  engine::Log::RemoveSink(sink_);
  engine::ConfigServer::offline = wasOffline_;
}

std::vector<PreviewSandbox::Entry> PreviewSandbox::Entries(bool packageOnly) const {
  std::vector<Entry> entries;
  for (const engine::LogLine& line : sink_->Lines()) {
    std::string_view text = line.text;
    // substr clamps to the text's length, so a line shorter than the prefix simply compares
    // unequal.
    const bool package = text.substr(0, kGatePrefix.size()) == kGatePrefix;
    if (package) text.remove_prefix(kGatePrefix.size());
    else if (packageOnly) continue;
    entries.push_back({line.level == engine::LogLevel::Error, std::string(text)});
  }
  return entries;
}

}  // namespace kavo
