#pragma once
// The maker's configuration server: the base address the package's documents are fetched from
// (build setting RESCUE_CONFIG_HOST, overridden on the command line), and the run's switches for it.
#include <string>
#include <string_view>

namespace engine {

struct ConfigServer {
  // Base address, e.g. "https://config.example.com/".
  static inline std::string baseUrl = RESCUE_CONFIG_HOST;
  // Every request to the server fails at once as a network error.
  static inline bool offline = false;
  // An extra certificate authority to trust for the server (PEM file), empty for none.
  static inline std::string extraCaFile;

  // The base address joined to `path` with exactly one slash between them.
  static std::string Url(std::string_view path);
};

}  // namespace engine
