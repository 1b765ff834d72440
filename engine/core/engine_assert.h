#pragma once
// ENGINE_ASSERT(condition, message): a check of the engine's own bookkeeping (a component's life
// stage, the frame lists), compiled in debug builds and in the sanitizer build
// (RESCUE_ENGINE_CHECKS) and out of release builds, where it costs nothing and the condition is
// not evaluated. A failed check is a bug in the engine, not in game code: it prints what failed
// and where, and aborts, so that the test that met it stops at the cause.
#if defined(RESCUE_ENGINE_CHECKS) || !defined(NDEBUG)
#define ENGINE_CHECKS_ON 1
#define ENGINE_ASSERT(condition, message) \
  ((condition) ? void(0) : ::engine::detail::AssertFailed(#condition, message, __FILE__, __LINE__))
#else
#define ENGINE_CHECKS_ON 0
#define ENGINE_ASSERT(condition, message) void(0)
#endif

namespace engine::detail {

[[noreturn]] void AssertFailed(const char* condition, const char* message, const char* file, int line);

}  // namespace engine::detail
