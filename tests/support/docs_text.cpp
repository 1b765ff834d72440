#include "tests/support/docs_text.h"

#include <fstream>
#include <sstream>

namespace rescue::testing {

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool IsFence(const std::string& line) { return line.rfind("```", 0) == 0; }

}  // namespace

std::string ReadSourceFile(const std::string& relativePath) {
  std::ifstream in(std::string(RESCUE_SOURCE_DIR) + "/" + relativePath);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string FencedBlockStartingWith(const std::string& markdown, const std::string& firstLine) {
  const std::vector<std::string> lines = Lines(markdown);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!IsFence(lines[i])) continue;
    std::string block;
    std::size_t end = i + 1;
    for (; end < lines.size() && !IsFence(lines[end]); ++end) block += lines[end] + "\n";
    if (block.rfind(firstLine, 0) == 0) return block;
    i = end;  // past the closing fence
  }
  return {};
}

std::vector<std::string> TablesWithHeader(const std::string& markdown, const std::string& header) {
  std::vector<std::string> tables;
  const std::vector<std::string> lines = Lines(markdown);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] != header) continue;
    std::string table;
    for (; i < lines.size() && lines[i].rfind("|", 0) == 0; ++i) table += lines[i] + "\n";
    tables.push_back(table);
  }
  return tables;
}

}  // namespace rescue::testing
