#include "engine/render/png_decoding.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <png.h>

namespace engine {

namespace {

constexpr std::size_t kFeedBytes = 64 * 1024;         // handed to the reader at a time
constexpr png_alloc_size_t kChunkBytes = 1024 * 1024;  // the most any one chunk may hold (IDAT aside)
constexpr png_uint_32 kStoredChunks = 64;             // ancillary chunks kept, should any be

// Ancillary chunks that nothing here reads: skipped without being decompressed or stored.
// Transparency (tRNS) is the only one the pixels need.
constexpr png_byte kSkippedChunks[] = "bKGD\0cHRM\0eXIf\0gAMA\0hIST\0iCCP\0iTXt\0oFFs\0pCAL\0pHYs\0sBIT\0sCAL\0sPLT\0sRGB\0tEXt\0tIME\0zTXt";

// The state of one decode, reached from libpng's callbacks. Plain data: the callbacks may jump.
struct PngRead {
  const DecodeLimits* limits;
  double startedAt;  // the thread's CPU time when the decode began
  png_uint_32 width, height;
  bool interlaced;
  unsigned char* pixels;  // width x height x 4 bytes, RGBA
  unsigned long long rowsExpected, rowsDone;
  bool pastLastRow;  // the compressed data went on after the last row
  bool ended;        // IEND was read
  std::jmp_buf jump;
  char message[160];
};

PngRead& ReadOf(png_structp png) { return *static_cast<PngRead*>(png_get_progressive_ptr(png)); }

[[noreturn]] void Fail(png_structp png, png_const_charp message) {
  PngRead& read = *static_cast<PngRead*>(png_get_error_ptr(png));
  std::snprintf(read.message, sizeof read.message, "%s", message);
  std::longjmp(read.jump, 1);
}

// libpng says "Extra compressed data in IDAT" when inflating gives bytes after the last row; it
// stops inflating there, and so does the decode. Other warnings are about damage it can live
// with, such as bytes after the end of the compressed stream ("Extra compression data").
void Warn(png_structp png, png_const_charp message) {
  if (std::strstr(message, "Extra compressed data")) static_cast<PngRead*>(png_get_error_ptr(png))->pastLastRow = true;
}

void CheckBudget(png_structp png) {
  PngRead& read = *static_cast<PngRead*>(png_get_error_ptr(png));
  if (ThreadCpuSeconds() - read.startedAt > read.limits->cpuSeconds) {
    std::snprintf(read.message, sizeof read.message, "decoding took more than %g s of CPU time", read.limits->cpuSeconds);
    std::longjmp(read.jump, 1);
  }
}

// After the chunks before the pixels: every format is turned into 8-bit RGBA.
void OnInfo(png_structp png, png_infop info) {
  PngRead& read = ReadOf(png);
  if (png_get_image_width(png, info) != read.width || png_get_image_height(png, info) != read.height)
    png_error(png, "the header's size differs from the decoder's");
  read.interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
  png_set_expand(png);  // palette to RGB, grey of 1, 2 or 4 bits to 8, tRNS to alpha
  png_set_scale_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != static_cast<std::size_t>(read.width) * 4) png_error(png, "rows of an unexpected format");
  read.rowsExpected = read.height;
  if (read.interlaced) {
    // Without libpng's own interlace handling each of the seven passes comes as a small picture
    // of its own; a pass that has no columns has no rows either.
    read.rowsExpected = 0;
    for (int pass = 0; pass < 7; ++pass)
      if (PNG_PASS_COLS(read.width, pass) > 0) read.rowsExpected += PNG_PASS_ROWS(read.height, pass);
  }
}

void OnRow(png_structp png, png_bytep row, png_uint_32 rowNumber, int pass) {
  PngRead& read = ReadOf(png);
  if (read.rowsDone % kBudgetCheckEvery == 0) CheckBudget(png);
  if (!row) return;
  if (!read.interlaced) {
    if (rowNumber >= read.height) png_error(png, "a row past the last");
    std::memcpy(read.pixels + static_cast<std::size_t>(rowNumber) * read.width * 4, row, static_cast<std::size_t>(read.width) * 4);
  } else {
    const png_uint_32 y = PNG_ROW_FROM_PASS_ROW(rowNumber, pass);
    const png_uint_32 columns = PNG_PASS_COLS(read.width, pass);
    if (y >= read.height) png_error(png, "a row past the last");
    for (png_uint_32 i = 0; i < columns; ++i) {
      const png_uint_32 x = PNG_COL_FROM_PASS_COL(i, pass);
      std::memcpy(read.pixels + (static_cast<std::size_t>(y) * read.width + x) * 4, row + static_cast<std::size_t>(i) * 4, 4);
    }
  }
  ++read.rowsDone;
}

void OnEnd(png_structp png, png_infop) { ReadOf(png).ended = true; }

// The C side: no object with a destructor lives in this frame, so the jumps are safe.
bool Run(const std::vector<std::uint8_t>& bytes, PngRead& read, std::string& error) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &read, Fail, Warn);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    error = "out of memory";
    return false;
  }
  if (setjmp(read.jump)) {
    png_destroy_read_struct(&png, &info, nullptr);
    error = read.message;
    return false;
  }
  png_set_user_limits(png, static_cast<png_uint_32>(read.limits->maxSide), static_cast<png_uint_32>(read.limits->maxSide));
  png_set_chunk_malloc_max(png, kChunkBytes);
  png_set_chunk_cache_max(png, kStoredChunks);
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kSkippedChunks, static_cast<int>(sizeof kSkippedChunks / 5));
  png_set_progressive_read_fn(png, &read, OnInfo, OnRow, OnEnd);
  // Fed a piece at a time, so that the budget is looked at between pieces as well as between
  // rows; the reader goes on after the last row only to find the end, or data that should not
  // be there.
  for (std::size_t at = 0; at < bytes.size() && !read.ended && !read.pastLastRow; at += kFeedBytes) {
    png_process_data(png, info, const_cast<png_bytep>(bytes.data() + at), std::min(kFeedBytes, bytes.size() - at));
    CheckBudget(png);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  if (read.pastLastRow) {
    error = "its compressed data goes on past the last row";
    return false;
  }
  if (read.rowsExpected == 0 || read.rowsDone < read.rowsExpected) {
    error = "the file ends before its last row";
    return false;
  }
  return true;
}

