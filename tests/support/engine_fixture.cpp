#include "tests/support/engine_fixture.h"

#include "engine/input/input.h"
#include "engine/time/time.h"

namespace rescue::testing {

EngineTest::EngineTest() {
  engine::Log::AddSink(log);
  engine::Input::ReleaseAll();
}

EngineTest::~EngineTest() { engine::Log::RemoveSink(log); }

void EngineTest::RunSeconds(double seconds) {
  const double end = engine::Time::unscaledTime() + seconds - 1e-9;
  while (engine::Time::unscaledTime() < end) engine.Step(kFrame);
}

}  // namespace rescue::testing
