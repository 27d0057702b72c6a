/*
 * Gives the tests scratch directories, whole-file reads, child processes and text conversions. A
 * child run prepares its argument and environment vectors first, then forks, resets the signals,
 * changes directory, redirects the standard streams and calls execve. run_binary waits for the
 * child and collects its output, while start_koyomi returns at once and leaves the waiting to its
 * caller. Both build the environment the same way, so settings of the developer's shell that start
 * with KOYOMI_ don't leak into a test.
 */
#include "support/test_support.h"

#include <fcntl.h>
#include <iconv.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace testing_support {

namespace fs = std::filesystem;

ScratchDir::ScratchDir() {
  // mkdtemp replaces the six X characters in place, so the pattern has to be a writable string;
  // afterwards it holds the real path.
  std::string pattern = (fs::temp_directory_path() / "koyomi-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

ScratchDir::~ScratchDir() {
  // Taking an error code keeps remove_all from throwing filesystem errors out of the destructor.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

void ScratchDir::write(const std::string& name, const std::string& bytes) const {
  fs::path p = fs::path(path_) / name;
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string ScratchDir::read(const std::string& name) const {
  return read_file(file(name));
}
bool ScratchDir::exists(const std::string& name) const {
  return file_exists(file(name));
}

std::vector<std::string> ScratchDir::entries(const std::string& name) const {
  std::vector<std::string> names;
  std::error_code ec;
  // A directory that cannot be opened sets ec, which ends the loop before its first step and gives
  // an empty list.
  for (fs::directory_iterator it(fs::path(path_) / name, ec), end; !ec && it != end;
       it.increment(ec)) {
    names.push_back(it->path().filename().string());
  }
  // Directory iteration has no defined order, so sorting is what lets tests compare the list
  // directly.
  std::sort(names.begin(), names.end());
  return names;
}

std::string dos_text(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  // For a file that did not open, this inserts nothing, and the result is an empty string.
  s << in.rdbuf();
  return s.str();
}

bool file_exists(const std::string& path) {
  return fs::exists(path);
}

bool process_running(int pid) {
  const std::string stat = read_file("/proc/" + std::to_string(pid) + "/stat");
  // The state letter follows the program name in parentheses, and that name may itself contain ")
  // ". Searching from the end finds the right one: in "12 (a) b) S 1" it is the one before S. A
  // process that is gone gives an empty text, so nothing is found.
  const size_t state = stat.rfind(") ");
  return state != std::string::npos && state + 2 < stat.size() && stat[state + 2] != 'Z';
}

namespace {

// Reads from the current offset to the end of the file; a read error also ends it, with the text
// gathered so far.
std::string drain(int fd) {
  std::string text;
  char buffer[4096];
  ssize_t n;
  while ((n = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
  return text;
}

std::vector<std::string> child_environment(const std::map<std::string, std::string>& env) {
  std::vector<std::string> result;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    // Inherited entries that env names are dropped, so no variable appears twice in the result.
    const bool overridden = env.count(entry.substr(0, entry.find('='))) > 0;
    if (entry.rfind("KOYOMI_", 0) != 0 && !overridden) result.push_back(entry);
  }
  for (const auto& [key, value] : env) result.push_back(key + "=" + value);
  return result;
}

// The argument and environment vectors execve() takes, and the strings they point into.
struct ChildCommand {
  ChildCommand(const std::string& binary, const std::vector<std::string>& args,
               const std::map<std::string, std::string>& env)
      : argv_text{binary}, env_text(child_environment(env)) {
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    // The pointers are taken only once the string vector has its final size, since growing it
    // would move the strings. For the same reason a copy of this object would point into the
    // strings of its source.
    for (std::string& a : argv_text) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : env_text) envp.push_back(e.data());
    envp.push_back(nullptr);
  }
  std::vector<std::string> argv_text, env_text;
  std::vector<char*> argv, envp;
};

// In a child about to run a program under test: the ending signals as from an interactive shell,
// whatever this test program inherited. A background job of a script starts with SIGINT and
// SIGQUIT ignored, and the programs keep what they find ignored.
void default_signals() {
  for (int signal_number : {SIGHUP, SIGINT, SIGQUIT, SIGTERM}) std::signal(signal_number, SIG_DFL);
}

}  // namespace

int start_koyomi(const std::vector<std::string>& args,
                 const std::map<std::string, std::string>& env, const std::string& cwd,
                 int terminal) {
  ChildCommand command(KOYOMI_BINARY, args, env);
  const pid_t pid = fork();
  if (pid == 0) {
    default_signals();
    // Exit code 126 means the directory could not be entered, 127 that execve failed. _exit skips
    // the exit handlers and stream buffers that the child inherited from the test program.
    if (chdir(cwd.c_str()) != 0) _exit(126);
    int fd = terminal;
    if (fd >= 0) {
      // A process can take a controlling terminal only as the leader of a session that has none,
      // so setsid has to come before TIOCSCTTY.
      setsid();
      ioctl(fd, TIOCSCTTY, 0);
    } else {
      fd = open("/dev/null", O_RDWR);
    }
    for (int standard = 0; standard < 3; ++standard) dup2(fd, standard);
    execve(command.argv[0], command.argv.data(), command.envp.data());
    _exit(127);
  }
  return pid;
}

RunResult run_koyomi(const std::vector<std::string>& args,
                     const std::map<std::string, std::string>& env, const std::string& cwd) {
  return run_binary(KOYOMI_BINARY, args, env, cwd);
}

RunResult run_binary(const std::string& binary, const std::vector<std::string>& args,
                     const std::map<std::string, std::string>& env, const std::string& cwd) {
  ChildCommand command(binary, args, env);

  // Output goes to files so a large stderr cannot block the child.
  char out_name[] = "/tmp/koyomi-out-XXXXXX";
  char err_name[] = "/tmp/koyomi-err-XXXXXX";
  int out_fd = mkstemp(out_name);
  int err_fd = mkstemp(err_name);
  pid_t pid = fork();
  if (pid == 0) {
    default_signals();
    if (chdir(cwd.c_str()) != 0) _exit(126);
    int null_fd = open("/dev/null", O_RDONLY);
    dup2(null_fd, 0);
    dup2(out_fd, 1);
    dup2(err_fd, 2);
    execve(command.argv[0], command.argv.data(), command.envp.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  RunResult result;
  // A child ended by a signal leaves exit_code at its default of -1.
  if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
  // The child's descriptors are duplicates that share their file offset with these, so after its
  // output the offset stands at the end. Without the rewind, drain would read nothing.
  lseek(out_fd, 0, SEEK_SET);
  lseek(err_fd, 0, SEEK_SET);
  result.stdout_text = drain(out_fd);
  result.stderr_text = drain(err_fd);
  close(out_fd);
  close(err_fd);
  unlink(out_name);
  unlink(err_name);
  return result;
}

std::string sjis(const std::string& utf8) {
  iconv_t cd = iconv_open("CP932", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv_open failed");
  std::string in = utf8;
  // A CP932 character takes at most two bytes and comes from at least one byte of UTF-8, so twice
  // the input is always enough room.
  std::string out(in.size() * 2 + 4, '\0');
  char* in_ptr = in.data();
  size_t in_left = in.size();
  char* out_ptr = out.data();
  size_t out_left = out.size();
  size_t rc = iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left);
  // Closed before the result is checked, so the throw below does not leak the descriptor.
  iconv_close(cd);
  if (rc == static_cast<size_t>(-1)) throw std::runtime_error("not convertible: " + utf8);
  // Cuts off the unused tail: "表" is 3 bytes in UTF-8, so out starts with 10 bytes, 8 stay unused
  // and 2 remain.
  out.resize(out.size() - out_left);
  return out;
}

namespace {

// Expects a hex digit and does not check it. Setting bit 0x20 folds capitals to lower case, so 'A'
// and 'a' both give 10.
int hex_digit(char c) {
  return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
}

}  // namespace

std::string unescape_trace(const std::string& quoted) {
  std::string bytes;
  for (size_t i = 0; i < quoted.size(); ++i) {
    // A backslash at the very end has nothing to escape and is kept as it is.
    if (quoted[i] != '\\' || i + 1 == quoted.size()) {
      bytes += quoted[i];
    } else if (quoted[i + 1] == 'x' && i + 3 < quoted.size()) {
      // For \xA2 this is 10 * 16 + 2 = 162, the byte 0xA2. The extra 3 below plus the loop's own
      // step pass all four characters.
      bytes += static_cast<char>(hex_digit(quoted[i + 2]) * 16 + hex_digit(quoted[i + 3]));
      i += 3;
    } else {
      const char c = quoted[++i];
      // Any other character stands for itself, which covers the escaped backslash and quote.
      bytes += c == 'e' ? '\x1b' : c == 'r' ? '\r' : c == 'n' ? '\n' : c;
    }
  }
  return bytes;
}

}  // namespace testing_support
