// Helpers shared by the test programs: scratch directories, files, and runs of build/koyomi.
#pragma once
#include <map>
#include <string>
#include <vector>

namespace testing_support {

// A fresh directory under the system's temporary directory, removed with everything in it when
// the object goes.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  // Writes bytes exactly as given (use "\r\n" for DOS line ends); creates parent directories.
  void write(const std::string& name, const std::string& bytes) const;
  std::string read(const std::string& name) const;  // "" when missing
  bool exists(const std::string& name) const;
  // The names in the directory `name` ("" for the scratch directory itself), sorted.
  std::vector<std::string> entries(const std::string& name = "") const;

 private:
  std::string path_;
};

// DOS text: each line followed by CR LF.
std::string dos_text(const std::vector<std::string>& lines);

std::string read_file(const std::string& path);  // "" when missing
bool file_exists(const std::string& path);
// Whether the process runs: there, and not a zombie that no one has reaped yet.
bool process_running(int pid);

struct RunResult {
  int exit_code = -1;  // -1: did not exit normally
  std::string stdout_text;
  std::string stderr_text;
};

// Runs `binary` with exactly these arguments (after argv[0]) and environment additions, in
// `cwd`, standard input from /dev/null.
RunResult run_binary(const std::string& binary, const std::vector<std::string>& args,
                     const std::map<std::string, std::string>& env, const std::string& cwd);

// Runs build/koyomi with exactly these arguments (after argv[0]) and environment additions, in
// `cwd`. The environment is the test's own minus every KOYOMI_ setting, plus `env`.
RunResult run_koyomi(const std::vector<std::string>& args,
                     const std::map<std::string, std::string>& env, const std::string& cwd);

// Starts build/koyomi as run_koyomi does, without waiting for it, and returns its pid. Its
// standard input, output and error are `terminal` (a pseudo-terminal's slave, which becomes the
// controlling terminal of the child's new session) or, with -1, /dev/null.
int start_koyomi(const std::vector<std::string>& args,
                 const std::map<std::string, std::string>& env, const std::string& cwd,
                 int terminal = -1);

// The bytes of a trace's quoted text (without its quotes), its escapes undone: \e \r \n \\ \"
// and \xNN.
std::string unescape_trace(const std::string& quoted);

// Shift_JIS text from a UTF-8 literal, for fixtures with Japanese text (via iconv).
std::string sjis(const std::string& utf8);

}  // namespace testing_support
