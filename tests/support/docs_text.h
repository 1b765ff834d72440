#pragma once
// Reading the project's markdown documents in tests that hold them to the code.
#include <string>
#include <vector>

namespace rescue::testing {

// The text of a file of the source tree ("README.md", "docs/scenarios.md"); empty when missing.
std::string ReadSourceFile(const std::string& relativePath);
// The text inside the first ``` block whose first line is `firstLine` (that line included, each
// line with its '\n'); empty when there is none.
std::string FencedBlockStartingWith(const std::string& markdown, const std::string& firstLine);
// Every table whose header row is `header`, each with its rows and their '\n's, in order.
std::vector<std::string> TablesWithHeader(const std::string& markdown, const std::string& header);

}  // namespace rescue::testing
