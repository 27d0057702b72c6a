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

bool names_unmapped_drive(std::string_view target, const text::DriveMap& drives) {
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
          device == Device::Null
              ? std::optional<std::string>("/dev/null")
              : text::resolve_dos_path(place_.absolute(part.input->target), place_.drives(), false);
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
      return "Invalid drive";
    }
    const std::optional<std::string> host =
        device == Device::Null
            ? std::optional<std::string>("/dev/null")
            : text::resolve_dos_path(place_.absolute(part.output->target), place_.drives(), true);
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

// A pipeline under way: its parts' streams and the links between them.
struct Job::Pipeline {
  explicit Pipeline(const std::vector<CommandPart>& pipeline_parts, const Streams& outer)
      : parts(pipeline_parts),
        opened(parts.size()),
        streams(parts.size(), outer),
        internal(parts.size()),
        children(parts.size(), -1),
        links(parts.size() - 1) {}
  ~Pipeline() {
    for (Link& link : links) close_link(link);
  }
  Pipeline(const Pipeline&) = delete;
  Pipeline& operator=(const Pipeline&) = delete;

  const std::vector<CommandPart>& parts;
  std::vector<OpenedStreams> opened;
  std::vector<Streams> streams;  // out nullptr: the link to the next part
  std::vector<bool> internal;
  std::vector<pid_t> children;
  std::vector<Link> links;  // links[i] joins part i to part i + 1
};

namespace {

Link make_link(bool between_internal_commands) {
  Link link;
  if (between_internal_commands) {
    link.scratch = std::tmpfile();
    if (link.scratch != nullptr) link.read = link.write = fileno(link.scratch);
    return link;
  }
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) == 0) {
    link.read = ends[0];
    link.write = ends[1];
  }
  return link;
}

void close_end(int& end) {
  if (end >= 0) ::close(end);
  end = -1;
}

}  // namespace

void Job::run_pipeline(const std::vector<CommandPart>& parts) {
  Pipeline pipeline(parts, streams_);
  const size_t count = parts.size();
  for (size_t i = 0; i < count; ++i) pipeline.internal[i] = is_internal(parts[i].command);
  for (size_t i = 0; i + 1 < count; ++i) {
    pipeline.links[i] = make_link(pipeline.internal[i] && pipeline.internal[i + 1]);
    pipeline.streams[i + 1].in = pipeline.links[i].read;
    pipeline.streams[i].out = nullptr;
  }
  for (size_t i = 0; i < count; ++i) {
    if (const std::optional<std::string> problem =
            open_redirections(parts[i], pipeline.streams[i], pipeline.opened[i])) {
      say(*problem);
      return;
    }
  }
  std::fflush(streams_.out);
  terminal_.restore_modes();
  start_host_parts(pipeline);
  const auto previous_pipe_action = std::signal(SIGPIPE, SIG_IGN);
  for (size_t i = 0; i < count; ++i) {
    if (pipeline.internal[i]) run_internal_part(pipeline, i);
  }
  std::signal(SIGPIPE, previous_pipe_action);
  bool any_by_signal = false;
  for (size_t i = 0; i < count; ++i) {
    if (pipeline.internal[i]) continue;
    bool by_signal = false;
    const int errorlevel = wait_for_child(pipeline.children[i], &by_signal);
    any_by_signal = any_by_signal || by_signal;
    if (i + 1 == count) errorlevel_ = errorlevel;
  }
  terminal_.take_back(any_by_signal);
  if (terminal_.take_interrupt()) interrupted();
}

// The host programs start at once; the pipe ends only they use are theirs then.
void Job::start_host_parts(Pipeline& pipeline) {
  const size_t count = pipeline.parts.size();
  for (size_t i = 0; i < count; ++i) {
    if (pipeline.internal[i]) continue;
    const Streams& streams = pipeline.streams[i];
    const int out = streams.out != nullptr ? fileno(streams.out) : pipeline.links[i].write;
    pipeline.children[i] =
        start_shell_command(host_command(pipeline.parts[i].command), environment_.entries(),
                            {streams.in, out, fileno(options_.err)});
  }
  for (size_t i = 0; i + 1 < count; ++i) {
    Link& link = pipeline.links[i];
    if (link.scratch != nullptr) continue;
    if (!pipeline.internal[i]) close_end(link.write);
    if (!pipeline.internal[i + 1]) close_end(link.read);
  }
}

// An internal part in the runner's process; after it, its pipe's write end closes, so the
// reader sees the end, and a scratch file is wound back for the next part to read.
void Job::run_internal_part(Pipeline& pipeline, size_t i) {
  Streams streams = pipeline.streams[i];
  Link* next = i + 1 < pipeline.parts.size() ? &pipeline.links[i] : nullptr;
  std::FILE* pipe_out = nullptr;
  if (streams.out == nullptr && next != nullptr) {
    if (next->scratch != nullptr) {
      streams.out = next->scratch;
    } else if (next->write >= 0) {
      pipe_out = streams.out = ::fdopen(next->write, "w");
      if (pipe_out != nullptr) next->write = -1;
    }
  }
  if (streams.out != nullptr) {
    const Streams outer = streams_;
    streams_ = streams;
    run_command(pipeline.parts[i].command);
    std::fflush(streams_.out);
    streams_ = outer;
  }
  if (pipe_out != nullptr) std::fclose(pipe_out);
  if (next != nullptr && next->scratch != nullptr) ::lseek(next->read, 0, SEEK_SET);
  if (next != nullptr && next->scratch == nullptr) close_end(next->write);
  if (i > 0 && pipeline.links[i - 1].scratch == nullptr) close_end(pipeline.links[i - 1].read);
}

}  // namespace batch
