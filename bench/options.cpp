/*
 * Turns the argument list into Options, starting from the caller's defaults. Plain flags are
 * handled in the loop; an option with a value is looked up in a table whose setter checks the
 * value and stores it. The first bad argument ends the parsing with a message in `error`.
 */
#include "options.h"

#include <charconv>
#include <cstdio>
#include <functional>
#include <map>

namespace bench {
namespace {

// The whole text must be a number within low to high: "5x", "+5", an empty text and a value too
// large for int are all refused, and `out` is then left as it was.
bool parse_count(const std::string& text, int low, int high, int& out) {
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return false;
  if (value < low || value > high) return false;
  out = value;
  return true;
}

using Setter = std::function<bool(Options&, const std::string&)>;

// Built at the first call and kept. A path setter stores the value and then refuses it if it is
// empty.
const std::map<std::string, Setter>& valued_options() {
  static const std::map<std::string, Setter> table = {
      {"--rounds",
       [](Options& o, const std::string& v) { return parse_count(v, 1, 99, o.rounds); }},
      {"--idle-seconds",
       [](Options& o, const std::string& v) { return parse_count(v, 1, 600, o.idle_seconds); }},
      {"--quiet-ms",
       [](Options& o, const std::string& v) { return parse_count(v, 10, 5000, o.quiet_ms); }},
      {"--koyomi", [](Options& o, const std::string& v) { return !(o.koyomi = v).empty(); }},
      {"--reference", [](Options& o, const std::string& v) { return !(o.reference = v).empty(); }},
      {"--examples", [](Options& o, const std::string& v) { return !(o.examples = v).empty(); }},
      {"--batch", [](Options& o, const std::string& v) { return !(o.batch = v).empty(); }},
  };
  return table;
}

}  // namespace

// `error` must be empty on entry, since the loop tests it after each valued option.
std::optional<Options> parse_options(const std::vector<std::string>& args, Options defaults,
                                     std::string& error) {
  Options options = std::move(defaults);
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--verbose") {
      options.verbose = true;
      continue;
    }
    if (args[i] == "--desk-only") {
      options.desk_only = true;
      continue;
    }
    // Leaves `error` untouched, which lets the caller tell a request for help from a bad argument.
    if (args[i] == "--help") return std::nullopt;
    auto option = valued_options().find(args[i]);
    // The order matters: `++i` is reached only once a value is known to follow. For "--rounds 0"
    // it moves `i` to the "0", so args[i - 1] names --rounds in the message.
    if (option == valued_options().end())
      error = "unknown argument " + args[i];
    else if (i + 1 == args.size())
      error = args[i] + " needs a value";
    else if (!option->second(options, args[++i]))
      error = "bad value for " + args[i - 1];
    if (!error.empty()) return std::nullopt;
  }
  // When an option is given twice, the later value has replaced the earlier one.
  return options;
}

void print_usage(const char* program) {
  std::printf(
      "usage: %s [--rounds N] [--idle-seconds N] [--quiet-ms N] [--verbose] [--desk-only]\n"
      "          [--koyomi PATH] [--reference PATH] [--examples DIR] [--batch PATH]\n"
      "Runs the launcher (both machine modes), dialog, whiptail and a one-frame reference\n"
      "program side by side in 80x25 pseudo-terminals and prints the medians; then the desk:\n"
      "koyomi-batch running the launcher, a child's exit to the menu's full screen again.\n",
      program);
}

}  // namespace bench
