// The stand-in's settings, read from the environment before anything runs: which machine to
// emulate, which host presents it, and what the host feeds in and writes out.
#pragma once
#include <functional>
#include <string>
#include <variant>

#include "platform/machine.h"

namespace host {

enum class HostKind { Headless, Terminal };
enum class AmbiguousWidth { Narrow, Wide, Ascii };

struct HostSettings {
  platform::MachineOptions machine;
  HostKind host = HostKind::Headless;
  bool host_given = false;                            // KOYOMI_HOST was set
  std::string input_script;                           // KOYOMI_INPUT, with @PATH already read
  std::string screen_path;                            // KOYOMI_SCREEN
  AmbiguousWidth ambiguous = AmbiguousWidth::Narrow;  // KOYOMI_AMBIGUOUS
};

// The exit codes of the stand-in itself, beside the program's own 0 and 1.
constexpr int kExitBadSetting = 2;      // a setting is wrong: nothing ran, nothing was written
constexpr int kExitInputExhausted = 3;  // the program asked for input that never came

using Getenv = std::function<const char*(const char*)>;

// The settings, or the one-line message that names the bad one.
std::variant<HostSettings, std::string> read_host_settings(const Getenv& getenv);

// The program a host runs on the current machine: returns only by throwing
// platform::ProgramExit or platform::InputExhausted.
using ProgramEntry = std::function<void()>;

// Runs the program on `machine` (made current for the run) and returns its exit code, or
// `exhausted_code` when it asked for input that never came.
int run_program(platform::Machine& machine, const ProgramEntry& program, int exhausted_code);

}  // namespace host
