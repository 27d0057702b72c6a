// The stand-in's settings, read from the environment before anything runs: which machine to
// emulate, which host presents it, and what the host feeds in and writes out.
#pragma once
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "host/common/program_run.h"
#include "platform/machine/machine.h"

namespace host {

enum class AmbiguousWidth { Narrow, Wide, Ascii };

// How the window host shows the picture: a whole-number scale (KOYOMI_SCALE, 1 to 8) and the
// picture's shape (KOYOMI_ASPECT: "square" pixels, or "4:3", the shape of the machines' monitors).
// Read with the other settings, so that a bad one stops every host alike.
struct WindowOptions {
  int scale = 2;
  bool four_by_three = false;
};

struct HostSettings {
  platform::MachineOptions machine;
  std::string host;                                   // KOYOMI_HOST; empty when not set
  std::string input_script;                           // KOYOMI_INPUT, with @PATH already read
  std::string screen_path;                            // KOYOMI_SCREEN
  std::string font_path;                              // KOYOMI_FONT; empty for the default
  AmbiguousWidth ambiguous = AmbiguousWidth::Narrow;  // KOYOMI_AMBIGUOUS
  bool ambiguous_given = false;                       // KOYOMI_AMBIGUOUS was set
  WindowOptions window;                               // KOYOMI_SCALE, KOYOMI_ASPECT
};

using Getenv = std::function<const char*(const char*)>;

// The environment's KOYOMI_ variables, found in one pass over `environment` (as `environ`, ended
// by a null entry): the settings look up some forty names, and getenv would walk the whole
// environment for each. Reading a name is as getenv then was: the first entry of that name wins.
// Other names are handed to std::getenv.
class KoyomiVariables {
 public:
  explicit KoyomiVariables(char** environment);
  const char* operator()(const char* name) const;

 private:
  struct Variable {
    std::string_view name;
    const char* value;
  };
  std::vector<Variable> variables_;  // in the environment's order
};

// The settings, or the one-line message that names the bad one. `host_names` are the hosts
// KOYOMI_HOST may name.
std::variant<HostSettings, std::string> read_host_settings(
    const Getenv& getenv, std::span<const std::string_view> host_names);

}  // namespace host