// The size the header announces: the signature, then IHDR, whose first fields are the sides.
bool HeaderSize(const std::vector<std::uint8_t>& bytes, png_uint_32& width, png_uint_32& height) {
  if (bytes.size() < 24 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) return false;
  auto be32 = [&](std::size_t at) {
    return (png_uint_32{bytes[at]} << 24) | (png_uint_32{bytes[at + 1]} << 16) | (png_uint_32{bytes[at + 2]} << 8) |
           png_uint_32{bytes[at + 3]};
  };
  width = be32(16);
  height = be32(20);
  return true;
}

}  // namespace

bool DecodePng(const std::vector<std::uint8_t>& bytes, const DecodeLimits& limits, int& width, int& height,
               std::vector<std::uint32_t>& rgba, std::string& error) {
  png_uint_32 w = 0, h = 0;
  if (!HeaderSize(bytes, w, h)) {
    error = "no PNG header";
    return false;
  }
  width = static_cast<int>(std::min<png_uint_32>(w, 0x7FFFFFFF));
  height = static_cast<int>(std::min<png_uint_32>(h, 0x7FFFFFFF));
  if (w == 0 || h == 0) {
    error = "the header announces no pixels";
    return false;
  }
  if (w > static_cast<png_uint_32>(limits.maxSide) || h > static_cast<png_uint_32>(limits.maxSide)) {
    error = "size";
    return false;
  }
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4);
  PngRead read{};
  read.limits = &limits;
  read.startedAt = ThreadCpuSeconds();
  read.width = w;
  read.height = h;
  read.pixels = pixels.data();
  if (!Run(bytes, read, error)) return false;
  rgba.resize(static_cast<std::size_t>(w) * h);
  const std::uint8_t* p = pixels.data();
  for (std::uint32_t& out : rgba) {
    out = (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
    p += 4;
  }
  return true;
}

}  // namespace engine
