// libFuzzer target: any bytes through the document reader, and every document that parses read
// the way the documents are read (keys in order, members, items, text and boolean readings).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/app/log.h"
#include "engine/json/json_node.h"

namespace {

// Each node is walked once: looking a member up again only reads it, so that the walk stays
// linear in the size of the document.
void Read(const engine::JsonNode& node) {
  (void)node.AsText();
  (void)node.AsBool();
  (void)node.Count();
  if (node.IsObject()) {
    for (const std::string& key : node.Keys()) Read(node[key]);
    (void)node["AllEnabled"].AsBool();
  } else if (node.IsArray()) {
    for (const engine::JsonNode& item : node.Items()) Read(item);
    (void)node[0].Exists();
    (void)node[-1].Exists();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // No sinks: the reader's warnings go nowhere instead of flooding the fuzzer's output.
  engine::Log::ClearSinks();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (const auto document = engine::JsonNode::Parse(text)) Read(*document);
  return 0;
}
