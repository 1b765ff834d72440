#pragma once
// For the document targets: one engine and one package manager of type M on the maker's root
// object (with the log gate on) for the whole fuzzing run, switched off so that it sends no
// start-up download; every configuration-server request is offline. Each input resets the
// manager's own values before it applies the document.
#include "engine/core/engine.h"
#include "engine/web/config_server.h"
#include "package/kavo_logs_manager.h"

namespace fuzz {

template <typename M>
M& PackageManager() {
  static M* manager = nullptr;
  static engine::Engine* engine = [] {
    engine::ConfigServer::offline = true;
    auto* e = new engine::Engine();  // lives as long as the process
    e->CreateScene("Splash", [](engine::Scene& s) {
      engine::GameObject& root = s.CreateObject("KavoAllPlugins");
      root.AddComponent<kavo::KavoLogsManager>()._DebugLog = true;
      manager = &root.AddComponent<M>();
      manager->SetEnabled(false);
    });
    return e;
  }();
  (void)engine;
  return *manager;
}

}  // namespace fuzz
