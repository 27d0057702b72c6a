// Each setting has a reader that takes its value (never empty: an empty variable counts as unset)
// and either stores it or says what is wrong with it; the first wrong one ends the reading, so
// that a run with a bad setting builds nothing and writes nothing.
#include "host/common/host_settings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>

#include "host/common/signal_hold.h"
#include "text/sjis_text.h"
#include "text/whole_file.h"

namespace host {
namespace {

using Problem = std::optional<std::string>;
using HostNames = std::span<const std::string_view>;

// An input script is typed keys; no run needs more.
constexpr size_t kMaxInputScriptBytes = size_t{16} << 20;

template <typename T>
struct Choice {
  std::string_view word;
  T value;
};

constexpr Choice<platform::Family> kMachines[] = {{"pc98", platform::Family::Pc98},
                                                  {"at", platform::Family::At}};
constexpr Choice<AmbiguousWidth> kAmbiguousWidths[] = {{"narrow", AmbiguousWidth::Narrow},
                                                       {"wide", AmbiguousWidth::Wide},
                                                       {"ascii", AmbiguousWidth::Ascii}};
constexpr Choice<platform::HolidayRules> kHolidayRules[] = {
    {"law", platform::HolidayRules::Law}, {"fixed", platform::HolidayRules::Fixed}};
constexpr Choice<bool> kAspects[] = {{"square", false}, {"4:3", true}};
constexpr std::string_view kPrefix = "KOYOMI_";
constexpr int kMinRows = 20;
constexpr int kMaxRows = 31;
// The frame's rows: ten slots and their borders. A PC-98 below them becomes a 25-line screen at
// the launcher's start; an AT keeps the rows it has.
constexpr int kFrameRows = 24;
constexpr int kMaxScale = 8;

template <typename T, size_t N>
std::optional<T> choose(const Choice<T> (&choices)[N], std::string_view value) {
  for (const Choice<T>& choice : choices) {
    if (choice.word == value) return choice.value;
  }
  return std::nullopt;
}

Problem read_machine(std::string_view value, HostSettings& settings, HostNames) {
  const auto family = choose(kMachines, value);
  if (!family) return "must be pc98 or at: " + std::string(value);
  settings.machine.family = *family;
  return std::nullopt;
}

// A number of digits alone from `low` to `high`.
std::optional<int> number_in(std::string_view value, int low, int high) {
  int number = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
  const bool whole = error == std::errc{} && end == value.data() + value.size() && value[0] != '-';
  if (!whole || number < low || number > high) return std::nullopt;
  return number;
}

Problem read_rows(std::string_view value, HostSettings& settings, HostNames) {
  const auto rows = number_in(value, kMinRows, kMaxRows);
  if (!rows) {
    return "must be " + std::to_string(kMinRows) + " to " + std::to_string(kMaxRows) + ": " +
           std::string(value);
  }
  settings.machine.rows = *rows;
  return std::nullopt;
}

// "a", "a or b", "a, b or c".
std::string either(HostNames words) {
  std::string text;
  for (size_t i = 0; i < words.size(); ++i) {
    if (i > 0) text += i + 1 == words.size() ? " or " : ", ";
    text += words[i];
  }
  return text;
}

Problem read_host(std::string_view value, HostSettings& settings, HostNames hosts) {
  if (std::find(hosts.begin(), hosts.end(), value) == hosts.end()) {
    return "must be " + either(hosts) + ": " + std::string(value);
  }
  settings.host = value;
  return std::nullopt;
}

Problem read_clock(std::string_view value, HostSettings& settings, HostNames) {
  const auto time = platform::parse_civil_time(value);
  if (!time) return "must be a date and time YYYY-MM-DDTHH:MM:SS: " + std::string(value);
  settings.machine.clock_start = *time;
  return std::nullopt;
}

// Inline, or "@PATH" for a file that holds the script.
Problem read_input(std::string_view value, HostSettings& settings, HostNames) {
  if (value[0] != '@') {
    settings.input_script = value;
    return std::nullopt;
  }
  const std::string path(value.substr(1));
  std::string text;
  if (Problem why = text::read_whole_file(path, text, kMaxInputScriptBytes))
    return "cannot read " + path + ": " + *why;
  settings.input_script = std::move(text);
  return std::nullopt;
}

// The errno of creating or writing a file at `path`, or 0. Creates nothing: a later setting
// may still be bad.
int write_error(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ignored;
  const fs::path file(path);
  const fs::path parent = file.has_parent_path() ? file.parent_path() : fs::path(".");
  if (fs::is_directory(file, ignored)) return EISDIR;
  if (fs::exists(file, ignored)) return access(path.c_str(), W_OK) == 0 ? 0 : errno;
  if (!fs::exists(parent, ignored)) return ENOENT;
  if (!fs::is_directory(parent, ignored)) return ENOTDIR;
  return access(parent.c_str(), W_OK) == 0 ? 0 : errno;
}

Problem unwritable(const std::string& path) {
  const int error = write_error(path);
  if (error == 0) return std::nullopt;
  return "cannot write " + path + ": " + std::strerror(error);
}

// A dump replaces a regular file; a FIFO or a device would block or take it at the run's end,
// so it is refused now, but for the run's own standard output and error.
Problem read_screen(std::string_view value, HostSettings& settings, HostNames) {
  settings.screen_path = value;
  if (value == text::kStandardOutput || value == text::kStandardError) return std::nullopt;
  struct stat status {};
  if (::stat(settings.screen_path.c_str(), &status) == 0 && !S_ISREG(status.st_mode) &&
      !S_ISDIR(status.st_mode)) {
    return "cannot write " + settings.screen_path + ": not a regular file";
  }
  return unwritable(settings.screen_path);
}

Problem read_trace(std::string_view value, HostSettings& settings, HostNames) {
  settings.machine.trace_path = value;
  return unwritable(settings.machine.trace_path);
}

Problem read_font(std::string_view value, HostSettings& settings, HostNames) {
  settings.font_path = value;
  return std::nullopt;
}

Problem read_scale(std::string_view value, HostSettings& settings, HostNames) {
  const auto scale = number_in(value, 1, kMaxScale);
  if (!scale) {
    return "must be a whole number from 1 to " + std::to_string(kMaxScale) + ": " +
           std::string(value);
  }
  settings.window.scale = *scale;
  return std::nullopt;
}

Problem read_aspect(std::string_view value, HostSettings& settings, HostNames) {
  const auto four_by_three = choose(kAspects, value);
  if (!four_by_three) return "must be square or 4:3: " + std::string(value);
  settings.window.four_by_three = *four_by_three;
  return std::nullopt;
}

Problem read_ambiguous(std::string_view value, HostSettings& settings, HostNames) {
  const auto width = choose(kAmbiguousWidths, value);
  if (!width) return "must be narrow, wide or ascii: " + std::string(value);
  settings.ambiguous = *width;
  settings.ambiguous_given = true;
  return std::nullopt;
}

Problem read_text(std::string_view value, HostSettings& settings, HostNames) {
  const auto encoding = text::text_encoding_named(value);
  if (!encoding) return "must be auto, sjis or utf-8: " + std::string(value);
  settings.machine.text.encoding = *encoding;
  return std::nullopt;
}

Problem read_holidays(std::string_view value, HostSettings& settings, HostNames) {
  const auto rules = choose(kHolidayRules, value);
  if (!rules) return "must be law or fixed: " + std::string(value);
  settings.machine.holidays = *rules;
  return std::nullopt;
}

struct Setting {
  const char* name;
  Problem (*read)(std::string_view value, HostSettings& settings, HostNames hosts);
};

constexpr Setting kSettings[] = {
    {"KOYOMI_MACHINE", read_machine},   {"KOYOMI_ROWS", read_rows},
    {"KOYOMI_HOST", read_host},         {"KOYOMI_CLOCK", read_clock},
    {"KOYOMI_INPUT", read_input},       {"KOYOMI_SCREEN", read_screen},
    {"KOYOMI_TRACE", read_trace},       {"KOYOMI_AMBIGUOUS", read_ambiguous},
    {"KOYOMI_FONT", read_font},         {"KOYOMI_TEXT", read_text},
    {"KOYOMI_HOLIDAYS", read_holidays}, {"KOYOMI_SCALE", read_scale},
    {"KOYOMI_ASPECT", read_aspect},
};

}  // namespace

std::variant<HostSettings, std::string> read_host_settings(const Getenv& getenv,
                                                           HostNames host_names) {
  HostSettings settings;
  for (const Setting& setting : kSettings) {
    const char* value = getenv(setting.name);
    if (value == nullptr || *value == '\0') continue;
    if (Problem problem = setting.read(value, settings, host_names)) {
      return std::string(setting.name) + " " + *problem;
    }
  }
  if (settings.machine.family == platform::Family::At && settings.machine.rows < kFrameRows) {
    return "KOYOMI_ROWS must be " + std::to_string(kFrameRows) + " to " + std::to_string(kMaxRows) +
           " in AT mode, where the frame needs " + std::to_string(kFrameRows) +
           " rows: " + std::to_string(settings.machine.rows);
  }
  settings.machine.drives = text::DriveMap::from_environment(getenv);
  settings.machine.text.encoder = text::unicode_to_sjis;
  settings.machine.writing_hold = hold_ending_signals;
  return settings;
}

// Only the entries that begin with the prefix are measured: most differ at their first byte.
KoyomiVariables::KoyomiVariables(char** environment) {
  for (char** entry = environment; *entry != nullptr; ++entry) {
    const char* text = *entry;
    if (text[0] != kPrefix[0] || std::strncmp(text, kPrefix.data(), kPrefix.size()) != 0) continue;
    if (const char* equals = std::strchr(text, '=')) {
      variables_.push_back({{text, static_cast<size_t>(equals - text)}, equals + 1});
    }
  }
}

const char* KoyomiVariables::operator()(const char* name) const {
  const std::string_view wanted = name;
  if (!wanted.starts_with(kPrefix)) return std::getenv(name);
  for (const Variable& variable : variables_) {
    if (variable.name == wanted) return variable.value;
  }
  return nullptr;
}

}  // namespace host
