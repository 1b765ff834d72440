// Linked into every test program: the configuration server is switched off before any test runs,
// so that nothing reaches out to the build's server. A test that talks to a server of its own
// (on 127.0.0.1) names it and switches this off itself.
#include "engine/web/config_server.h"

namespace {

const bool kOfflineByDefault = [] {
  engine::ConfigServer::offline = true;
  return true;
}();

}  // namespace
