// koyomi-batch: runs a DOS batch file as the machines' command interpreter did, so that the
// launcher's menuwork.bat, and the batch file that calls the launcher, work on Linux. A lone
// --help or --version is the only option; any other command line is the batch file and its
// arguments.
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "batch/environment.h"
#include "batch/job.h"
#include "batch/job_terminal.h"

extern char** environ;

namespace {

constexpr int kExitUsage = 2;
constexpr int kExitOutOfMemory = 1;

constexpr std::string_view kUsage =
    "Usage: koyomi-batch FILE [ARGUMENTS]\n"
    "Runs the DOS batch file FILE (.BAT may be left out) with %1 .. %9 set from ARGUMENTS, as\n"
    "the machines' command interpreter did: ECHO, REM, :labels and GOTO, IF [NOT] ERRORLEVEL n,\n"
    "IF [NOT] EXIST path, IF [NOT] a==b, FOR %%v IN (set) DO, CALL, SET, SHIFT, CLS, PAUSE,\n"
    "EXIT, CD, X:, TYPE, COPY, DEL, ERASE, REN, MD, RD, DIR, VER, PATH, PROMPT, COMMAND /C,\n"
    "redirection (<, >, >>, NUL, CON) and pipes (|). A batch file named without CALL replaces\n"
    "the running one; \"koyomi\" runs the launcher beside this program; any other command goes\n"
    "to /bin/sh in the current directory, what %-expansion inserted quoted as data.\n"
    "\n"
    "Batch files are Shift_JIS with CR LF line ends; each line is run as UTF-8. Paths go through\n"
    "the emulated DOS's drive mapping (KOYOMI_DRIVE_A .. KOYOMI_DRIVE_Z; C: is / unless set).\n"
    "Ctrl+C reaches the running command; then \"Terminate batch job (Y/N)?\" asks whether to\n"
    "end the job.\n"
    "\n"
    "Exit code: the last errorlevel (a command's exit status, 128 + N after signal N); 1 when\n"
    "FILE cannot be found or read, or memory runs out; 2 for a wrong command line.\n";

// The program `name` in the runner's own directory, "" when it is not there.
std::string beside_runner(const char* name) {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return "";
  const std::filesystem::path program = self.parent_path() / name;
  return ::access(program.c_str(), X_OK) == 0 ? program.string() : "";
}

// With KOYOMI_HOST=window the desk is one window: the window desk runs the job in its place,
// when it was built. Without it the job runs here, as on a terminal, and one line says so, since
// the desk then is not what was asked for.
void run_window_desk_instead(char** argv) {
  const char* host = std::getenv("KOYOMI_HOST");
  if (host == nullptr || std::string_view(host) != "window") return;
  const std::string desk = beside_runner("koyomi-window-desk");
  if (!desk.empty()) {
    argv[0] = const_cast<char*>(desk.c_str());
    execv(desk.c_str(), argv);
  }
  std::fprintf(
      stderr,
      "koyomi-batch: no desk in one window (%s): the programs run here, the launcher in a "
      "window of its own each time\n",
      desk.empty() ? "koyomi-window-desk is not beside koyomi-batch" : std::strerror(errno));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == "--help") {
    std::fwrite(kUsage.data(), 1, kUsage.size(), stdout);
    return 0;
  }
  if (argc == 2 && std::string_view(argv[1]) == "--version") {
    std::fputs("koyomi-batch " KOYOMI_VERSION "\n", stdout);
    return 0;
  }
  if (argc < 2) {
    std::fputs("Usage: koyomi-batch FILE [ARGUMENTS]; koyomi-batch --help tells more\n", stderr);
    return kExitUsage;
  }
  run_window_desk_instead(argv);
  // The job's limits keep its memory small; should it run out all the same, the terminal's
  // modes come back as the job's terminal goes, and one line says why.
  try {
    batch::JobTerminal terminal;
    batch::Job job(batch::Environment::from(environ),
                   {.launcher = beside_runner("koyomi"), .version = KOYOMI_VERSION}, terminal);
    return job.run(argv[1], std::vector<std::string>(argv + 2, argv + argc));
  } catch (const std::bad_alloc&) {
    std::fflush(stdout);
    std::fputs("koyomi-batch: out of memory\n", stderr);
    return kExitOutOfMemory;
  }
}
