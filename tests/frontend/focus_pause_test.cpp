// Losing the focus or minimising pauses the game once; it resumes only when both are over.
#include "frontend/focus_pause.h"

#include <gtest/gtest.h>

namespace frontend {
namespace {

TEST(FocusPauseTest, PausesOnceAndResumesWhenTheWindowIsBack) {
  FocusPause p;
  EXPECT_EQ(p.Focused(false), std::optional<bool>(true));  // another window took the focus
  EXPECT_EQ(p.Minimized(true), std::nullopt);              // already paused: not sent twice
  EXPECT_EQ(p.Minimized(false), std::nullopt);             // restored but still without the focus
  EXPECT_TRUE(p.paused());
  EXPECT_EQ(p.Focused(true), std::optional<bool>(false));  // back: resumed
  EXPECT_EQ(p.Focused(true), std::nullopt);
  EXPECT_EQ(p.Minimized(true), std::optional<bool>(true));
  EXPECT_EQ(p.Minimized(false), std::optional<bool>(false));
  EXPECT_FALSE(p.paused());
}

}  // namespace
}  // namespace frontend
