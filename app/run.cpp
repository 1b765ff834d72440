#include "app/run.h"

#include <cstdio>

namespace rescue::app {
int Run(int, char**) {
  std::puts("rescue: nothing to run yet");
  return 0;
}
}  // namespace rescue::app
