/*
 * Checks JsonNode from text to value. A document is parsed, nodes are reached by key or index, and
 * the results are compared as text, truth value, count, keys, items and members. The tables state
 * the reading rules and the refused texts. The larger tests generate their documents in code, so
 * that member order, repeated keys and nesting depth can be checked at sizes nobody would write by
 * hand. MustParse and Walk lead most tests from a literal to the node under test, while the
 * failure and depth tests call Parse directly because its empty result is what they look for.
 */
#include "engine/json/json_node.h"

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/log.h"

namespace engine {
namespace {

using Step = std::variant<std::string, int>;

// Follows the path one step at a time: a string step looks up a key, an int step an index. It does
// not stop at a missing node, so the rest of the path is applied to that node too. The
// PathThroughMissing row relies on this: "b" is absent, and "c" and 0 are then asked of the
// missing node.
JsonNode Walk(const JsonNode& root, const std::vector<Step>& path) {
  JsonNode node = root;
  for (const Step& step : path) {
    if (const auto* key = std::get_if<std::string>(&step)) node = node[*key];
    else node = node[std::get<int>(step)];
  }
  return node;
}

// Uses EXPECT because ASSERT macros need a function returning void. After a failed parse the
// caller gets a default node, which does not exist, so its own checks fail without dereferencing
// an empty optional.
JsonNode MustParse(std::string_view text) {
  std::optional<JsonNode> doc = JsonNode::Parse(text);
  EXPECT_TRUE(doc.has_value()) << text;
  return doc.value_or(JsonNode());
}

// Puts all opening characters before all closing ones, so Nested(2, '[', ']') gives "[[]]". The
// depth must not be negative, since the cast would turn it into a huge length.
std::string Nested(int depth, char open, char close) {
  return std::string(static_cast<std::size_t>(depth), open) + std::string(static_cast<std::size_t>(depth), close);
}

// ---- reading rules, one row per rule --------------------------------------------------------

struct ReadCase {
  // Becomes the last part of the generated test name, so it must be unique in the table and hold
  // only characters googletest accepts there.
  const char* name;
  const char* document;
  // Steps from the root; an empty path reads the document's own top value.
  std::vector<Step> path;
  // Tells a null from a missing node. Both give no text, false and a count of 0, and differ only
  // here.
  bool exists;
  std::optional<std::string> text;
  bool asBool;
  // Direct members or items only: {"a":1,"b":[1,2]} counts 2. Scalars, null and missing nodes
  // count 0.
  int count;
};

// Googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// ReadCase. A failing row then shows its name and document.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name << ": " << c.document; }

class JsonReadTest : public ::testing::TestWithParam<ReadCase> {};

// Checks all four readings for each row, so a row also pins down the results its name does not
// mention.
TEST_P(JsonReadTest, ReadsValueAtPath) {
  const ReadCase& c = GetParam();
  JsonNode node = Walk(MustParse(c.document), c.path);
  EXPECT_EQ(node.Exists(), c.exists);
  EXPECT_EQ(node.AsText(), c.text);
  EXPECT_EQ(node.AsBool(), c.asBool);
  EXPECT_EQ(node.Count(), c.count);
}

// AsBool is false for a missing node, null, the empty string, the literal false, and text that
// spells "false" in any letter case once the whitespace around it is ignored. Everything else here
// is true, including the number 0, the text "no", blanks alone and empty containers. AsText
// returns strings unescaped and other values as JSON, so 1e3, held as a floating-point number,
// reads "1000.0". A key asked of an array or an index asked of an object gives a missing node, not
// an error.
const ReadCase kReadCases[] = {
    // strings and numbers
    {"String", R"({"a":"hello"})", {"a"}, true, "hello", true, 0},
    {"EmptyString", R"({"a":""})", {"a"}, true, "", false, 0},
    {"EscapedString", R"({"a":"caf\u00e9 \"q\""})", {"a"}, true, "caf\xc3\xa9 \"q\"", true, 0},
    {"Integer", R"({"a":5})", {"a"}, true, "5", true, 0},
    {"Fraction", R"({"a":1.5})", {"a"}, true, "1.5", true, 0},
    {"Negative", R"({"a":-3})", {"a"}, true, "-3", true, 0},
    {"ZeroNumberIsNonEmptyText", R"({"a":0})", {"a"}, true, "0", true, 0},
    {"ExponentReadsAsItsJsonForm", R"({"a":1e3})", {"a"}, true, "1000.0", true, 0},
    {"LargestUnsigned", R"({"a":18446744073709551615})", {"a"}, true, "18446744073709551615", true, 0},
    {"ScalarDocument", "5", {}, true, "5", true, 0},
    // booleans, literal and written as text
    {"TrueLiteral", R"({"a":true})", {"a"}, true, "true", true, 0},
    {"FalseLiteral", R"({"a":false})", {"a"}, true, "false", false, 0},
    {"UpperCaseTrueText", R"({"a":"TRUE"})", {"a"}, true, "TRUE", true, 0},
    {"MixedCaseTrueText", R"({"a":"tRuE"})", {"a"}, true, "tRuE", true, 0},
    {"FalseTextWithBlanks", R"({"a":" false "})", {"a"}, true, " false ", false, 0},
    {"FalseTextWithTabsAndNewlines", R"({"a":"\tFaLsE\r\n"})", {"a"}, true, "\tFaLsE\r\n", false, 0},
    {"NoIsNonEmptyText", R"({"a":"no"})", {"a"}, true, "no", true, 0},
    {"ZeroTextIsNonEmptyText", R"({"a":"0"})", {"a"}, true, "0", true, 0},
    {"FalseWithTrailingWordIsNotFalse", R"({"a":"false x"})", {"a"}, true, "false x", true, 0},
    {"BlankTextIsNonEmpty", R"({"a":"  "})", {"a"}, true, "  ", true, 0},
    // null is present but has no text
    {"Null", R"({"a":null})", {"a"}, true, std::nullopt, false, 0},
    {"NullDocument", "null", {}, true, std::nullopt, false, 0},
    // containers
    {"Object", R"({"o":{"a":1,"b":[1,2]}})", {"o"}, true, R"({"a":1,"b":[1,2]})", true, 2},
    {"ObjectDumpKeepsDocumentOrder", R"({"b":1,"a":2})", {}, true, R"({"b":1,"a":2})", true, 2},
    {"Array", R"({"a":[1,"x",null]})", {"a"}, true, R"([1,"x",null])", true, 3},
    {"EmptyArray", "[]", {}, true, "[]", true, 0},
    {"EmptyObject", "{}", {}, true, "{}", true, 0},
    {"RepeatedKeyKeepsLastValue", R"({"a":1,"b":2,"a":3})", {"a"}, true, "3", true, 0},
    // walking
    {"ArrayItem", R"([10,"x"])", {1}, true, "x", true, 0},
    {"DeepPath", R"({"o":{"b":[1,{"c":"deep"}]}})", {"o", "b", 1, "c"}, true, "deep", true, 0},
    {"EmptyKey", R"({"":"e"})", {""}, true, "e", true, 0},
    {"KeysAreCaseSensitive", R"({"Key":1})", {"key"}, false, std::nullopt, false, 0},
    // missing nodes
    {"MissingKey", R"({"a":1})", {"b"}, false, std::nullopt, false, 0},
    {"PathThroughMissing", R"({"a":1})", {"b", "c", 0}, false, std::nullopt, false, 0},
    {"KeyOfArray", "[1,2]", {"a"}, false, std::nullopt, false, 0},
    {"KeyOfString", R"("text")", {"a"}, false, std::nullopt, false, 0},
    {"KeyOfNull", "null", {"a"}, false, std::nullopt, false, 0},
    {"IndexOfObject", R"({"0":1})", {0}, false, std::nullopt, false, 0},
    {"IndexOfString", R"("text")", {0}, false, std::nullopt, false, 0},
    {"IndexPastEnd", "[1]", {1}, false, std::nullopt, false, 0},
    {"NegativeIndex", "[1]", {-1}, false, std::nullopt, false, 0},
};

