#include "engine/render/jpeg_decoding.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace engine {

namespace {

// libjpeg reports a fatal error by calling error_exit, which must not return: it jumps back to
// the setjmp of the call that is decoding, with the library's message kept. The progress hook
// stops a decode the same way, with its own message.
struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

// Called by the decoder at every scan it starts and every row of blocks it reads, so a file of
// endless scans, each cheap in bytes but walking the whole picture, is stopped at the limit.
struct Progress {
  jpeg_progress_mgr base;
  const DecodeLimits* limits;
  double startedAt;  // the thread's CPU time when the decode began
  unsigned calls;
};

void ErrorExit(j_common_ptr info) {
  auto* manager = reinterpret_cast<ErrorManager*>(info->err);
  (*info->err->format_message)(info, manager->message);
  std::longjmp(manager->jump, 1);
}

void Stop(j_common_ptr info, const char* why, double value) {
  auto* manager = reinterpret_cast<ErrorManager*>(info->err);
  std::snprintf(manager->message, sizeof manager->message, why, value);
  std::longjmp(manager->jump, 1);
}

void CheckProgress(j_common_ptr info) {
  auto* progress = reinterpret_cast<Progress*>(info->progress);
  const auto* decompress = reinterpret_cast<const jpeg_decompress_struct*>(info);
  if (decompress->input_scan_number > progress->limits->maxScans)
    Stop(info, "more than %.0f scans", static_cast<double>(progress->limits->maxScans));
  if (++progress->calls % kBudgetCheckEvery == 0 && ThreadCpuSeconds() - progress->startedAt > progress->limits->cpuSeconds)
    Stop(info, "decoding took more than %g s of CPU time", progress->limits->cpuSeconds);
}

void NoMessages(j_common_ptr, int) {}  // warnings of a damaged file are not printed

// The C side: no object with a destructor lives in this frame, so the jump is safe. `pixels`
// is null for the header only; otherwise it has room for width x height x 3 bytes.
bool Run(const std::vector<std::uint8_t>& bytes, const DecodeLimits& limits, double startedAt, unsigned char* pixels,
         long long& width, long long& height, std::string& error) {
  jpeg_decompress_struct info{};
  ErrorManager manager{};
  Progress progress{};
  info.err = jpeg_std_error(&manager.base);
  manager.base.error_exit = ErrorExit;
  manager.base.emit_message = NoMessages;
  progress.base.progress_monitor = CheckProgress;
  progress.limits = &limits;
  progress.startedAt = startedAt;
  if (setjmp(manager.jump)) {
    jpeg_destroy_decompress(&info);
    error = manager.message;
    return false;
  }
  jpeg_create_decompress(&info);
  info.progress = &progress.base;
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

bool DecodeJpeg(const std::vector<std::uint8_t>& bytes, const DecodeLimits& limits, int& width, int& height,
                std::vector<std::uint32_t>& rgba, std::string& error) {
  const double startedAt = ThreadCpuSeconds();
  long long w = 0, h = 0;
  if (!Run(bytes, limits, startedAt, nullptr, w, h, error)) return false;
  width = static_cast<int>(std::min<long long>(w, 0x7FFFFFFF));
  height = static_cast<int>(std::min<long long>(h, 0x7FFFFFFF));
  if (w <= 0 || h <= 0 || w > limits.maxSide || h > limits.maxSide) {
    error = "size";
    return false;
  }
  std::vector<unsigned char> rgb(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
  if (!Run(bytes, limits, startedAt, rgb.data(), w, h, error)) return false;
  rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  const unsigned char* p = rgb.data();
  for (std::uint32_t& out : rgba) {
    out = (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | 0xFFu;
    p += 3;
  }
  return true;
}

}  // namespace engine
