// The work files survive what can happen to a run: a SIGKILL or SIGTERM in the middle of a large
// batch file, a terminal closed at any moment, a full disk. Each file is always the old one or
// the whole new one.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "launcher_run.h"

namespace launcher_e2e {
namespace {

using namespace std::chrono_literals;
using testing_support::ScratchDir;

// Waits for the child; nothing when it has not ended after `timeout` (it is then killed).
std::optional<int> wait_status(pid_t pid, std::chrono::milliseconds timeout = 10s) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > end) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return std::nullopt;
    }
    std::this_thread::sleep_for(2ms);
  }
  return status;
}

// Names in the directory other than the two work files and the fixture's own.
std::vector<std::string> strays(const ScratchDir& dir) {
  std::vector<std::string> names;
  for (const std::string& name : dir.entries()) {
    if (name != "menu.cfg" && name != "menu.def" && name != "menu_lt.ini" &&
        name != "menuwork.bat" && name != "trace" && name != "trace.txt" && name != "screen.txt") {
      names.push_back(name);
    }
  }
  return names;
}

// Slot 1 of this menu writes a batch file of about 240 kB, in some 1500 writes.
class LargeBatch : public testing::Test {
 protected:
  LargeBatch() {
    std::string definition = "#01\r\n Large\r\n";
    for (int i = 0; i < 1500; ++i) {
      definition += "echo " + std::to_string(i) + " " + std::string(150, 'k') + "\r\n";
    }
    scratch.dir().write("menu.def", definition);
    scratch.dir().write("menuwork.bat", old_batch);
    const LauncherRun run = scratch.run("pc98", 25, "enter");
    EXPECT_EQ(run.exit_code, 0);
    fresh_batch = run.batch;
    EXPECT_GT(fresh_batch.size(), 200'000u);
    scratch.dir().write("menuwork.bat", old_batch);
  }

  // Starts a run that chooses slot 1 with its trace on a FIFO, waits until the trace has shown
  // `writes` writes of the batch file (after_close: its close), sends `signal_number`, and
  // returns the run's status.
  int signal_after(int writes, int signal_number) {
    const std::string fifo = scratch.dir().file("trace");
    unlink(fifo.c_str());
    EXPECT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const pid_t pid = testing_support::start_koyomi({scratch.dir().file("menu.cfg")},
                                                    {{"KOYOMI_HOST", "headless"},
                                                     {"KOYOMI_INPUT", "enter"},
                                                     {"KOYOMI_CLOCK", "1991-05-06T10:00:00"},
                                                     {"KOYOMI_TRACE", fifo}},
                                                    scratch.dir().path());
    const int trace = open(fifo.c_str(), O_RDONLY);
    fcntl(trace, F_SETPIPE_SZ, 4096);  // so the run keeps close behind what is read
    std::string pending;
    int seen = 0;
    bool in_batch = false, sent = false;
    char bytes[512];
    ssize_t n;
    while (!sent && (n = read(trace, bytes, sizeof bytes)) > 0) {
      pending.append(bytes, static_cast<size_t>(n));
      for (size_t end; !sent && (end = pending.find('\n')) != std::string::npos;) {
        const std::string line = pending.substr(0, end);
        pending.erase(0, end + 1);
        if (line.find("menuwork.bat") != std::string::npos) in_batch = true;
        if (in_batch && line.rfind("dos_write", 0) == 0) ++seen;
        const bool closed = line.rfind("dos_close", 0) == 0;
        if (in_batch && (writes == after_close ? closed : seen >= writes)) {
          kill(pid, signal_number);
          sent = true;
        }
      }
    }
    while (read(trace, bytes, sizeof bytes) > 0) {  // a held signal lets the run finish the file
    }
    close(trace);
    const std::optional<int> status = wait_status(pid);
    EXPECT_TRUE(status.has_value());
    return status.value_or(-1);
  }

  static constexpr int after_close = -1;
  LauncherScratch scratch;
  const std::string old_batch = "old batch\r\n";
  std::string fresh_batch;
};

TEST_F(LargeBatch, AKillAtAnyPointOfTheWriteLeavesTheOldOrTheNewFile) {
  int old_seen = 0, new_seen = 0;
  std::vector<int> points;
  for (int writes = 0; writes <= 1500; writes += 75) points.push_back(writes);
  points.push_back(after_close);
  for (int writes : points) {
    SCOPED_TRACE(testing::Message() << "killed after " << writes << " writes");
    const int status = signal_after(writes, SIGKILL);
    // After the close the run may end before the kill comes.
    ASSERT_TRUE(WIFSIGNALED(status) || (writes == after_close && WIFEXITED(status))) << status;
    const std::string batch = scratch.dir().read("menuwork.bat");
    EXPECT_TRUE(batch == old_batch || batch == fresh_batch) << batch.size() << " bytes";
    old_seen += batch == old_batch;
    new_seen += batch == fresh_batch;
    scratch.dir().write("menuwork.bat", old_batch);
    for (const std::string& name : strays(scratch.dir())) unlink(scratch.dir().file(name).c_str());
  }
  EXPECT_GT(old_seen, 0) << "no kill came during the write";
  EXPECT_GT(new_seen, 0) << "no kill came after the close";
  std::printf("[          ] %d kills left the old file, %d the new one\n", old_seen, new_seen);
}

// SIGTERM, SIGINT and SIGHUP that come during the write end the run once the file is whole.
TEST_F(LargeBatch, AnEndingSignalDuringTheWriteWaitsUntilTheFileIsWhole) {
  for (int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
    for (int writes : {1, 700, 1400}) {
      SCOPED_TRACE(testing::Message() << sigabbrev_np(signal_number) << " after " << writes);
      const int status = signal_after(writes, signal_number);
      ASSERT_TRUE(WIFSIGNALED(status));
      EXPECT_EQ(WTERMSIG(status), signal_number);
      EXPECT_EQ(scratch.dir().read("menuwork.bat"), fresh_batch);
      EXPECT_TRUE(strays(scratch.dir()).empty());
      scratch.dir().write("menuwork.bat", old_batch);
    }
  }
}

// Work files that are symbolic links are replaced by files of their own; what they pointed to
// is never written.
TEST(WorkFiles, LinksAreReplacedNotWrittenThrough) {
  LauncherScratch scratch;
  scratch.dir().write("elsewhere/precious.txt", "precious\n");
  ASSERT_EQ(symlink(scratch.dir().file("elsewhere/precious.txt").c_str(),
                    scratch.dir().file("menuwork.bat").c_str()),
            0);
  ASSERT_EQ(symlink("elsewhere/none.ini", scratch.dir().file("menu_lt.ini").c_str()), 0);
  const LauncherRun run = scratch.run("pc98", 25, "down enter");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(scratch.dir().read("elsewhere/precious.txt"), "precious\n");
  EXPECT_FALSE(scratch.dir().exists("elsewhere/none.ini"));
  for (const char* name : {"menuwork.bat", "menu_lt.ini"}) {
    struct stat status {};
    ASSERT_EQ(lstat(scratch.dir().file(name).c_str(), &status), 0);
    EXPECT_TRUE(S_ISREG(status.st_mode)) << name;
  }
  EXPECT_EQ(run.batch, batch_for(2));
  EXPECT_EQ(run.ini, "2\r\n");
}

// The terminal closed at random moments, from the start to the menu: menu_lt.ini is never empty
// or cut, and a run that saw the hang-up ends as a cancel.
TEST(HangUp, AClosedTerminalNeverCutsTheLastSelection) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> delay_ms(0, 400);
  int cancelled = 0;
  for (int round = 0; round < 30; ++round) {
    LauncherScratch scratch;
    scratch.dir().write("menu_lt.ini", "2\r\n");
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    fcntl(master, F_SETFD, FD_CLOEXEC);  // the run must not hold its own terminal open
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    winsize size{25, 80, 0, 0};
    ioctl(master, TIOCSWINSZ, &size);
    const int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    const pid_t pid = testing_support::start_koyomi(
        {scratch.dir().file("menu.cfg")},
        {{"KOYOMI_HOST", "terminal"}, {"KOYOMI_CLOCK", "1991-05-06T10:00:00"}, {"TERM", "xterm"}},
        scratch.dir().path(), slave);
    close(slave);
    const int delay = delay_ms(random);
    SCOPED_TRACE(testing::Message() << "closed after " << delay << " ms");
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(delay);
    char bytes[4096];
    while (std::chrono::steady_clock::now() < end) {  // the terminal shows what comes
      pollfd wait{master, POLLIN, 0};
      if (poll(&wait, 1, 5) > 0 && read(master, bytes, sizeof bytes) <= 0) break;
    }
    close(master);
    const std::optional<int> status = wait_status(pid);
    ASSERT_TRUE(status.has_value()) << "the run did not end";
    const bool before_the_terminal_was_taken = WIFSIGNALED(*status) && WTERMSIG(*status) == SIGHUP;
    EXPECT_TRUE(before_the_terminal_was_taken || (WIFEXITED(*status) && WEXITSTATUS(*status) == 1))
        << *status;
    cancelled += WIFEXITED(*status);
    EXPECT_EQ(scratch.dir().read("menu_lt.ini"), "2\r\n");
    EXPECT_TRUE(strays(scratch.dir()).empty());
  }
  EXPECT_GT(cancelled, 0);
}

