#pragma once
// Pictures made to hold a decoder for a long time, written on the spot (libjpeg, zlib) so that no
// big file is kept in the tree: each is small enough to pass the download cap, well inside the
// 2048 x 2048 picture rule, and announces a normal size in its header.
#include <cstddef>
#include <string>

namespace rescue::testing {

// A progressive JPEG of one grey (`side` x `side`) whose last scan is repeated until the file has
// `scans` scans: every scan makes a decoder walk all the picture's blocks again, while each copy
// costs only a few bytes of the file.
std::string ScanBombJpeg(int side = 1024, int scans = 65000);

// A 64 x 64 PNG whose compressed data goes on past its last row: the rows are followed by zeros
// until `inflatedBytes` in all, compressed about a thousand to one and spread over a chain of
// IDAT chunks. The checksums are right, so a decoder that reads all the data finds nothing wrong.
std::string InflateBombPng(unsigned long long inflatedBytes = 7800ull * 1024 * 1024);

// A real 64 x 64 PNG with a long chain of compressed text chunks before its pixels: `chunks`
// zTXt chunks of about 4 KB, each inflating to 4 MB, which a decoder that reads text inflates
// one by one.
std::string TextChainPng(int chunks = 1500);

}  // namespace rescue::testing