// Names each test after its row instead of its position, so adding a row does not rename the
// others.
INSTANTIATE_TEST_SUITE_P(Rules, JsonReadTest, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(JsonNodeTest, KindsOfValues) {
  JsonNode doc = MustParse(R"({"o":{},"a":[],"s":"","n":null,"i":1})");
  EXPECT_TRUE(doc["o"].IsObject());
  EXPECT_TRUE(doc["a"].IsArray());
  EXPECT_TRUE(doc["s"].IsString());
  EXPECT_TRUE(doc["n"].IsNull());
  JsonNode number = doc["i"];
  // A number answers no to all four questions, so code that needs to recognise one cannot rely on
  // these predicates alone.
  EXPECT_FALSE(number.IsObject() || number.IsArray() || number.IsString() || number.IsNull());
  JsonNode missing = doc["x"];
  // A missing node is not null either: IsNull holds only for a null that is really in the
  // document.
  EXPECT_FALSE(missing.IsObject() || missing.IsArray() || missing.IsString() || missing.IsNull());
  EXPECT_FALSE(JsonNode().Exists());
}

// Some JSON libraries insert a null when a mutable object is indexed with an unknown key. The
// lookup is made twice because an insertion by the first would show up in the second, and then in
// the count, keys and text.
TEST(JsonNodeTest, LookingUpAMissingKeyDoesNotAddIt) {
  JsonNode doc = MustParse(R"({"a":1})");
  EXPECT_FALSE(doc["b"].Exists());
  EXPECT_FALSE(doc["b"].Exists());
  EXPECT_EQ(doc.Count(), 1);
  EXPECT_EQ(doc.Keys(), std::vector<std::string>{"a"});
  EXPECT_EQ(doc.AsText(), R"({"a":1})");
}

// ---- key order -----------------------------------------------------------------------------

TEST(JsonNodeTest, KeysFollowDocumentOrderAndARepeatedKeyKeepsItsFirstPlace) {
  JsonNode doc = MustParse(R"({"zeta":1,"alpha":2,"mid":{"y":1,"x":2},"alpha":{"late":true},"zeta":"z"})");
  // The second "alpha" and "zeta" replace the values 2 and 1 but do not move the keys to the end.
  EXPECT_EQ(doc.Keys(), (std::vector<std::string>{"zeta", "alpha", "mid"}));
  EXPECT_EQ(doc.Count(), 3);
  EXPECT_EQ(doc["zeta"].AsText(), "z");
  EXPECT_TRUE(doc["alpha"]["late"].AsBool());
  // "y" stays before "x", which sorted storage would swap.
  EXPECT_EQ(doc["mid"].Keys(), (std::vector<std::string>{"y", "x"}));
  EXPECT_EQ(doc.AsText(), R"({"zeta":"z","alpha":{"late":true},"mid":{"y":1,"x":2}})");
}

// `prefix` followed by the number; built by appending (a literal + a temporary trips a false
// -Wrestrict in GCC 12).
std::string Numbered(std::string_view prefix, long long n) {
  std::string text(prefix);
  text += std::to_string(n);
  return text;
}

// Objects of every size around the point where an object starts to carry an index, and where its
// index first grows: every key is found, with its last value, at its first place, and keys that
// are not there are not found.
TEST(JsonNodeTest, EverySizeOfObjectFindsEveryKeyAndKeepsTheRepeatedKeyRule) {
  // Size 0 yields "{}", so the empty object goes through the same checks as the others.
  for (int size = 0; size <= 70; ++size) {
    SCOPED_TRACE(size);
    // "k0".."k<size-1>", then each even key again with a new value
    std::string text = "{";
    // First pass: key k<i> gets the value i, with a comma before every member but the first.
    for (int i = 0; i < size; ++i) {
      text += i ? ",\"k" : "\"k";
      text += std::to_string(i) + Numbered("\":", i);
    }
    // The repeat's value is -i - 1, which is negative even for i = 0 and so cannot be mistaken for
    // a first value. With size 3 the members are k0:0, k1:1, k2:2, k0:-1, k2:-3.
    for (int i = 0; i < size; i += 2) text += Numbered(",\"k", i) + Numbered("\":", -i - 1);
    text += "}";
    const JsonNode doc = MustParse(text);
    // The repeats add nothing to the count; size 3 writes five members and still counts 3.
    ASSERT_EQ(doc.Count(), size);
    const std::vector<std::string> keys = doc.Keys();
    ASSERT_EQ(keys.size(), static_cast<std::size_t>(size));
    for (int i = 0; i < size; ++i) {
      EXPECT_EQ(keys[static_cast<std::size_t>(i)], Numbered("k", i));
      EXPECT_EQ(doc[Numbered("k", i)].AsText(), std::to_string(i % 2 == 0 ? -i - 1 : i)) << i;
    }
    // Near misses of real keys: a bare prefix, another letter case, an extra zero, the empty key
    // and a number far out of range.
    for (const char* absent : {"k", "k-1", "K0", "k00", "", "k9999"}) EXPECT_FALSE(doc[absent].Exists()) << absent;
    // The next key in the sequence, which only the following size would contain.
    EXPECT_FALSE(doc[Numbered("k", size)].Exists());
  }
}

// A document the size of what a download may bring, generated: 100,000 keys in one object, a
// few of them repeated far from their first place, another large object nested inside while the
// outer one is still being read, and keys after it. Order and values hold for all of them.
TEST(JsonNodeTest, ALargeDocumentKeepsOrderValuesAndTheRepeatedKeyRule) {
  constexpr int kKeys = 100000;
  auto key = [](int i) { return Numbered("Placeholder_", i); };
  std::string text = "{";
  for (int i = 0; i < kKeys; ++i) {
    if (i) text += ",";
    text += '"';
    text += key(i) + Numbered("\":{\"Network\":[\"n", i) + "\"]}";
    // These members are written right after key 50000, so "nested" takes position 50001 and pushes
    // each later key back by one.
    if (i == 50000) {  // a large object inside, and an early key repeated from within the run
      text += ",\"nested\":{";
      for (int j = 0; j < kKeys; ++j) {
        text += j ? ",\"" : "\"";
        text += std::to_string(j) + Numbered("\":", j);
      }
      // Repeats "7" after all 100,000 nested keys, closes the nested object, then repeats key 3 in
      // the outer one. "middle" is itself replaced by the late repeat below, so key 3 gets three
      // values in all.
      text += ",\"7\":\"seven\"},\"" + key(3) + "\":\"middle\"";
    }
  }
  // repeats: the first key, the one where the index began, one from the middle, the last
  for (int repeated : {0, 8, 3, 77777, kKeys - 1}) {
    // Each late value is a plain string in place of the original object, for example "late 77777".
    text += ",\"";
    text += key(repeated) + Numbered("\":\"late ", repeated) + "\"";
  }
  // A new key after the repeats, which must still be added at the very end.
  text += ",\"after\":true}";

  const JsonNode doc = MustParse(text);
  const std::vector<std::string> keys = doc.Keys();
  // The 100,000 generated keys plus "nested" and "after". ASSERT is needed because the loop below
  // indexes up to that size.
  ASSERT_EQ(keys.size(), static_cast<std::size_t>(kKeys + 2));
  ASSERT_EQ(doc.Count(), kKeys + 2);
  // i numbers the generated keys and at is the position in the list. They agree up to 50000; there
  // at steps once more over "nested", so key 50001 is expected at position 50002.
  for (int i = 0, at = 0; i < kKeys; ++i, ++at) {
    EXPECT_EQ(keys[static_cast<std::size_t>(at)], key(i));
    if (i == 50000) {
      EXPECT_EQ(keys[static_cast<std::size_t>(++at)], "nested");
    }
  }
  EXPECT_EQ(keys.back(), "after");

  for (int repeated : {0, 8, 3, 77777, kKeys - 1}) EXPECT_EQ(doc[key(repeated)].AsText(), Numbered("late ", repeated));
  // Keys next to the repeated ones and around the nested object must still hold their original
  // objects.
  for (int kept : {1, 9, 50000, 50001, kKeys - 2}) EXPECT_EQ(doc[key(kept)]["Network"][0].AsText(), Numbered("n", kept));
  EXPECT_TRUE(doc["after"].AsBool());
  // One past the last generated key, so it was never written.
  EXPECT_FALSE(doc[key(kKeys)].Exists());

  const JsonNode nested = doc["nested"];
  ASSERT_EQ(nested.Count(), kKeys);
  EXPECT_EQ(nested["7"].AsText(), "seven");
  EXPECT_EQ(nested["99999"].AsText(), "99999");
  // The repeated "7" keeps its place among the nested keys as well.
  EXPECT_EQ(nested.Keys()[7], "7");

  // Members must line up with Keys. Position 3 shows the rule for repeats: first place, last
  // value, so "late 3" and not "middle".
  const std::vector<std::pair<std::string, JsonNode>> members = doc.Members();
  ASSERT_EQ(members.size(), keys.size());
  EXPECT_EQ(members[3].first, key(3));
  EXPECT_EQ(members[3].second.AsText(), "late 3");
  EXPECT_EQ(members[50001].first, "nested");
  EXPECT_EQ(members[50001].second.Count(), kKeys);
}

// Arrays, strings, nulls and missing nodes give an empty list, so a caller may loop over Keys
// without asking for the kind first.
TEST(JsonNodeTest, OnlyObjectsHaveKeys) {
  JsonNode doc = MustParse(R"({"a":[1,2],"s":"ab","n":null})");
  EXPECT_TRUE(doc["a"].Keys().empty());
  EXPECT_TRUE(doc["s"].Keys().empty());
  EXPECT_TRUE(doc["n"].Keys().empty());
  EXPECT_TRUE(doc["missing"].Keys().empty());
}

// ---- items ---------------------------------------------------------------------------------

TEST(JsonNodeTest, ItemsFollowArrayOrder) {
  JsonNode doc = MustParse(R"({"list":["a",2,null,{"k":"v"},[true]]})");
  std::vector<JsonNode> items = doc["list"].Items();
  ASSERT_EQ(items.size(), 5u);
  EXPECT_EQ(items[0].AsText(), "a");
  EXPECT_EQ(items[1].AsText(), "2");
  // A null item is a node that exists; it is neither dropped nor turned into a missing one, so
  // later indices do not shift.
  EXPECT_TRUE(items[2].Exists());
  EXPECT_TRUE(items[2].IsNull());
  EXPECT_EQ(items[3]["k"].AsText(), "v");
  EXPECT_TRUE(items[4][0].AsBool());
}

// Object members do not count as items, although Count includes them. Those are reached through
// Keys or Members.
TEST(JsonNodeTest, ValuesThatAreNotArraysHaveNoItems) {
  JsonNode doc = MustParse(R"({"o":{"a":1,"b":2},"s":"abc","n":5,"z":null,"e":[]})");
  for (const char* key : {"o", "s", "n", "z", "e", "missing"}) EXPECT_TRUE(doc[key].Items().empty()) << key;
}

// ---- sharing the document ------------------------------------------------------------------

TEST(JsonNodeTest, NodesKeepTheDocumentAlive) {
  JsonNode inner;
  std::vector<JsonNode> items;
  {
    // The optional and its root node end with this block, leaving only inner and items. Reading
    // them afterwards works only if each node shares ownership of the parsed document.
    std::optional<JsonNode> doc = JsonNode::Parse(R"({"a":{"b":["x","y"]}})");
    ASSERT_TRUE(doc);
    inner = (*doc)["a"]["b"];
    items = inner.Items();
  }
  EXPECT_EQ(inner[1].AsText(), "y");
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].AsText(), "x");
}

