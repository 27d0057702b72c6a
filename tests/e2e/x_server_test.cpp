// The tests' private X server: its display number is read whole however Xvfb's writes fall, and
// servers started side by side each get a display of their own.
#include "support/x_server.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

struct Pipe {
  Pipe() { EXPECT_EQ(pipe(fds), 0); }
  ~Pipe() {
    close(fds[0]);
    close_writer();
  }
  void write_text(const std::string& text) const {
    ASSERT_EQ(write(fds[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }
  void close_writer() {
    if (fds[1] >= 0) close(fds[1]);
    fds[1] = -1;
  }
  int fds[2] = {-1, -1};
};

TEST(XServerDisplayNumber, IsTheTextUpToTheNewlineFromAnyNumberOfWrites) {
  struct Case {
    std::vector<std::string> writes;
    std::string number;
  };
  const Case cases[] = {
      {{"7\n"}, "7"},
      {{"12", "\n"}, "12"},  // the number, then its newline in a write of its own
      {{"1", "0", "4\n"}, "104"},
      {{"3\n", "ignored"}, "3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    Pipe pipe;
    for (const std::string& part : c.writes) pipe.write_text(part);
    EXPECT_EQ(testing_support::read_display_number(pipe.fds[0], Clock::now() + 5s), c.number);
  }
}

// A number without its newline yet is no number: the reader goes on waiting (here up to a short
// deadline), and does not close the pipe on a writer that has the newline still to write.
TEST(XServerDisplayNumber, IsNotTakenBeforeItsNewline) {
  Pipe waiting;
  waiting.write_text("12");
  EXPECT_EQ(testing_support::read_display_number(waiting.fds[0], Clock::now() + 100ms), "");

  Pipe ended;
  ended.write_text("12");
  ended.close_writer();  // the server ended before it finished the line
  EXPECT_EQ(testing_support::read_display_number(ended.fds[0], Clock::now() + 5s), "");
}

bool have(const std::string& program) {
  return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

TEST(XServer, ServersStartedTogetherEachGetADisplayOfTheirOwn) {
  if (!have("Xvfb") || !have("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
  constexpr int kServers = 4;
  std::vector<std::unique_ptr<testing_support::XServer>> servers(kServers);
  std::vector<std::thread> starts;
  for (auto& server : servers) {
    starts.emplace_back([&server] { server = std::make_unique<testing_support::XServer>(); });
  }
  for (std::thread& start : starts) start.join();
  std::set<std::string> displays;
  for (auto& server : servers) {
    ASSERT_FALSE(server->display().empty()) << server->problem();
    EXPECT_TRUE(server->running());
    displays.insert(server->display());
  }
  EXPECT_EQ(displays.size(), static_cast<size_t>(kServers));
  // Each display answers a client.
  for (auto& server : servers) {
    const std::string command = "DISPLAY=" + server->display() + " xdotool getdisplaygeometry";
    EXPECT_EQ(std::system((command + " >/dev/null 2>&1").c_str()), 0) << server->display();
  }
}

}  // namespace
