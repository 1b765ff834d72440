#pragma once
// What one picture decode may cost. A downloaded picture is the maker's content, yet a damaged or
// hostile file must not hold the thread that decodes it: besides its size, a decode is bounded in
// the JPEG scans it walks and in the CPU time it takes, counted on the thread that decodes (so a
// worker thread and the main thread are held to the same). The decoders keep no state between
// calls; any thread may decode.
namespace engine {

struct DecodeLimits {
  int maxSide = 2048;        // pixels a side may have
  int maxScans = 100;        // scans a JPEG may have; a real progressive picture has about ten
  double cpuSeconds = 1.0;   // CPU time of the decoding thread one picture may take
};

// The CPU time the calling thread has used so far, in seconds. A system call, about a
// microsecond: the decoders look at it every kBudgetCheckEvery rows, not at every row.
double ThreadCpuSeconds();
inline constexpr unsigned kBudgetCheckEvery = 16;

}  // namespace engine
