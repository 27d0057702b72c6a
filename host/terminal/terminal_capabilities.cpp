#include "host/terminal/terminal_capabilities.h"

#include <curses.h>
#include <term.h>

namespace host::terminal {
namespace {

using platform::KeyEvent;
using platform::KeyName;

struct KeyCapability {
  const char* name;
  KeyEvent key;
};

// F11 and F12 serve as SHIFT+F1 and SHIFT+F2, which the emulated keyboards have and they lack.
const KeyCapability key_capabilities[] = {
    {"kf1", {KeyName::F1}},      {"kf2", {KeyName::F2}},           {"kf3", {KeyName::F3}},
    {"kf4", {KeyName::F4}},      {"kf5", {KeyName::F5}},           {"kf6", {KeyName::F6}},
    {"kf7", {KeyName::F7}},      {"kf8", {KeyName::F8}},           {"kf9", {KeyName::F9}},
    {"kf10", {KeyName::F10}},    {"kf11", {KeyName::F1, 0, true}}, {"kf12", {KeyName::F2, 0, true}},
    {"kcuu1", {KeyName::Up}},    {"kcud1", {KeyName::Down}},       {"kcub1", {KeyName::Left}},
    {"kcuf1", {KeyName::Right}}, {"kent", {KeyName::KeypadEnter}},
};

// A string capability, or "" when the terminal has none.
std::string string_capability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return "";
  return value;
}

}  // namespace

TerminalCapabilities read_terminal_capabilities(int out_fd) {
  TerminalCapabilities capabilities;
  int error = 0;
  if (setupterm(nullptr, out_fd, &error) != OK) return capabilities;
  const int colours = tigetnum("colors");
  capabilities.colours = colours >= 0 ? colours : 0;
  for (const KeyCapability& capability : key_capabilities) {
    const std::string sequence = string_capability(capability.name);
    // Only escape sequences: a key that sends a plain control code is decoded as that code.
    if (sequence.size() > 1 && sequence[0] == '\x1b') capabilities.keys[sequence] = capability.key;
  }
  del_curterm(cur_term);
  return capabilities;
}

}  // namespace host::terminal