// ---- parse failures ------------------------------------------------------------------------

class JsonParseFailureTest : public ::testing::TestWithParam<std::string> {
 protected:
  // The sink must be in place before Parse runs, or the message would be missed.
  void SetUp() override { Log::AddSink(log_); }
  // Takes the sink out again, so it does not stay registered after its test.
  void TearDown() override { Log::RemoveSink(log_); }
  // Googletest builds a new fixture for each parameter, so every text starts with an empty log and
  // cannot pass on an earlier one's message.
  std::shared_ptr<MemoryLogSink> log_ = std::make_shared<MemoryLogSink>();
};

// Failure is reported twice: an empty optional for the caller and a log line containing "JSON".
TEST_P(JsonParseFailureTest, GivesNoDocumentAndLogs) {
  EXPECT_FALSE(JsonNode::Parse(GetParam()).has_value());
  EXPECT_TRUE(log_->Contains("JSON"));
}

// The texts holding a NUL byte pass their length because the constructor from a C string stops at
// the first NUL. Without the 8, the first of them would shrink to the seven characters {"a":1}, a
// valid document, and the row would test nothing.
INSTANTIATE_TEST_SUITE_P(
    Texts, JsonParseFailureTest,
    ::testing::Values(
        // empty and not JSON
        std::string(), std::string("   \n\t"), std::string("hello"), std::string("<html></html>"),
        std::string("{'a':1}"), std::string("NaN"), std::string("// note\n{}"),
        // truncated
        std::string(R"({"a":)"), std::string("[1,2"), std::string(R"({"a":"unterminated)"),
        std::string(R"("\u12)"), std::string("[1,]"), std::string("tru"),
        // trailing garbage
        std::string(R"({"a":1} x)"), std::string("{} {}"), std::string("[1]]"), std::string("5 5"),
        // invalid UTF-8 inside and outside strings, and an unpaired surrogate
        std::string("\"\xff\xfe\""), std::string("{\"a\":\"\xc3\"}"), std::string("[\"\xc0\xaf\"]"),
        std::string("\"\xed\xa0\x80\""), std::string("\xff"), std::string(R"(["\ud800"])"),
        // a NUL byte, which nlohmann alone would take for the end of the input
        std::string("{\"a\":1}\0", 8), std::string("{\"a\":1}\0garbage", 15),
        std::string("[\"a\0b\"]", 7)));

