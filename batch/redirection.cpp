// Redirections and pipelines: the files and pipes a command's parts read and write. Internal
// commands run in the runner's own process on these streams; host programs get them as their
// standard input and output. A pipeline's host programs start first and run at once, as pipes
// do on Linux; its internal commands then run in order, each writing into the pipe that the
// next part reads (or into a scratch file when the next part is internal too, so that no
// internal command waits on a pipe that only it could drain).
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

#include "batch/child_process.h"
#include "batch/command_line.h"
#include "batch/job.h"

namespace batch {
namespace {

enum class Device { None, Null, Console };

// NUL and CON, also as \DEV\NUL, in any case, with or without an extension or a colon.
Device device_named(std::string_view target) {
  if (target.size() >= 5 && equal_ignoring_case(target.substr(0, 5), "\\dev\\")) {
    target.remove_prefix(5);
  }
  target = target.substr(0, target.find_first_of(".:"));
  if (equal_ignoring_case(target, "nul")) return Device::Null;
  if (equal_ignoring_case(target, "con")) return Device::Console;
  return Device::None;
}

bool names_unmapped_drive(std::string_view target, const platform::DriveMap& drives) {
  return target.size() >= 2 && target[1] == ':' && !drives.root_of(target[0]);
}

// A pipe between two parts, or a scratch file between two internal commands.
struct Link {
  int read = -1;
  int write = -1;
  std::FILE* scratch = nullptr;
};

void close_link(Link& link) {
  if (link.scratch != nullptr) {
    std::fclose(link.scratch);
  } else {
    if (link.read >= 0) ::close(link.read);
    if (link.write >= 0) ::close(link.write);
  }
  link = {};
}

}  // namespace

// The streams a redirected command runs with; the files it opened closed after it.
class Job::OpenedStreams {
 public:
  OpenedStreams() = default;
  OpenedStreams(const OpenedStreams&) = delete;
  OpenedStreams& operator=(const OpenedStreams&) = delete;
  ~OpenedStreams() {
    if (out_ != nullptr) std::fclose(out_);
    if (in_ >= 0) ::close(in_);
  }
  void own(std::FILE* out) { out_ = out; }
  void own(int in) { in_ = in; }

