// Checks every #include "..." of the sources below ROOT against the table of layers in DOC:
//   include_check ROOT DOC [SKIP...]
// SKIP are folders left out besides the hidden and build folders (a build folder elsewhere in
// the tree). Prints one line per include the table does not allow and exits 1 when there is one.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "tests/layers/include_rules.h"

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  if (argc < 3) {
    std::cerr << "usage: include_check ROOT DOC [SKIP...]\n";
    return 2;
  }
  const fs::path root = argv[1];
  const fs::path doc = argv[2];
  std::ifstream in(doc);
  if (!in) {
    std::cerr << doc.string() << ": cannot be read\n";
    return 1;
  }
  std::stringstream markdown;
  markdown << in.rdbuf();
  const std::string docName = fs::relative(doc, root).generic_string();
  const rescue::layers::Table table = rescue::layers::ReadTable(markdown.str(), docName);
  for (const std::string& error : table.errors) std::cout << error << "\n";
  if (!table.errors.empty()) return 1;

  std::vector<fs::path> skip;
  for (int i = 3; i < argc; ++i) skip.emplace_back(argv[i]);
  const rescue::layers::CheckResult result = rescue::layers::CheckSources(root, table, docName, skip);
  for (const rescue::layers::Finding& f : result.findings) std::cout << f.file << ":" << f.line << ": " << f.message << "\n";
  std::cout << result.includes << " includes in " << result.files << " files checked against " << table.rows.size()
            << " rows of " << docName << "; " << result.findings.size() << " not allowed\n";
  return result.findings.empty() && result.files > 0 ? 0 : 1;
}
