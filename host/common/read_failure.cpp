#include "host/common/read_failure.h"

#include <cerrno>
#include <cstring>

#include "host/common/exit_codes.h"
#include "host/common/screen_dump.h"

namespace host {
namespace {

struct ReadMessage {
  const char* on_screen;
  const char* file;
  const char* when_missing;  // the way forward when there is no such file, or nullptr
};

constexpr ReadMessage kReadMessages[] = {
    {"ERR cfg read", "the configuration file",
     " (koyomi-desk makes a desk of your own and runs it; or name one: koyomi CONFIG)"},
    {"ERR ini read", "the last-selection file", nullptr},
    {"ERR def read", "the menu definition file", nullptr},
};

// The message of a failed read that the screen shows, if any.
const ReadMessage* message_on_screen(const platform::DisplayView& view) {
  for (int row = 0; row < view.rows; ++row) {
    const std::string text = screen_dump_row(view, row);
    for (const ReadMessage& message : kReadMessages) {
      if (text.find(message.on_screen) != std::string::npos) return &message;
    }
  }
  return nullptr;
}

// The host path when the DOS path resolved to one; a path that did not resolve is missing.
std::string reason(const platform::FailedOpen& failure) {
  const std::string& path = failure.host_path.empty() ? failure.dos_path : failure.host_path;
  return path + ": " + (failure.detail.empty() ? std::strerror(failure.error) : failure.detail);
}

}  // namespace

std::optional<std::string> read_failure_message(const platform::Machine& machine, int exit_code) {
  if (exit_code != kExitFailedRead) return std::nullopt;
  const ReadMessage* message = message_on_screen(machine.view());
  if (message == nullptr) return std::nullopt;
  std::string line = std::string(message->on_screen) + ": cannot read " + message->file;
  const auto& failure = machine.last_failed_open();
  if (failure) line += " " + reason(*failure);
  if (message->when_missing && failure && failure->error == ENOENT) line += message->when_missing;
  return line;
}

std::vector<std::string> write_failure_messages(const platform::Machine& machine) {
  std::vector<std::string> lines;
  for (const platform::FailedOpen& failure : machine.failed_writes())
    lines.push_back("cannot write " + reason(failure));
  return lines;
}

}  // namespace host
