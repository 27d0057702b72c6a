// Figures of the pictures and the window host, run on demand (bench/pixel-run), never a test:
//  - loading the font, rendering one full frame of the menu (both modes), encoding it as PNG;
//  - a whole headless run that writes its first screen and cancels, as a text dump beside a PNG
//    dump: wall time and peak memory;
//  - the window host on a private Xvfb display: launch to the first full frame (the window's
//    pixels equal to the headless picture), CPU per idle second while the clock ticks, peak
//    memory.
// Each figure is the median of its rounds.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/koyomi_main.h"
#include "bench/proc_stats.h"
#include "e2e/window/x_session.h"
#include "host/common/program_run.h"
#include "host/pixel/bitmap_font.h"
#include "host/pixel/png_file.h"
#include "host/pixel/renderer.h"
#include "platform/machine/machine.h"
#include "support/test_support.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

double milliseconds_of(const std::function<void()>& work) {
  const auto start = Clock::now();
  work();
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The examples in a scratch directory of their own, so that no run's menu_lt.ini is the next's.
struct Examples {
  testing_support::ScratchDir dir;
  Examples() {
    for (const char* name : {"menu_at.cfg", "menu.def"}) {
      const std::string path = std::string(KOYOMI_BENCH_EXAMPLES) + "/" + name;
      const std::string bytes = testing_support::read_file(path);
      if (bytes.empty()) {
        std::fprintf(stderr, "koyomi_pixel_bench: no example file %s\n", path.c_str());
        std::exit(1);
      }
      dir.write(name, bytes);
    }
  }
  void fresh() const { std::filesystem::remove(dir.file("menu_lt.ini")); }
};

// The input of an in-process run: at the first poll the menu is up; then ESC.
class FirstPoll final : public platform::InputSource {
 public:
  explicit FirstPoll(std::function<void()> at_first_poll)
      : at_first_poll_(std::move(at_first_poll)) {}
  std::optional<platform::InputEvent> next_event() override {
    if (polls_++ == 0) {
      at_first_poll_();
      platform::InputEvent esc;
      esc.kind = platform::InputEvent::Kind::Key;
      esc.key.name = platform::KeyName::Esc;
      return esc;
    }
    return std::nullopt;
  }

 private:
  std::function<void()> at_first_poll_;
  int polls_ = 0;
};

void render_figures(const host::pixel::BitmapFont& font, const Examples& examples,
                    platform::Family family, const char* name) {
  const host::pixel::Renderer renderer(font);
  examples.fresh();
  platform::MachineOptions options;
  options.family = family;
  options.clock_start = platform::parse_civil_time("1991-05-06T10:23:45");
  options.clock_stands_still = true;
  platform::Machine* machine = nullptr;
  std::vector<double> render_ms, png_ms;
  FirstPoll input([&] {
    const platform::DisplayView view = machine->view();
    host::pixel::Image image;
    for (int round = 0; round < 200; ++round) {
      render_ms.push_back(milliseconds_of([&] { renderer.render(view, image); }));
    }
    for (int round = 0; round < 20; ++round) {
      png_ms.push_back(
          milliseconds_of([&] { host::pixel::write_png(image, examples.dir.file("frame.png")); }));
    }
  });
  platform::Machine emulated(options, input);
  machine = &emulated;
  const std::string config = examples.dir.file("menu_at.cfg");
  char* argv[] = {const_cast<char*>("koyomi"), const_cast<char*>(config.c_str()), nullptr};
  const auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(examples.dir.path());
  host::run_program(
      emulated, [&] { koyomi_main(2, argv); }, 3);
  std::filesystem::current_path(cwd);
  std::printf("%-6s render one full frame      %8.3f ms\n", name, median(render_ms));
  std::printf("%-6s encode it as PNG           %8.3f ms\n", name, median(png_ms));
}

// build/koyomi headless on the examples with this script, to its end; its wall time.
//
// Peak memory is taken by /usr/bin/time, which starts the launcher from its own small process:
// the kernel counts into a process's peak the memory of the process it was forked from, here
// the benchmark with its font and pictures. Without /usr/bin/time there is no peak figure.
constexpr const char* kTime = "/usr/bin/time";

double headless_run(const Examples& examples, const char* machine, const std::string& script,
                    bool under_time = false) {
  examples.fresh();
  const auto start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(examples.dir.path().c_str()) != 0) _exit(126);
    setenv("KOYOMI_HOST", "headless", 1);
    setenv("KOYOMI_MACHINE", machine, 1);
    setenv("KOYOMI_CLOCK", "1991-05-06T10:23:45", 1);
    setenv("KOYOMI_INPUT", script.c_str(), 1);
    if (under_time) {
      execl(kTime, "time", "-f", "%M", "-o", "peak.txt", KOYOMI_BENCH_KOYOMI, "menu_at.cfg",
            static_cast<char*>(nullptr));
    } else {
      execl(KOYOMI_BENCH_KOYOMI, "koyomi", "menu_at.cfg", static_cast<char*>(nullptr));
    }
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The peak resident memory of one run in KiB; 0 without /usr/bin/time.
double headless_peak(const Examples& examples, const char* machine, const std::string& script) {
  if (access(kTime, X_OK) != 0) return 0;
  headless_run(examples, machine, script, true);
  // The figure is the last line; a line about the exit status may come before it.
  std::string text = testing_support::read_file(examples.dir.file("peak.txt"));
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return std::atof(text.substr(text.rfind('\n') + 1).c_str());
}

void headless_figures(const Examples& examples, const char* machine) {
  for (const char* dump : {"first.txt", "first.png"}) {
    const std::string script = "snap:" + examples.dir.file(dump) + " esc";
    std::vector<double> wall, peak;
    for (int round = 0; round < 9; ++round) {
      wall.push_back(headless_run(examples, machine, script));
      peak.push_back(headless_peak(examples, machine, script));
    }
    std::printf("%-6s headless run, first screen as %s: %6.1f ms, peak %6.0f KiB\n", machine, dump,
                median(wall), median(peak));
  }
}

// The headless PNG of the menu's first screen at the clock's `seconds`.
host::pixel::Image reference(const Examples& examples, int seconds) {
  char clock[32];
  std::snprintf(clock, sizeof clock, "1991-05-06T10:00:%02d", seconds);
  examples.fresh();
  const auto run = testing_support::run_koyomi(
      {"menu_at.cfg"},
      {{"KOYOMI_HOST", "headless"},
       {"KOYOMI_CLOCK", clock},
       {"KOYOMI_INPUT", "snap:" + examples.dir.file("reference.png") + " esc"}},
      examples.dir.path());
  (void)run;
  return host::pixel::read_png(examples.dir.file("reference.png")).value_or(host::pixel::Image{});
}

void window_figures(const Examples& examples, int idle_seconds) {
  window_e2e::XServer server;
  if (!server.problem().empty()) {
    std::printf("window: %s\n", server.problem().c_str());
    return;
  }
  const host::pixel::Image first[2] = {reference(examples, 0), reference(examples, 1)};
  if (first[0].pixels.empty() || first[0].at(0, 0) != 0x222266) {  // palette entry 0 of the menu
    std::printf("window: the headless run shows no menu\n");
    return;
  }
  std::vector<double> first_frame;
  double cpu_ms_per_second = 0;
  long peak_kib = 0;
  for (int round = 0; round < 5; ++round) {
    examples.fresh();
    window_e2e::Launcher launcher(server, examples.dir.path(), {"menu_at.cfg"},
                                  {{"KOYOMI_CLOCK", "1991-05-06T10:00:00"}});
    auto window = window_e2e::Window::find(server, "Koyomi - PC-98", 5000ms);
    bool shown = false;
    while (window && !shown && Clock::now() - launcher.started() < 5s) {
      const auto small = window_e2e::scaled_down(window->pixels(), 2);
      shown = small && (small->pixels == first[0].pixels || small->pixels == first[1].pixels);
      if (!shown) std::this_thread::sleep_for(1ms);
    }
    if (!shown) {
      std::printf("window: the first frame never showed\n");
      return;
    }
    first_frame.push_back(
        std::chrono::duration<double, std::milli>(Clock::now() - launcher.started()).count());
    if (round == 0) {  // the idle figures, once
      const pid_t pid = launcher.pid();
      const auto cpu_before = bench::cpu_time_ns(pid);
      std::this_thread::sleep_for(std::chrono::seconds(idle_seconds));
      const auto cpu_after = bench::cpu_time_ns(pid);
      if (cpu_before && cpu_after) {
        cpu_ms_per_second = static_cast<double>(*cpu_after - *cpu_before) / 1e6 / idle_seconds;
      }
      peak_kib = static_cast<long>(bench::peak_rss_bytes(pid).value_or(0) / 1024);
    }
    window->keys({"Escape"});
    launcher.wait_exit();
  }
  std::printf("window launch to the first full frame   %6.1f ms\n", median(first_frame));
  std::printf("window CPU per idle second              %6.2f ms (over %d s)\n", cpu_ms_per_second,
              idle_seconds);
  std::printf("window peak memory                      %6ld KiB\n", peak_kib);
}

}  // namespace

int main(int argc, char** argv) {
  const int idle_seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
  std::vector<double> load_ms;
  for (int round = 0; round < 5; ++round) {
    load_ms.push_back(
        milliseconds_of([] { host::pixel::BitmapFont::load(host::pixel::kDefaultFontPath); }));
  }
  std::printf("load the font (%s)  %8.3f ms\n", host::pixel::kDefaultFontPath, median(load_ms));
  auto font = host::pixel::BitmapFont::load(host::pixel::kDefaultFontPath);
  if (auto* problem = std::get_if<std::string>(&font)) {
    std::printf("%s\n", problem->c_str());
    return 1;
  }
  const Examples examples;
  render_figures(std::get<host::pixel::BitmapFont>(font), examples, platform::Family::Pc98, "pc98");
  render_figures(std::get<host::pixel::BitmapFont>(font), examples, platform::Family::At, "at");
  headless_figures(examples, "pc98");
  headless_figures(examples, "at");
  window_figures(examples, idle_seconds);
  return 0;
}
