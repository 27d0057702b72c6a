// koyomi: the launcher on an emulated PC-98 or PC/AT, presented by a host that the environment
// chooses. A lone --help or --version is the only option; any other
// command line is the launcher's own and is passed on whole.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string_view>

#include "app/koyomi_main.h"
#include "host/common/exit_codes.h"
#include "host/common/host_settings.h"
#include "host/host_table.h"

namespace {

// The script tokens listed here repeat kNamedKeys and kForms in host/headless/script.cpp, so a new
// key or form there needs a change in this text too.
constexpr std::string_view kUsage =
    "Usage: koyomi [CONFIG]\n"
    "The menu launcher on an emulated PC-98 or PC/AT. CONFIG is the configuration file\n"
    "(menu_at.cfg in the current directory when not given).\n"
    "\n"
    "Settings, from the environment:\n"
    "  KOYOMI_MACHINE    pc98 (default) or at\n"
    "  KOYOMI_ROWS       text rows of the emulated screen, 20 to 31 (default 25)\n"
    "  KOYOMI_HOST       terminal (default on a terminal), headless or window\n"
    "  KOYOMI_CLOCK      YYYY-MM-DDTHH:MM:SS, where the emulated clock starts\n"
    "  KOYOMI_INPUT      the headless input script, inline or @PATH\n"
    "  KOYOMI_SCREEN     write the screen to this path when the run ends (a picture for .png)\n"
    "  KOYOMI_FONT       the 16-dot fonts (hex, BDF or PCF; several joined by :) for pictures\n"
    "                    and the window, Unifont after them\n"
    "                    (default /usr/share/unifont/unifont_jp.hex)\n"
    "  KOYOMI_SCALE      the window's whole-number scale, 1 to 8 (default 2)\n"
    "  KOYOMI_ASPECT     the window's picture: square pixels (default) or 4:3\n"
    "  KOYOMI_TRACE      append a line for each platform call to this path\n"
    "  KOYOMI_DRIVE_A .. KOYOMI_DRIVE_Z   host directory of each DOS drive (C: is / unless set)\n"
    "  KOYOMI_AMBIGUOUS  narrow (default), wide or ascii: ambiguous-width characters on a "
    "terminal\n"
    "  KOYOMI_TEXT       auto (default), sjis or utf-8: how menu files are read; auto takes a\n"
    "                    valid UTF-8 file with a non-ASCII character as UTF-8\n"
    "  KOYOMI_HOLIDAYS   law (default): the holidays by the law of the year shown; fixed: the\n"
    "                    fixed list of 1991 for every year\n"
    "\n"
    "Script tokens: esc enter up down left right f1..f10 space tab bs, a single character,\n"
    "shift+KEY, ctrl+LETTER, mouse:X,Y,B, click:X,Y, tick:N, at:YYYY-MM-DDTHH:MM:SS, snap:PATH;\n"
    "# starts a comment.\n"
    "\n"
    "Exit codes: 0 an entry was chosen (run menuwork.bat), 1 cancelled or a file could not be\n"
    "read, 2 a bad setting, 3 the input script ran out.\n";

// An option, when it is the only argument; false for a launcher's command line ("./--help" and
// "--help x" name a configuration file).
bool handle_option(int argc, char** argv) {
  // argc counts the program's own name, so 2 means exactly one argument. The comparisons below are
  // exact: "--HELP" is not an option and goes on to the launcher.
  if (argc != 2) return false;
  const std::string_view first = argv[1];
  if (first == "--help") {
    std::fwrite(kUsage.data(), 1, kUsage.size(), stdout);
    return true;
  }
  if (first == "--version") {
    std::fputs("koyomi " KOYOMI_VERSION "\n", stdout);
    return true;
  }
  return false;
}

int run_host(const host::HostSettings& settings, const host::ProgramEntry& program) {
  const host::HostEntry& chosen = host::chosen_host(settings.host);
  // Only a host that was asked for by name can have a null run: with an empty name chosen_host
  // returns a row that has one, or the headless row, which is always built in.
  if (chosen.run == nullptr) {
    // The name is a string_view, which carries no promise of a closing null, so its length is
    // passed as the precision, which printf wants as an int.
    std::fprintf(stderr, "koyomi: KOYOMI_HOST %.*s is not built into this koyomi\n",
                 static_cast<int>(chosen.name.size()), chosen.name.data());
    return host::kExitBadSetting;
  }
  return chosen.run(settings, program);
}

}  // namespace

int main(int argc, char** argv) {
  // Options are answered before the environment is read, so --help and --version work even when a
  // setting is bad.
  if (handle_option(argc, argv)) return EXIT_SUCCESS;
  const host::KoyomiVariables variables(environ);
  // The table's names are handed in because chosen_host expects settings.host to be empty or one
  // of them. The result holds either the settings or a message; the message case returns below,
  // before std::get asks for the settings.
  const auto settings = host::read_host_settings(
      [&variables](const char* name) { return variables(name); }, host::host_names());
  if (const auto* problem = std::get_if<std::string>(&settings)) {
    std::fprintf(stderr, "koyomi: %s\n", problem->c_str());
    return host::kExitBadSetting;
  }
  // Nothing runs yet: the host calls this closure when it is ready. It returns nothing, so the
  // exit code is the one that the chosen host's run function returns. Copying argv copies only the
  // pointer, which stays valid throughout main.
  const host::ProgramEntry program = [argc, argv] { koyomi_main(argc, argv); };
  try {
    // A std::exception that leaves the host becomes one line on stderr and the exit code of a bad
    // setting; uncaught, it would end the process through std::terminate.
    return run_host(std::get<host::HostSettings>(settings), program);
  } catch (const std::exception& failure) {  // the stand-in could not run the program
    std::fprintf(stderr, "koyomi: %s\n", failure.what());
    return host::kExitBadSetting;
  }
}
