/*
 * Hands each log line to the registered sinks in turn under one mutex, so lines from different
 * threads reach the sinks in a single order. With no sink registered, a line is dropped. The
 * memory sink has a mutex of its own, since its readers do not pass through the log's lock.
 */
#include "engine/app/log.h"

#include <algorithm>
#include <cstdio>

namespace engine {

namespace {
std::mutex& LogMutex() {
  // Built on first use, so logging works even while other statics are still being set up.
  static std::mutex m;
  return m;
}
std::vector<std::shared_ptr<LogSink>>& Sinks() {
  static std::vector<std::shared_ptr<LogSink>> sinks;
  return sinks;
}
}  // namespace

void MemoryLogSink::Write(const LogLine& line) {
  std::lock_guard lock(mutex_);
  lines_.push_back(line);
}

std::vector<LogLine> MemoryLogSink::Lines() const {
  std::lock_guard lock(mutex_);
  // With five lines and the mark at 3, this returns the last two.
  return {lines_.begin() + static_cast<std::ptrdiff_t>(markAt_), lines_.end()};
}

// Takes no lock here: Count locks the same mutex, which is not recursive.
bool MemoryLogSink::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

int MemoryLogSink::Count(std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  int n = 0;
  for (std::size_t i = markAt_; i < lines_.size(); ++i)
    if (lines_[i].text.find(fragment) != std::string::npos) ++n;
  return n;
}

void MemoryLogSink::Mark() {
  std::lock_guard lock(mutex_);
  markAt_ = lines_.size();
}

void MemoryLogSink::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
  // The mark must go back with the lines, or Lines would start past the end.
  markAt_ = 0;
}

void ConsoleLogSink::Write(const LogLine& line) {
  switch (line.level) {
    // Flushed per line, because stdout is usually held back in a buffer when it goes to a pipe or
    // file.
    case LogLevel::Info: std::fprintf(stdout, "%s\n", line.text.c_str()); std::fflush(stdout); break;
    case LogLevel::Warning: std::fprintf(stderr, "warning: %s\n", line.text.c_str()); break;
    case LogLevel::Error: std::fprintf(stderr, "error: %s\n", line.text.c_str()); break;
  }
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
  LogLine line{level, std::string(text)};
  std::lock_guard lock(LogMutex());
  for (auto& sink : Sinks()) sink->Write(line);
}

void Log::AddSink(std::shared_ptr<LogSink> sink) {
  std::lock_guard lock(LogMutex());
  Sinks().push_back(std::move(sink));
}

void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
  std::lock_guard lock(LogMutex());
  auto& s = Sinks();
  // Removes every entry of this sink, so one added twice is gone after a single call.
  s.erase(std::remove(s.begin(), s.end(), sink), s.end());
}

void Log::ClearSinks() {
  std::lock_guard lock(LogMutex());
  Sinks().clear();
}

}  // namespace engine