// A tmpfs of its own, full but for what the old files hold; root may mount one.
class FullDisk : public testing::Test {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs needs root";
    if (mount("koyomi-test", disk.path().c_str(), "tmpfs", 0, "size=64k") != 0) {
      GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    }
    mounted = true;
  }
  void TearDown() override {
    if (mounted) umount(disk.path().c_str());
  }
  // Fills the disk until a write fails.
  void fill() {
    std::ofstream filler(disk.file("filler"), std::ios::binary);
    const std::string block(4096, 'f');
    for (int i = 0; i < 1000 && filler.write(block.data(), block.size()); ++i) filler.flush();
  }

  ScratchDir disk;
  bool mounted = false;
};

// Without an old batch file both writes fail. With one, the launcher removes it after its failed
// write (so no stale batch file is run), which frees the room for the last selection.
TEST_F(FullDisk, BothWorkFilesStayAsTheyWere) {
  for (bool old_batch : {false, true}) {
    SCOPED_TRACE(old_batch ? "with an old batch file" : "without one");
    for (const std::string& name : disk.entries()) unlink(disk.file(name).c_str());
    LauncherScratch scratch;
    scratch.write_config(disk.path());
    disk.write("menu_lt.ini", "3\r\n");
    if (old_batch) disk.write("menuwork.bat", "old batch\r\n");
    fill();
    const LauncherRun run = scratch.run("pc98", 25, "enter x x");
    EXPECT_EQ(run.exit_code, 1) << run.stderr_text;  // the batch file could not be written
    std::string screen;  // the rows joined: the second message runs on past the row's end
    for (const std::string& row : run.screen.text) screen += row;
    EXPECT_NE(screen.find("ERR make batchfile"), std::string::npos);
    EXPECT_EQ(screen.find("ERR ini write") != std::string::npos, !old_batch);
    EXPECT_EQ(disk.read("menu_lt.ini"), "3\r\n");
    EXPECT_EQ(disk.entries(), (std::vector<std::string>{"filler", "menu_lt.ini"}));
  }
}

// A screen dump, text or picture, on a full disk: the old one stays whole and nothing is left
// beside it; the run says why in one line.
TEST_F(FullDisk, AScreenDumpOnAFullDiskLeavesTheOldOne) {
  for (const char* name : {"screen.txt", "screen.png"}) {
    SCOPED_TRACE(name);
    for (const std::string& entry : disk.entries()) unlink(disk.file(entry).c_str());
    disk.write(name, "the old dump");
    fill();
    LauncherScratch scratch;
    const LauncherRun run = scratch.run("pc98", 25, "esc", {{"KOYOMI_SCREEN", disk.file(name)}});
    EXPECT_EQ(run.exit_code, 1);  // cancelled
    EXPECT_NE(run.stderr_text.find("No space left on device"), std::string::npos)
        << run.stderr_text;
    EXPECT_EQ(disk.read(name), "the old dump");
    EXPECT_EQ(disk.entries(), (std::vector<std::string>{"filler", name}));
  }
}

}  // namespace
}  // namespace launcher_e2e
