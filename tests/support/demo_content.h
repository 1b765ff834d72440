#pragma once
// The demo content of the configuration server (content/) on a LoopbackServer, as the real server
// gives it: every file at its own path with an ETag and a Last-Modified (so conditional GETs get
// 304), and the group and enable controllers' answers for com.example.rescue.
#include "tests/support/loopback_server.h"

namespace rescue::testing {

void ServeDemoContent(LoopbackServer& server);

}  // namespace rescue::testing
