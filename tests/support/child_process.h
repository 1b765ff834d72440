#pragma once
// A program started by a test, with its standard output and error on one pipe that the test
// reads line by line. Every read is guarded (30 s without output ends it), so a program that
// hangs fails the test instead of holding it; the destructor kills a program still running.
#include <sys/resource.h>
#include <sys/types.h>

#include <string>
#include <vector>

namespace rescue::testing {

class ChildProcess {
 public:
  // `argv[0]` is the program's path; `environment` ("NAME=value") is added to the test's own.
  explicit ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment = {});
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool started() const { return pid_ > 0; }
  // Reads until a line starts with `prefix` and returns the rest of it; empty when the output
  // ends (or stalls) first.
  std::string LineStartingWith(const std::string& prefix);
  void Signal(int signal);
  // The exit code once the program ends (-1 when a signal ended it); the rest of its output is read.
  // `usage`, when given, receives what the program used (its peak memory, its CPU time).
  int Wait(rusage* usage = nullptr);
  // Everything read so far.
  const std::string& output() const { return output_; }

 private:
  bool ReadSome();

  pid_t pid_ = -1;
  int out_ = -1;
  std::string pending_;
  std::string output_;
};

}  // namespace rescue::testing
