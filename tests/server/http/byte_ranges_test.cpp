// The Range field against a file's size: one range served, anything else the whole file, and
// ranges past the end refused.
#include "server/http/byte_ranges.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using rescue::server::http::ByteRange;
using rescue::server::http::ReadRange;

// Both ends count, so the last byte of a 1000 byte file is 999. "bytes=-10" gives 990-999, and
// "bytes=-5000" asks for more than there is and gives 0-999. An empty file has no byte 0, so even
// "bytes=0-" can't be met. The twenty-digit number doesn't fit in 64 bits and makes the field
// invalid; it must not wrap round to a small offset.
TEST(ByteRangesTest, OneRangeIsServedOthersGetTheWholeFile) {
  const struct {
    std::string field;
    std::uint64_t size;
    ByteRange::Kind kind;
    std::uint64_t first, last;
  } cases[] = {
      {"bytes=0-99", 1000, ByteRange::kPart, 0, 99},
      {"bytes=100-", 1000, ByteRange::kPart, 100, 999},
      {"bytes=990-5000", 1000, ByteRange::kPart, 990, 999},
      {"bytes=-10", 1000, ByteRange::kPart, 990, 999},
      {"bytes=-5000", 1000, ByteRange::kPart, 0, 999},
      {"Bytes = 5-5", 1000, ByteRange::kPart, 5, 5},
      {"bytes=1000-", 1000, ByteRange::kUnsatisfiable, 0, 0},
      {"bytes=1000-2000", 1000, ByteRange::kUnsatisfiable, 0, 0},
      {"bytes=-0", 1000, ByteRange::kUnsatisfiable, 0, 0},
      {"bytes=0-", 0, ByteRange::kUnsatisfiable, 0, 0},
      {"bytes=0-,0-", 1000, ByteRange::kWhole, 0, 0},
      {"bytes=0-1,5-9", 1000, ByteRange::kWhole, 0, 0},
      {"bytes=9-5", 1000, ByteRange::kWhole, 0, 0},
      {"bytes=a-b", 1000, ByteRange::kWhole, 0, 0},
      {"bytes=-", 1000, ByteRange::kWhole, 0, 0},
      {"bytes=99999999999999999999-", 1000, ByteRange::kWhole, 0, 0},
      {"items=0-1", 1000, ByteRange::kWhole, 0, 0},
      {"", 1000, ByteRange::kWhole, 0, 0},
  };
  for (const auto& c : cases) {
    const ByteRange range = ReadRange(c.field, c.size);
    EXPECT_EQ(range.kind, c.kind) << c.field << " of " << c.size;
    // The offsets mean something only for a part. The zeros in the other rows are fillers and are
    // not compared.
    if (c.kind == ByteRange::kPart) {
      EXPECT_EQ(range.first, c.first) << c.field;
      EXPECT_EQ(range.last, c.last) << c.field;
    }
  }
}

TEST(ByteRangesTest, AThousandOverlappingRangesAreOneWholeFile) {
  std::string field = "bytes=0-";
  for (int i = 1; i < 1000; ++i) field += ",0-";
  // The list has a thousand entries, one from the start text and 999 from the loop, and still
  // comes back as a single kind.
  EXPECT_EQ(ReadRange(field, 1 << 20).kind, ByteRange::kWhole);
}

}  // namespace
