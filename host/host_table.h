// The hosts this koyomi knows, by the name KOYOMI_HOST gives them. A new host is a directory in
// host/ with its library, and one row in host_table.cpp.
#pragma once
#include <span>
#include <string_view>
#include <vector>

#include "host/common/host_settings.h"

namespace host {

struct HostEntry {
  std::string_view name;
  // Presents one run of the program and returns its exit code; null when this koyomi was built
  // without the host.
  int (*run)(const HostSettings& settings, const ProgramEntry& program);
  // With KOYOMI_HOST unset: true when this host should present the run. Null: only when no
  // other host wants to, as the first row's fallback.
  bool (*wanted)();
};

std::span<const HostEntry> hosts();
std::vector<std::string_view> host_names();
// The host KOYOMI_HOST names (`name` from host_names()), or with `name` empty the first host that
// wants the run, else the first row.
const HostEntry& chosen_host(std::string_view name);

}  // namespace host
