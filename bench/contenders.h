// The programs the benchmark runs side by side: the launcher in both machine modes, the two
// menu peers given the launcher's own menu, and the one-frame reference program.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "menu_titles.h"
#include "pty_session.h"

namespace bench {

struct Contender {
  std::string name;
  bool is_peer = true;  // the launcher's contenders are measured against the peers
  std::string missing;  // why it cannot run; empty when it can
  Launch launch;
  std::function<void()> prepare;  // runs before every start (fresh files for the launcher)
};

struct ContenderPaths {
  std::string koyomi;     // the launcher binary
  std::string reference;  // the reference program
  std::string examples;   // directory with menu_at.cfg and its definition file
  std::string scratch;    // private directory the launcher runs in
};

std::vector<Contender> make_contenders(const ContenderPaths& paths, const MenuTitles& menu);

// The environment every contender gets: the benchmark's own, with the terminal type, a UTF-8
// locale and truecolor fixed, and settings that would change a contender's behaviour removed.
std::vector<std::string> contender_environment();

}  // namespace bench
