#include "tests/support/engine_fixture.h"

#include "engine/input/input.h"
#include "engine/time/time.h"
#include "engine/ui/notice.h"
#include "engine/web/config_server.h"

namespace rescue::testing {

EngineTest::EngineTest() {
  // Scenes carry the maker's managers, which fetch their documents on their first frame: tests
  // stay off the network unless they point the server at their own loopback server.
  engine::ConfigServer::offline = true;
  engine::Log::AddSink(log);
  engine::Input::ReleaseAll();
  engine::Notice::Clear();
}

EngineTest::~EngineTest() {
  engine::Log::RemoveSink(log);
  engine::ConfigServer::offline = false;
}

void EngineTest::RunSeconds(double seconds) {
  const double end = engine::Time::unscaledTime() + seconds - 1e-9;
  while (engine::Time::unscaledTime() < end) engine.Step(kFrame);
}

}  // namespace rescue::testing