// ---- deep nesting --------------------------------------------------------------------------

TEST(JsonDepthTest, RefusesRunawayOpeningBrackets) {
  // Openers that are never closed. Parse has to return an empty result instead of exhausting the
  // stack.
  EXPECT_FALSE(JsonNode::Parse(std::string(100000, '[')));
  EXPECT_FALSE(JsonNode::Parse(std::string(100000, '{')));
}

TEST(JsonDepthTest, RefusesValidButVeryDeepDocuments) {
  // Here the brackets balance, so depth is the only ground for refusal.
  EXPECT_FALSE(JsonNode::Parse(Nested(100000, '[', ']')));
  std::string objects;
  for (int i = 0; i < 100000; ++i) objects += R"({"a":)";
  objects += "1" + std::string(100000, '}');
  EXPECT_FALSE(JsonNode::Parse(objects));
}

// Counts the outermost array as depth 1. Exactly kMaxDepth arrays must parse, read and print back
// whole; one more is refused.
TEST(JsonDepthTest, AcceptsUpToTheLimitAndNoFurther) {
  std::optional<JsonNode> atLimit = JsonNode::Parse(Nested(JsonNode::kMaxDepth, '[', ']'));
  ASSERT_TRUE(atLimit);
  JsonNode node = *atLimit;
  // Starts at 1 because node is already the outermost array. With a limit of 3, "[[[]]]" takes two
  // steps to reach the empty innermost one.
  for (int i = 1; i < JsonNode::kMaxDepth; ++i) node = node[0];
  EXPECT_TRUE(node.IsArray());
  EXPECT_EQ(node.Count(), 0);
  EXPECT_EQ(atLimit->AsText(), Nested(JsonNode::kMaxDepth, '[', ']'));

  EXPECT_FALSE(JsonNode::Parse(Nested(JsonNode::kMaxDepth + 1, '[', ']')));
}

