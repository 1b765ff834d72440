// The document reader over the public JSONTestSuite collection (tests/data/JSONTestSuite, MIT
// licence there): every y_ case parses, every n_ case is refused, and an i_ case may go either way
// but must come back; every document that parses is walked through the reader's whole surface.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/app/log.h"
#include "engine/json/json_node.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

const fs::path kCases = fs::path(RESCUE_SOURCE_DIR) / "tests" / "data" / "JSONTestSuite" / "test_parsing";

std::vector<fs::path> CasesStartingWith(char kind) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(kCases)) {
    const std::string name = entry.path().filename().string();
    if (name.size() > 2 && name[0] == kind && name[1] == '_' && entry.path().extension() == ".json")
      found.push_back(entry.path());
  }
  std::sort(found.begin(), found.end());
  return found;
}

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads every value the way the documents' readers do; returns how many nodes it met, so that
// the walk cannot be optimised away and a document that parsed but reads as nothing shows.
int Walk(const JsonNode& node, int depth = 0) {
  int nodes = 1;
  (void)node.AsText();
  (void)node.AsBool();
  (void)node.IsNull();
  if (node.IsObject()) {
    for (const std::string& key : node.Keys()) nodes += Walk(node[key], depth + 1);
    EXPECT_FALSE(node["no such key, surely"].Exists());
  } else if (node.IsArray()) {
    for (const JsonNode& item : node.Items()) nodes += Walk(item, depth + 1);
    EXPECT_FALSE(node[node.Count()].Exists());
    EXPECT_FALSE(node[-1].Exists());
  }
  return nodes;
}

class JsonConformanceTest : public ::testing::Test {
 protected:
  // The reader warns for every refused text; those lines are expected here, not shown.
  void SetUp() override { Log::AddSink(log_); }
  void TearDown() override { Log::RemoveSink(log_); }
  std::shared_ptr<MemoryLogSink> log_ = std::make_shared<MemoryLogSink>();
};

TEST_F(JsonConformanceTest, TheCollectionIsThere) {
  ASSERT_TRUE(fs::exists(kCases)) << kCases;
  EXPECT_FALSE(CasesStartingWith('y').empty());
  EXPECT_FALSE(CasesStartingWith('n').empty());
  EXPECT_FALSE(CasesStartingWith('i').empty());
}

TEST_F(JsonConformanceTest, EveryAcceptCaseParses) {
  for (const fs::path& file : CasesStartingWith('y')) {
    const auto document = JsonNode::Parse(ReadBytes(file));
    ASSERT_TRUE(document) << file.filename().string();
    EXPECT_GE(Walk(*document), 1);
  }
}

TEST_F(JsonConformanceTest, EveryRejectCaseIsRefused) {
  for (const fs::path& file : CasesStartingWith('n')) {
    if (const auto document = JsonNode::Parse(ReadBytes(file)))
      ADD_FAILURE() << file.filename().string() << " parsed as " << document->AsText().value_or("nothing");
  }
}

TEST_F(JsonConformanceTest, EveryUndecidedCaseComesBackEitherWay) {
  for (const fs::path& file : CasesStartingWith('i')) {
    SCOPED_TRACE(file.filename().string());
    if (const auto document = JsonNode::Parse(ReadBytes(file))) Walk(*document);
  }
}

}  // namespace
}  // namespace engine
