#include "tests/support/hostile_pictures.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>
#include <zlib.h>

namespace rescue::testing {

namespace {

std::string EncodeProgressiveGrey(int side) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);  // a failure here is a broken test machine: libjpeg exits
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = static_cast<JDIMENSION>(side);
  info.image_height = static_cast<JDIMENSION>(side);
  info.input_components = 1;
  info.in_color_space = JCS_GRAYSCALE;
  jpeg_set_defaults(&info);
  jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  std::vector<JSAMPLE> row(static_cast<std::size_t>(side), 128);
  while (info.next_scanline < info.image_height) {
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  std::string jpeg(reinterpret_cast<const char*>(out), size);
  jpeg_destroy_compress(&info);
  std::free(out);
  return jpeg;
}

void Be32(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

void Chunk(std::string& png, const char* type, const std::string& data) {
  Be32(png, static_cast<std::uint32_t>(data.size()));
  const std::string typed = std::string(type, 4) + data;
  png += typed;
  Be32(png, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()))));
}

// Deflates `zeros` zero bytes into `stream` with `flush`, appending what comes out to `out`.
void DeflateZeros(z_stream& stream, std::size_t zeros, int flush, std::string& out) {
  std::vector<unsigned char> in(zeros, 0);
  std::vector<unsigned char> buffer(64 * 1024);
  stream.next_in = in.data();
  stream.avail_in = static_cast<uInt>(in.size());
  do {
    stream.next_out = buffer.data();
    stream.avail_out = static_cast<uInt>(buffer.size());
    deflate(&stream, flush);
    out.append(reinterpret_cast<const char*>(buffer.data()), buffer.size() - stream.avail_out);
  } while (stream.avail_out == 0);
}

}  // namespace

std::string ScanBombJpeg(int side, int scans) {
  const std::string jpeg = EncodeProgressiveGrey(side);
  // A marker cannot stand inside entropy-coded data (0xFF there is followed by 0x00 or a restart
  // marker), so the last start-of-scan marker is the last scan's start; the file ends with EOI.
  int have = 0;
  for (std::size_t at = jpeg.find("\xFF\xDA"); at != std::string::npos; at = jpeg.find("\xFF\xDA", at + 2)) ++have;
  const std::size_t last = jpeg.rfind("\xFF\xDA");
  const std::string body = jpeg.substr(0, jpeg.size() - 2);
  const std::string scan = body.substr(last);
  std::string out = body;
  out.reserve(body.size() + scan.size() * static_cast<std::size_t>(scans > have ? scans - have : 0) + 2);
  for (int i = have; i < scans; ++i) out += scan;
  out += "\xFF\xD9";
  return out;
}

std::string InflateBombPng(unsigned long long inflatedBytes) {
  constexpr std::uint32_t kSide = 64;
  constexpr std::size_t kPiece = 1024 * 1024;
  // All zeros: every row is filter 0 with transparent black pixels, and the zeros go on after
  // the last row. Once a whole window of zeros is behind it, the compressed form of one more
  // piece of zeros means the same wherever it stands, so it is made once and repeated.
  const unsigned long long pieces = inflatedBytes / kPiece > 1 ? inflatedBytes / kPiece : 1;
  z_stream stream{};
  deflateInit(&stream, 9);
  std::string compressed;
  DeflateZeros(stream, kPiece, Z_SYNC_FLUSH, compressed);
  std::string piece;
  if (pieces > 1) DeflateZeros(stream, kPiece, Z_SYNC_FLUSH, piece);
  std::string end;
  DeflateZeros(stream, 0, Z_FINISH, end);
  deflateEnd(&stream);
  compressed.reserve(compressed.size() + piece.size() * (pieces - 1) + end.size());
  for (unsigned long long i = 1; i < pieces; ++i) compressed += piece;
  // The Adler-32 of the whole stream: with only zeros its low half stays 1 and its high half
  // counts the bytes.
  end.resize(end.size() - 4);
  compressed += end;
  const unsigned long long total = pieces * kPiece;
  Be32(compressed, static_cast<std::uint32_t>(((total % 65521u) << 16) | 1u));

  std::string png = "\x89PNG\r\n\x1a\n";
  std::string header;
  Be32(header, kSide);
  Be32(header, kSide);
  header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter method, not interlaced
  Chunk(png, "IHDR", header);
  constexpr std::size_t kIdat = 256 * 1024;
  for (std::size_t at = 0; at < compressed.size(); at += kIdat) Chunk(png, "IDAT", compressed.substr(at, kIdat));
  Chunk(png, "IEND", "");
  return png;
}

std::string TextChainPng(int chunks) {
  constexpr std::uint32_t kSide = 64;
  std::string rows;
  for (std::uint32_t y = 0; y < kSide; ++y) {
    rows.push_back('\0');  // filter: none
    for (std::uint32_t x = 0; x < kSide; ++x) rows += std::string{static_cast<char>(x * 4), static_cast<char>(y * 4), '\x40', '\xFF'};
  }
  auto compress = [](const std::string& in) {
    std::string out(compressBound(static_cast<uLong>(in.size())), '\0');
    uLongf size = static_cast<uLongf>(out.size());
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(in.data()), static_cast<uLong>(in.size()), 9);
    out.resize(size);
    return out;
  };
  const std::string text = std::string("Comment") + '\0' + '\0' + compress(std::string(4 * 1024 * 1024, ' '));

  std::string png = "\x89PNG\r\n\x1a\n";
  std::string header;
  Be32(header, kSide);
  Be32(header, kSide);
  header += std::string("\x08\x06\x00\x00\x00", 5);
  Chunk(png, "IHDR", header);
  for (int i = 0; i < chunks; ++i) Chunk(png, "zTXt", text);
  Chunk(png, "IDAT", compress(rows));
  Chunk(png, "IEND", "");
  return png;
}

}  // namespace rescue::testing
