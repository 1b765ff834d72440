#pragma once
// Package identifiers arrive from the maker's server and become parts of addresses (picture
// paths, store links). Only plain identifiers may: letters, digits, '.' and '_', nothing else,
// so a listed name can never climb out of the picture folders, add a query, or break a link.
#include <string_view>

namespace kavo {

inline constexpr std::size_t kMaxPackageIdentifierLength = 255;

// True for a non-empty identifier of at most kMaxPackageIdentifierLength characters, each an
// ASCII letter or digit, '.' or '_'.
bool IsPlainPackageIdentifier(std::string_view packageName);

}  // namespace kavo
