// The batch runner's line parser and expander take any bytes as a batch file: percent
// expansion, redirection, pipes, FOR, IF, CALL, GOTO and the internal commands run, never a
// crash, a hang or memory without bound. Host programs are never started (this file stands in
// for the one place the runner starts processes), and the job runs with the fuzzer's working
// directory made the process's root, so that no file command can reach a file of the machine.
// So libFuzzer's own paths (the corpus, what it finds) must be relative to that directory.
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "batch/child_process.h"
#include "batch/environment.h"
#include "batch/job.h"
#include "batch/job_terminal.h"

namespace batch {

// No process is ever started: each host command is one that could not be.
void start_children_in_own_sessions(bool) {}
pid_t start_shell_command(const std::string&, const std::vector<std::string>&,
                          const ChildStreams&) {
  return -1;
}
int wait_for_child(pid_t, bool* by_signal) {
  if (by_signal != nullptr) *by_signal = false;
  return 127;
}
std::string shell_quoted(const std::string& text) {
  return text;
}

}  // namespace batch

namespace {

constexpr size_t kLineBudget = 500;  // GOTO loops end; every other form ends by itself

std::FILE* null_output = nullptr;

// The working directory as "/", with drives C: and D: of their own in it.
void enter_scratch_root() {
  null_output = std::fopen("/dev/null", "w");
  const int null_input = ::open("/dev/null", O_RDONLY);
  if (null_output == nullptr || null_input < 0 || ::dup2(null_input, STDIN_FILENO) < 0) {
    std::abort();
  }
  // Without root, namespaces of its own make the chroot allowed; without either the fuzzer does
  // not run at all.
  if (::geteuid() != 0 && ::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) std::abort();
  if (::chroot(".") != 0 || ::chdir("/") != 0) std::abort();
}

void fresh_drives() {
  std::error_code ignored;
  for (const char* drive : {"/drive_c", "/drive_d"}) {
    std::filesystem::remove_all(drive, ignored);
    std::filesystem::create_directories(std::string(drive) + "/MENU", ignored);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  enter_scratch_root();
  return 0;
}

// The job's terminal, made with the signal actions it would install undone: libFuzzer's alarm
// and the sanitizers' fault handlers must stay theirs, or a finding would end the fuzzer unseen.
batch::JobTerminal& job_terminal() {
  static struct sigaction before[NSIG];
  for (int signal = 1; signal < NSIG; ++signal) sigaction(signal, nullptr, &before[signal]);
  static batch::JobTerminal terminal;
  for (int signal = 1; signal < NSIG; ++signal) sigaction(signal, &before[signal], nullptr);
  return terminal;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static batch::JobTerminal& terminal = job_terminal();
  fresh_drives();
  if (::chdir("/drive_c/MENU") != 0) return 0;
  if (std::FILE* file = std::fopen("FUZZ.BAT", "wb")) {
    std::fwrite(data, 1, size, file);
    std::fclose(file);
  }
  char drive_c[] = "KOYOMI_DRIVE_C=/drive_c";
  char drive_d[] = "KOYOMI_DRIVE_D=/drive_d";
  char path[] = "PATH=/drive_c/BIN";
  char* entries[] = {drive_c, drive_d, path, nullptr};
  batch::Job job(batch::Environment::from(entries),
                 {.launcher = "",
                  .out = null_output,
                  .err = null_output,
                  .in = STDIN_FILENO,
                  .version = "0",
                  .line_budget = kLineBudget},
                 terminal);
  job.run("FUZZ", {"one", "two"});
  if (::chdir("/") != 0) std::abort();  // where libFuzzer's relative paths start
  return 0;
}

// Leak checking reads /proc, which the new root does not hold.
extern "C" const char* __asan_default_options() {
  return "detect_leaks=0";
}
