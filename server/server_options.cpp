/*
 * Turns the command line into a ServerOptions, driven by one table that both the parser and the
 * usage text read. For each argument the parser finds the table entry, collects as many values as
 * the entry's argument text has words, and lets the entry's function store them. Only after the
 * whole line is read are the combinations checked, so the order in which options are written does
 * not matter to those checks. The functions in the table rely on the parser for the number of
 * values and do not check it themselves.
 */
#include "server/server_options.h"

#include <charconv>
#include <functional>
#include <sstream>
#include <string_view>

#include "engine/app/usage_text.h"

namespace rescue::server {

namespace {

// What an option does with its values, one per word of its arguments; false, with `error` set,
// when they cannot be used.
using Apply = std::function<bool(ServerOptions& o, const std::vector<std::string>& values, std::string& error)>;

// One option of the command line: how it is written, the values it takes ("DIR OUT": two), its
// help in the usage text, whether only serving uses it, and what it does.
struct ServerOptionEntry {
  std::string_view name;
  std::string_view arguments;
  std::string_view help;
  bool servingOnly;
  Apply apply;
  std::string_view alias = {};  // another way of writing it
};

// Counts words separated by white space: "DIR OUT" gives 2 and an empty text gives 0. The help
// placeholders thereby decide how many values the parser takes, so rewording one into two words
// changes the parsing too.
std::size_t WordCount(std::string_view text) {
  std::istringstream words{std::string(text)};
  std::size_t n = 0;
  for (std::string word; words >> word;) ++n;
  return n;
}

// An option whose one value goes into `field`.
Apply Into(std::string ServerOptions::*field) {
  // values[0] exists because the parser collects the values first; use this only for entries whose
  // `arguments` is a single word.
  return [field](ServerOptions& o, const std::vector<std::string>& values, std::string&) {
    o.*field = values[0];
    return true;
  };
}

// Built on the first call and never changed afterwards, so the pointers that FindOption returns
// into it stay valid.
const std::vector<ServerOptionEntry>& ServerOptionTable() {
  static const std::vector<ServerOptionEntry> table = {
      {"--content", "DIR",
       "serve the folder DIR read-only at its paths (AdsMediation/, KavoAnalytics/, CrossPromotion/ and the two "
       "controller addresses)",
       false, Into(&ServerOptions::content)},
      {"--bind", "ADDR", "the address to listen on (default 127.0.0.1)", true, Into(&ServerOptions::bind)},
      {"--port", "N", "the port to listen on, 0 to 65535 (default 8080; 0: a free one)", true,
       [](ServerOptions& o, const std::vector<std::string>& values, std::string& error) {
         const std::string& text = values[0];
         int port = -1;
         // `end` must reach the end of the text, or "8080x" would pass as 8080. A number too large
         // for an int comes back in `ec`, while "-1" and "70000" parse well and are refused by the
         // range.
         const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), port);
         if (ec != std::errc{} || end != text.data() + text.size() || port < 0 || port > 65535) {
           error = "--port needs a number from 0 to 65535, not " + text;
           return false;
         }
         o.port = port;
         return true;
       }},
      {"--tls-cert", "FILE", "serve https with this certificate chain (PEM); goes with --tls-key", true,
       Into(&ServerOptions::tlsCert)},
      {"--tls-key", "FILE", "the private key (PEM) of --tls-cert", true, Into(&ServerOptions::tlsKey)},
      {"--check", "DIR",
       "tell, per identifier, what the game would do with DIR's documents and pictures; exit 0 when nothing would "
       "fail, 1 otherwise",
       false, Into(&ServerOptions::check)},
      {"--identifier", "ID",
       "with --check: check this identifier (again for more); without it, every one in DIR and the build's own",
       false,
       [](ServerOptions& o, const std::vector<std::string>& values, std::string&) {
         o.identifiers.push_back(values[0]);
         return true;
       }},
      {"--export-static", "DIR OUT",
       "copy DIR into OUT (new or empty) for a static web host, the controllers' answers as files", false,
       [](ServerOptions& o, const std::vector<std::string>& values, std::string&) {
         o.exportFrom = values[0];
         o.exportTo = values[1];
         return true;
       }},
      {"--help", "", "this text", false,
       [](ServerOptions& o, const std::vector<std::string>&, std::string&) { return o.help = true; }, "-h"},
  };
  return table;
}