TEST(JsonDepthTest, BracketsInsideStringsDoNotCount) {
  // Far more brackets than the limit, so counting them as nesting would refuse the document.
  const std::string brackets(100000, '[');
  JsonNode plain = MustParse("\"" + brackets + "\"");
  EXPECT_EQ(plain.AsText(), brackets);

  // an escaped quote does not end the string, so the brackets after it are still text
  JsonNode escaped = MustParse(R"(["\")" + brackets + "\"]");
  // The value is one quote followed by all the brackets, which shows that the escape was decoded
  // and nothing was cut off.
  EXPECT_EQ(escaped[0].AsText(), "\"" + brackets);
}

TEST(JsonDepthTest, AnEscapedBackslashEndsBeforeTheQuote) {
  // "\\" is a whole string: the nesting after it is real and must be refused
  EXPECT_FALSE(JsonNode::Parse(R"(["\\",)" + Nested(JsonNode::kMaxDepth + 1, '[', ']') + "]"));
  // The surrounding array takes one level, so kMaxDepth - 1 inside it comes to exactly the limit.
  EXPECT_TRUE(JsonNode::Parse(R"(["\\",)" + Nested(JsonNode::kMaxDepth - 1, '[', ']') + "]"));
}

// Opens 40,001 arrays but never nests beyond three levels. A depth count that did not go down at
// closing brackets would refuse this.
TEST(JsonDepthTest, ManyShallowContainersAreFine) {
  std::string wide = "[";
  for (int i = 0; i < 20000; ++i) wide += (i ? ",[[1]]" : "[[1]]");
  wide += "]";
  std::optional<JsonNode> doc = JsonNode::Parse(wide);
  ASSERT_TRUE(doc);
  EXPECT_EQ(doc->Count(), 20000);
  EXPECT_EQ((*doc)[19999][0][0].AsText(), "1");
}

}  // namespace
}  // namespace engine