 private:
  std::FILE* out_ = nullptr;
  int in_ = -1;
};

// Opens a part's redirections into `opened`; DOS's message when one cannot be opened.
std::optional<std::string> Job::open_redirections(const CommandPart& part, Streams& streams,
                                                  OpenedStreams& opened) const {
  if (part.input) {
    const Device device = device_named(part.input->target);
    int in = -1;
    if (device == Device::Console) {
      in = options_.in;
    } else {
      const std::optional<std::string> host =
          device == Device::Null ? std::optional<std::string>("/dev/null")
                                 : platform::resolve_dos_path(place_.absolute(part.input->target),
                                                              place_.drives(), false);
      if (!host || (in = ::open(host->c_str(), O_RDONLY | O_CLOEXEC)) < 0) {
        return "File not found";
      }
      opened.own(in);
    }
    streams.in = in;
  }
  if (part.output) {
    const bool append = part.output->kind == Redirection::Kind::Append;
    const Device device = device_named(part.output->target);
    if (device == Device::Console) {
      streams.out = options_.out;
      return std::nullopt;
    }
    if (names_unmapped_drive(part.output->target, place_.drives())) {
      return "Invalid drive specification";
    }
    const std::optional<std::string> host =
        device == Device::Null ? std::optional<std::string>("/dev/null")
                               : platform::resolve_dos_path(place_.absolute(part.output->target),
                                                            place_.drives(), true);
    if (!host) return "Path not found";
    std::FILE* out = std::fopen(host->c_str(), append ? "ae" : "we");
    if (out == nullptr) return "File creation error";
    opened.own(out);
    streams.out = out;
  }
  return std::nullopt;
}

void Job::run_redirected(const CommandPart& part) {
  if (!part.input && !part.output) {
    run_command(part.command);
    return;
  }
  OpenedStreams opened;
  Streams streams = streams_;
  if (const std::optional<std::string> problem = open_redirections(part, streams, opened)) {
    say(*problem);
    return;
  }
  const Streams outer = streams_;
  std::fflush(outer.out);
  streams_ = streams;
  run_command(part.command);
  std::fflush(streams_.out);
  streams_ = outer;
}

void Job::run_pipeline(const std::vector<CommandPart>& parts) {
  const size_t count = parts.size();
  std::vector<OpenedStreams> opened(count);
  std::vector<Streams> streams(count, streams_);
  std::vector<bool> internal(count);
  for (size_t i = 0; i < count; ++i) internal[i] = is_internal(parts[i].command);

  std::vector<Link> links(count - 1);
  for (size_t i = 0; i + 1 < count; ++i) {
    Link& link = links[i];
    if (internal[i] && internal[i + 1]) {
      link.scratch = std::tmpfile();
      if (link.scratch != nullptr) link.read = link.write = fileno(link.scratch);
    } else {
      int ends[2];
      if (::pipe2(ends, O_CLOEXEC) == 0) {
        link.read = ends[0];
        link.write = ends[1];
      }
    }
  }
  for (size_t i = 0; i < count; ++i) {
    if (i > 0) streams[i].in = links[i - 1].read;
    if (i + 1 < count) streams[i].out = nullptr;  // the link's write end, below
  }
  for (size_t i = 0; i < count; ++i) {
    Streams own = streams[i];
    if (const std::optional<std::string> problem = open_redirections(parts[i], own, opened[i])) {
      say(*problem);
      for (Link& link : links) close_link(link);
      return;
    }
    streams[i] = own;
  }

  std::fflush(streams_.out);
  terminal_.restore_modes();
  std::vector<pid_t> children(count, -1);
  for (size_t i = 0; i < count; ++i) {
    if (internal[i]) continue;
    const int out = streams[i].out != nullptr ? fileno(streams[i].out) : links[i].write;
    children[i] = start_shell_command(host_command(parts[i].command), environment_.entries(),
                                      {streams[i].in, out, fileno(options_.err)});
  }
  // The ends only host programs use are theirs now.
  for (size_t i = 0; i + 1 < count; ++i) {
    if (links[i].scratch != nullptr) continue;
    if (!internal[i]) {
      ::close(links[i].write);
      links[i].write = -1;
    }
    if (!internal[i + 1]) {
      ::close(links[i].read);
      links[i].read = -1;
    }
  }

  const auto previous_pipe_action = std::signal(SIGPIPE, SIG_IGN);
  for (size_t i = 0; i < count; ++i) {
    if (!internal[i]) continue;
    Streams part_streams = streams[i];
    std::FILE* pipe_out = nullptr;
    if (part_streams.out == nullptr) {
      if (links[i].scratch != nullptr) {
        part_streams.out = links[i].scratch;
      } else {
        pipe_out = part_streams.out = ::fdopen(links[i].write, "w");
        links[i].write = -1;
      }
    }
    if (part_streams.out == nullptr) continue;
    const Streams outer = streams_;
    streams_ = part_streams;
    run_command(parts[i].command);
    std::fflush(streams_.out);
    streams_ = outer;
    if (pipe_out != nullptr) std::fclose(pipe_out);  // the reader sees the end
    if (i + 1 < count && links[i].scratch != nullptr) ::lseek(links[i].read, 0, SEEK_SET);
    if (i > 0 && links[i - 1].scratch == nullptr && links[i - 1].read >= 0) {
      ::close(links[i - 1].read);
      links[i - 1].read = -1;
    }
  }
  std::signal(SIGPIPE, previous_pipe_action);

  for (size_t i = 0; i < count; ++i) {
    if (internal[i]) continue;
    const int errorlevel = wait_for_child(children[i]);
    if (i + 1 == count) errorlevel_ = errorlevel;
  }
  for (Link& link : links) close_link(link);
  terminal_.restore_modes();
  if (terminal_.take_interrupt()) interrupted();
}

}  // namespace batch