// The alias is compared only when there is one; otherwise an empty argument would match the first
// entry without an alias.
const ServerOptionEntry* FindOption(const std::string& written) {
  for (const ServerOptionEntry& option : ServerOptionTable())
    if (written == option.name || (!option.alias.empty() && written == option.alias)) return &option;
  return nullptr;
}

std::string MakeServerUsage() {
  std::string text =
      "usage: rescue-config-server --content DIR [--bind ADDR] [--port N] [--tls-cert FILE --tls-key FILE]\n"
      "       rescue-config-server --check DIR [--identifier ID]...\n"
      "       rescue-config-server --export-static DIR OUT\n";
  // A new table entry gets its help lines from here, for example "--help, -h", but the three
  // command forms above are written by hand.
  for (const ServerOptionEntry& option : ServerOptionTable()) {
    std::string written(option.name);
    if (!option.alias.empty()) written.append(", ").append(option.alias);
    if (!option.arguments.empty()) written.append(" ").append(option.arguments);
    text += engine::UsageOptionLines(written, option.help);
  }
  return text;
}

}  // namespace

// The static string keeps the returned pointer valid for later callers.
const char* ServerUsage() {
  static const std::string text = MakeServerUsage();
  return text.c_str();
}

std::optional<ServerOptions> ParseServerOptions(const std::vector<std::string>& args, std::string& error) {
  ServerOptions o;
  bool servingOption = false;  // one that only serving uses
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const ServerOptionEntry* option = FindOption(a);
    if (!option) {
      error = "unknown argument " + a;
      return std::nullopt;
    }
    std::vector<std::string> values;
    for (std::size_t n = WordCount(option->arguments); values.size() < n;) {
      // An empty value is refused because the checks below read an empty field as an option that
      // was not given.
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        error = a + " needs a value";
        return std::nullopt;
      }
      // Moves `i` along with the values: after "--export-static in out" it rests on "out", and the
      // outer loop steps to the next option.
      values.push_back(args[++i]);
    }
    if (!option->apply(o, values, error)) return std::nullopt;
    // Remembered apart from the fields, since "--port 8080" leaves the port equal to its default
    // and could not be noticed afterwards.
    servingOption = servingOption || option->servingOnly;
  }
  // Comes before the combination checks because --help alone names no mode. An unknown argument or
  // a bad value anywhere on the line has already failed in the loop.
  if (o.help) return o;
  // Each comparison counts as 0 or 1, so the sum is the number of modes given: none gives 0,
  // --check with --content gives 2, and both are refused. The checks below can then assume exactly
  // one mode.
  if (!o.check.empty() + !o.content.empty() + !o.exportFrom.empty() != 1) {
    error = "give either --content DIR (serve), --check DIR (check) or --export-static DIR OUT (export)";
    return std::nullopt;
  }
  if (!o.exportFrom.empty() && (servingOption || !o.identifiers.empty())) {
    error = "--export-static takes no other option";
    return std::nullopt;
  }
  if (o.tlsCert.empty() != o.tlsKey.empty()) {
    error = "--tls-cert and --tls-key go together";
    return std::nullopt;
  }
  if (!o.check.empty() && servingOption) {
    error = "--check takes only --identifier";
    return std::nullopt;
  }
  if (!o.content.empty() && !o.identifiers.empty()) {
    error = "--identifier goes with --check";
    return std::nullopt;
  }
  return o;
}

}  // namespace rescue::server
