#include "frontend/png_writer.h"

#include <csetjmp>
#include <cstdio>
#include <new>

#include <png.h>

#include "engine/app/log.h"

namespace frontend {

namespace {

// The state of one encode, reached from libpng's callbacks. Plain data: the callbacks may jump.
struct PngWrite {
  std::vector<std::uint8_t>* out;
  std::jmp_buf jump;
  char message[160];
};

PngWrite& WriteOf(png_structp png) { return *static_cast<PngWrite*>(png_get_io_ptr(png)); }

[[noreturn]] void Fail(png_structp png, png_const_charp message) {
  PngWrite& write = *static_cast<PngWrite*>(png_get_error_ptr(png));
  std::snprintf(write.message, sizeof write.message, "%s", message);
  std::longjmp(write.jump, 1);
}

void Ignore(png_structp, png_const_charp) {}

void Append(png_structp png, png_bytep data, png_size_t length) {
  std::vector<std::uint8_t>& out = *WriteOf(png).out;
  bool kept = true;
  try {
    out.insert(out.end(), data, data + length);
  } catch (const std::bad_alloc&) {
    kept = false;
  }
  if (!kept) png_error(png, "out of memory");  // outside the handler: libpng jumps, it does not unwind
}

void Flush(png_structp) {}

// The whole PNG file in `out`; false (and `write.message` set) when libpng gives up, which for
// a well-formed picture only happens when memory runs out.
bool Encode(PngWrite& write, int width, int height, const std::vector<std::uint8_t>& rgba) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &write, Fail, Ignore);
  if (!png) {
    std::snprintf(write.message, sizeof write.message, "libpng could not start");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  // No C++ object with a destructor may live between here and the longjmp target.
  if (!info || setjmp(write.jump)) {
    if (!info) std::snprintf(write.message, sizeof write.message, "libpng could not start");
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return false;
  }
  png_set_write_fn(png, &write, Append, Flush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  for (int y = 0; y < height; ++y)
    png_write_row(png, const_cast<png_bytep>(rgba.data() + static_cast<std::size_t>(y) * stride));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

FileWrite WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4) {
    engine::Log::Warning("Screenshot not written: the picture has the wrong size");
    return FileWrite{false, "the picture has the wrong size"};
  }
  std::vector<std::uint8_t> png;
  PngWrite write{&png, {}, {}};
  if (!Encode(write, width, height, rgba)) {
    const FileWrite failed{false, write.message};
    engine::Log::Warning("Screenshot not written to " + path + ": " + failed.problem);
    return failed;
  }
  const FileWrite written = WriteWholeFile(path, png);
  if (!written) engine::Log::Warning("Screenshot not written to " + path + ": " + written.problem);
  return written;
}

}  // namespace frontend
