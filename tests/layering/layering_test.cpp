// The layering, checked over every include of the program, the platform, the text library, the
// hosts and the batch runner: a layer includes only itself and the layers below it, a host sees
// the machine only through platform/machine/machine.h and machine/ only through the platform's
// services, and the program's own code includes nothing but the standard library.
//
//   app -> menu -> calendar -> console -> machine -> platform -> text
//   platform/: rom -> dos -> machine -> console -> devices (a room each; none in platform/ itself)
//   host/main.cpp, host/host_table.* -> host/<name>/ -> host/pixel/ -> host/common/ -> platform
//   batch/ -> text; the hosts may use text as well
//   host/window_desk/ -> host/window/, batch/, app/: the desk in one window composes them
//
// Any directory not named here is outside the rules (tests, bench, fuzz, examples).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Layer {
  std::string name;
  std::vector<std::string> may_include;  // layers; "host/*" any host directory
  bool standard_library_only = false;    // angle includes of the C++ standard library alone
};

const std::vector<Layer>& layers() {
  static const std::vector<Layer> table = {
      {"text", {}},
      {"platform/devices", {"text"}},
      {"platform/console", {"platform/devices", "text"}},
      {"platform/machine", {"platform/console", "platform/devices", "text"}},
      {"platform/dos", {"platform/machine", "platform/console", "platform/devices", "text"}},
      {"platform/rom",
       {"platform/dos", "platform/machine", "platform/console", "platform/devices", "text"}},
      {"machine", {"platform/*"}, true},
      {"console", {"machine"}, true},
      {"calendar", {"console", "machine"}, true},
      {"menu", {"calendar", "console", "machine"}, true},
      {"app", {"menu", "calendar", "console", "machine"}, true},
      {"host/common", {"platform/*", "text"}},
      {"host/pixel", {"host/common", "platform/*", "text"}},
      // The desk in one window composes the runner's job, the launcher and the window host.
      {"host/window_desk",
       {"host/window", "host/common", "host/pixel", "batch", "app", "platform/*", "text"}},
      {"host/*", {"host/common", "host/pixel", "platform/*", "text"}},  // each host: itself too
      {"host", {"host/*", "app", "platform/*", "text"}},  // main.cpp and the host table
      {"batch", {"text"}},                                // the batch runner's wing
  };
  return table;
}

// Headers of a lower layer that a layer must still not include.
struct Forbidden {
  std::string layer_prefix;
  std::string header;
};
const Forbidden forbidden[] = {
    {"host",
     "platform/machine/machine_devices.h"},  // a host reaches the machine through its interface
    {"machine", "platform/machine/machine_devices.h"},  // machine/ through the platform's services
};

// Libraries only a host may include.
const std::string host_only_libraries = "curses|ncurses|SDL|png";

// The layer of a path relative to the tree: "menu", "host" (files directly in host/),
// "host/terminal", "platform/dos" ...; "" outside the rules. A file directly in platform/ belongs
// to no room: "platform", which may include nothing.
std::string layer_of(const fs::path& relative) {
  auto part = relative.begin();
  if (part == relative.end()) return "";
  const std::string top = part->string();
  if (top == "host" || top == "platform") {
    ++part;
    if (part == relative.end() || std::next(part) == relative.end()) return top;
    return top + "/" + part->string();
  }
  for (const Layer& layer : layers()) {
    if (layer.name == top) return top;
  }
  return "";
}

// The rules of a layer; a host directory the table does not name has those of "host/*", any
// other layer it does not name (a file directly in platform/, a room it does not know) none.
const Layer& rules_of(const std::string& layer) {
  static const Layer no_rules;
  const Layer* any_host = nullptr;
  for (const Layer& rules : layers()) {
    if (rules.name == layer) return rules;
    if (rules.name == "host/*") any_host = &rules;
  }
  return layer.rfind("host/", 0) == 0 ? *any_host : no_rules;
}

