#pragma once
// The maker's configuration server: the base address the package's documents are fetched from
// (build setting RESCUE_CONFIG_HOST, overridden on the command line), and the run's switches for it.
//
// Every WebRequest whose address lies under the base is held to the server's rules, whoever
// sends it (ads, analytics, cross promotion):
// - offline: it fails at once as a connection error, nothing is sent;
// - the base must be https; http is accepted only for a loopback host (127.0.0.1, ::1,
//   localhost) so that local servers work; any other base is refused, again as a connection
//   error whose text says why;
// - extraCaFile is trusted besides the system's authorities; certificates are always verified;
// - redirects from an https server stay on https.
// Set the fields on the main thread before the first request; requests read them when sent.
#include <optional>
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

  // True when `url` addresses the server: the base's scheme, host and port, and a path under
  // the base's path. An unreadable base is compared as text, so that what was built from it
  // with Url() still counts (and is refused).
  static bool Covers(std::string_view url);

  // Why the base address may not be used, or nullopt when it may.
  static std::optional<std::string> Refusal();
};

}  // namespace engine
