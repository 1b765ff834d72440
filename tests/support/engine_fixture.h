#pragma once
// A fresh engine on the virtual clock for each test, with the engine log captured.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/app/log.h"
#include "engine/core/engine.h"

namespace rescue::testing {

class EngineTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  EngineTest();
  ~EngineTest() override;

  void Frames(int n = 1) { engine.RunFrames(n, kFrame); }
  // Runs frames until `seconds` of unscaled time have passed.
  void RunSeconds(double seconds);
  bool LogHas(const std::string& fragment) const { return log->Contains(fragment); }
  int LogCount(const std::string& fragment) const { return log->Count(fragment); }

  std::shared_ptr<engine::MemoryLogSink> log = std::make_shared<engine::MemoryLogSink>();
  engine::Engine engine;
};

}  // namespace rescue::testing
