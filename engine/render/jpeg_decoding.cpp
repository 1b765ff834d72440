#include "engine/render/jpeg_decoding.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace engine {

namespace {

// libjpeg reports a fatal error by calling error_exit, which must not return: it jumps back to
// the setjmp of the call that is decoding, with the library's message kept.
struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void ErrorExit(j_common_ptr info) {
  auto* manager = reinterpret_cast<ErrorManager*>(info->err);
  (*info->err->format_message)(info, manager->message);
  std::longjmp(manager->jump, 1);
}

void NoMessages(j_common_ptr, int) {}  // warnings of a damaged file are not printed

// The C side: no object with a destructor lives in this frame, so the jump is safe. `pixels`
// is null for the header only; otherwise it has room for width x height x 3 bytes.
bool Run(const std::vector<std::uint8_t>& bytes, unsigned char* pixels, long long& width, long long& height,
         std::string& error) {
  jpeg_decompress_struct info{};
  ErrorManager manager{};
  info.err = jpeg_std_error(&manager.base);
  manager.base.error_exit = ErrorExit;
  manager.base.emit_message = NoMessages;
  if (setjmp(manager.jump)) {
    jpeg_destroy_decompress(&info);
    error = manager.message;
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  width = info.image_width;
  height = info.image_height;
  if (pixels) {
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    if (static_cast<long long>(info.output_width) != width || static_cast<long long>(info.output_height) != height ||
        info.output_components != 3) {
      jpeg_destroy_decompress(&info);
      error = "the decoder's size differs from the header's";
      return false;
    }
    while (info.output_scanline < info.output_height) {
      JSAMPROW row = pixels + static_cast<std::size_t>(info.output_scanline) * static_cast<std::size_t>(width) * 3;
      jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
  }
  jpeg_destroy_decompress(&info);
  return true;
}

}  // namespace

bool DecodeJpeg(const std::vector<std::uint8_t>& bytes, int maxSide, int& width, int& height,
                std::vector<std::uint32_t>& rgba, std::string& error) {
  long long w = 0, h = 0;
  if (!Run(bytes, nullptr, w, h, error)) return false;
  width = static_cast<int>(std::min<long long>(w, 0x7FFFFFFF));
  height = static_cast<int>(std::min<long long>(h, 0x7FFFFFFF));
  if (w <= 0 || h <= 0 || w > maxSide || h > maxSide) {
    error = "size";
    return false;
  }
  std::vector<unsigned char> rgb(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
  if (!Run(bytes, rgb.data(), w, h, error)) return false;
  rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  const unsigned char* p = rgb.data();
  for (std::uint32_t& out : rgba) {
    out = (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | 0xFFu;
    p += 3;
  }
  return true;
}

}  // namespace engine
