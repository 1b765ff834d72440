#pragma once
// The engine log: info, warning and error lines, fanned out to sinks.
// Lines may be written from any thread; sinks are called under the log's lock, so a sink
// must not write to the log itself.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(const LogLine& line) = 0;
};

// Keeps every line; tests and the scenario runner read it. `Mark()` starts a new window.
class MemoryLogSink : public LogSink {
 public:
  void Write(const LogLine& line) override;
  std::vector<LogLine> Lines() const;            // since the last mark
  bool Contains(std::string_view fragment) const;  // some line since the last mark holds it
  int Count(std::string_view fragment) const;
  void Mark();
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<LogLine> lines_;
  std::size_t markAt_ = 0;
};

// Prints to stdout (info) and stderr (warnings, errors), one line each.
class ConsoleLogSink : public LogSink {
 public:
  void Write(const LogLine& line) override;
};

class Log {
 public:
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  static void AddSink(std::shared_ptr<LogSink> sink);
  static void RemoveSink(const std::shared_ptr<LogSink>& sink);
  static void ClearSinks();
};

}  // namespace engine