// "X/*" in a rule stands for any directory in X.
bool allowed(const std::string& from, const std::string& to) {
  if (to.empty()) return false;  // a quoted include must name its layer
  if (from == to) return true;
  for (const std::string& may : rules_of(from).may_include) {
    if (may == to) return true;
    if (may.ends_with("/*") && to.rfind(may.substr(0, may.size() - 1), 0) == 0) return true;
  }
  return false;
}

bool standard_header(const std::string& name) {
  return name.find_first_of("./") == std::string::npos;
}

// One line per include against the layering, "path:line: why", in path order.
std::vector<std::string> check_tree(const fs::path& root) {
  static const std::regex include_line(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  static const std::regex window_header("^(" + host_only_libraries + ")");
  std::vector<fs::path> files;
  for (const char* top :
       {"text", "platform", "machine", "console", "calendar", "menu", "app", "host", "batch"}) {
    if (!fs::is_directory(root / top)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
      const std::string ext = entry.path().extension().string();
      if (entry.is_regular_file() && (ext == ".cpp" || ext == ".h" || ext == ".c"))
        files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  std::vector<std::string> found;
  for (const fs::path& file : files) {
    const fs::path relative = fs::relative(file, root);
    const std::string from = layer_of(relative);
    if (from.empty()) continue;
    std::ifstream in(file);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
      ++number;
      std::smatch m;
      if (!std::regex_search(line, m, include_line)) continue;
      const std::string header = m[2];
      const std::string where = relative.string() + ":" + std::to_string(number) + ": ";
      if (m[1] == "<") {
        if (rules_of(from).standard_library_only && !standard_header(header))
          found.push_back(where + "<" + header + "> is not the standard library");
        else if (std::regex_search(header, window_header) && from.rfind("host", 0) != 0)
          found.push_back(where + "<" + header + "> belongs to a host");
        continue;
      }
      if (!allowed(from, layer_of(fs::path(header)))) {
        found.push_back(where + "\"" + header + "\" is against the layering");
        continue;
      }
      for (const Forbidden& f : forbidden) {
        if (from.rfind(f.layer_prefix, 0) == 0 && header == f.header)
          found.push_back(where + "\"" + header + "\" is the machine's inside");
      }
    }
  }
  return found;
}

TEST(Layering, TheSourceTreeKeepsIt) {
  const std::vector<std::string> found = check_tree(KOYOMI_SOURCE_DIR);
  EXPECT_TRUE(found.empty()) << testing::PrintToString(found);
}

TEST(Layering, EveryKindOfBreachIsFound) {
  const std::vector<std::string> expected = {
      "batch/reaches_in.cpp:2: \"host/common/host_settings.h\" is against the layering",
      "batch/reaches_in.cpp:3: \"app/config_file.h\" is against the layering",
      "console/uses_curses.cpp:2: <curses.h> is not the standard library",
      "host/terminal/reaches_in.cpp:2: \"platform/machine/machine_devices.h\" is the machine's "
      "inside",
      "host/terminal/reaches_in.cpp:3: \"menu/select_slot.h\" is against the layering",
      "machine/reaches_in.cpp:2: \"platform/machine/machine_devices.h\" is the machine's inside",
      "menu/reaches_up.cpp:3: \"app/config_file.h\" is against the layering",
      "platform/console/reaches_up.cpp:2: \"platform/machine/machine.h\" is against the layering",
      "platform/devices/reaches_up.cpp:2: \"platform/machine/display.h\" is against the layering",
      "platform/dos/reaches_up.cpp:2: \"platform/rom/library_hardware.h\" is against the layering",
      "platform/loose.cpp:2: \"text/sjis.h\" is against the layering",
      "platform/machine/reaches_up.cpp:2: \"platform/dos/dos_state.h\" is against the layering",
      "platform/rom/reaches_up.cpp:3: \"machine/dos_services.h\" is against the layering",
      "platform/rom/reaches_up.cpp:5: <SDL2/SDL.h> belongs to a host",
      "text/reaches_up.cpp:2: \"platform/machine/machine.h\" is against the layering",
  };
  EXPECT_EQ(check_tree(fs::path(KOYOMI_SOURCE_DIR) / "tests/layering/bad_tree"), expected);
}

}  // namespace
