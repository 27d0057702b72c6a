// A private virtual X server for the tests and benchmarks that need a display: Xvfb started with
// -displayfd, so that it picks a free display number itself and two runs side by side on one
// machine never reach for the same one. The display counts as started once Xvfb has written its
// number up to the newline (it then accepts connections) and still runs.
#pragma once
#include <sys/types.h>

#include <chrono>
#include <string>

namespace testing_support {

class XServer {
 public:
  // `screen`: Xvfb's -screen 0 geometry, such as "1280x800x24".
  explicit XServer(const std::string& screen = "1280x800x24",
                   std::chrono::milliseconds timeout = std::chrono::seconds(30));
  ~XServer();  // ends the server and waits for it
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  // ":N" once the server has started (and still after stop()); "" when it did not, and
  // problem() says why.
  const std::string& display() const { return display_; }
  const std::string& problem() const { return problem_; }
  bool running();  // reaps the server when it has ended
  void stop();     // ends the server now and waits for it

 private:
  bool start(const std::string& screen, std::chrono::steady_clock::time_point deadline);

  pid_t pid_ = -1;
  int exit_code_ = 0;  // once it ended by itself
  std::string display_;
  std::string problem_;
};

// The display number Xvfb writes on `fd`: the digits before the first newline; "" when the
// writer closes the pipe or `deadline` passes first. A number may come in several writes.
std::string read_display_number(int fd, std::chrono::steady_clock::time_point deadline);

}  // namespace testing_support
