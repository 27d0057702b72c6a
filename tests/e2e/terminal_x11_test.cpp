// The launcher in real X terminals (xterm, urxvt) on a virtual X server, checked by the pixels of
// a screenshot: a slot number's glyph is drawn whole, as the same glyph printed alone in the same
// terminal and font is, and no pixel of the terminal is left in its own background colour (set
// to a colour the launcher never shows), the surround beyond the screen included.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/menu_fixture.h"
#include "support/test_support.h"
#include "support/x_server.h"

namespace {

using namespace std::chrono_literals;

// Output of a shell command; nothing when it fails.
std::optional<std::string> shell_output(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return std::nullopt;
  std::string text;
  char buffer[65536];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
  const int status = pclose(pipe);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return text;
}

bool have(const std::string& program) {
  return shell_output("command -v " + program + " >/dev/null").has_value();
}

std::string quoted(const std::string& text) {
  std::string q = "'";
  for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};
constexpr Rgb odd_background{0x12, 0x34, 0x56};  // no colour the launcher shows
constexpr Rgb black{0, 0, 0};

struct Picture {
  int width = 0, height = 0;
  std::string rgb;  // 3 bytes a pixel, row-major
  Rgb at(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * width + x) * 3;
    return {static_cast<unsigned char>(rgb[i]), static_cast<unsigned char>(rgb[i + 1]),
            static_cast<unsigned char>(rgb[i + 2])};
  }
};

// A shell command run in the background, ended and waited for when the object goes.
class TerminalProcess {
 public:
  explicit TerminalProcess(const std::string& command) : pid_(fork()) {
    if (pid_ == 0) {
      execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~TerminalProcess() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  TerminalProcess(const TerminalProcess&) = delete;
  TerminalProcess& operator=(const TerminalProcess&) = delete;

 private:
  pid_t pid_;
};

// A terminal window at the top-left corner of the screen, without borders or scroll bar.
struct TerminalKind {
  const char* name;
  std::string command;     // up to the option that runs a program
  std::string slot_glyph;  // what slot 2's number is to show as
};

const TerminalKind xterm_narrow{"xterm", "xterm -u8 -fa 'VL Gothic' -fs 11 -b 0 -bw 0", "2"};
const TerminalKind xterm_cjk{"xterm -cjk_width",
                             "xterm -u8 -cjk_width -fa 'VL Gothic' -fs 11 -b 0 -bw 0", "②"};
const TerminalKind urxvt{"urxvt", "urxvt -fn 'xft:VL Gothic:pixelsize=15' +sb -b 0 -bw 0", "2"};

class XTerminals : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    for (const char* tool : {"Xvfb", "xterm", "urxvt", "xdotool", "convert", "import"}) {
      if (!have(tool)) {
        missing_ = std::string(tool) + " is not installed";
        return;
      }
    }
    server_ = new testing_support::XServer;
    if (server_->display().empty()) missing_ = server_->problem();
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override {
    if (!missing_.empty()) GTEST_SKIP() << missing_;
    dir_.write("menu.def", testing_support::fixture_definition(false));
    dir_.write("menu.cfg", "Test menu\r\nC:\\MENU\r\n" + dir_.path() + "\r\nmenu\r\n" +
                               dir_.file("menu.def") + "\r\n");
  }

  // What a shot must show before it is taken as the terminal's picture.
  using Ready = std::function<bool(const Picture&, int cell_width, int cell_height)>;

  // Runs `program` (a shell command) in the terminal, `columns` x `rows`, and returns its
  // picture once `ready` holds of it, or the last one taken when it does not within twenty
  // seconds (a loaded machine may take long to start the terminal and the launcher in it). The
  // size of a cell in pixels goes to `cell_width` and `cell_height`.
  std::optional<Picture> shoot(const TerminalKind& kind, const std::string& colours, int columns,
                               int rows, const std::string& program, int* cell_width,
                               int* cell_height, const Ready& ready) {
    const std::string env = "env DISPLAY=" + server_->display() + " LC_ALL=C.UTF-8 ";
    // A resource name of its own: the window found is this terminal's, not one still closing.
    const std::string name = "koyomi-shot-" + std::to_string(++shots_);
    const std::string geometry = " -name " + name + " -geometry " + std::to_string(columns) + "x" +
                                 std::to_string(rows) + "+0+0 " + colours;
    TerminalProcess terminal("exec " + env + kind.command + geometry + " -e sh -c " +
                             quoted(program) + " >/dev/null 2>&1");
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    const std::optional<std::string> window = find_window(env, name, deadline);
    if (!window) return std::nullopt;
    const std::optional<std::string> size =
        shell_output(env + "xdotool getwindowgeometry --shell " + *window +
                     " | grep -E '^(WIDTH|HEIGHT)=' | cut -d= -f2");
    int width = 0, height = 0;
    if (!size || std::sscanf(size->c_str(), "%d %d", &width, &height) != 2) return std::nullopt;
    *cell_width = width / columns;
    *cell_height = height / rows;
    const std::string png = dir_.file("shot.png");
    std::optional<Picture> picture;
    do {
      if (!shell_output(env + "import -window " + *window + " " + quoted(png))) break;
      picture = load(png);
    } while (picture && !ready(*picture, *cell_width, *cell_height) &&
             std::chrono::steady_clock::now() < deadline);
    // KOYOMI_TEST_SHOTS names a directory that keeps every screenshot, to be looked at.
    if (const char* keep = std::getenv("KOYOMI_TEST_SHOTS"); keep && picture) {
      shell_output("cp " + quoted(png) + " " + quoted(std::string(keep) + "/" + name + ".png"));
    }
    return picture;
  }

  // The id of the visible window with this resource name, once it is shown.
  static std::optional<std::string> find_window(const std::string& env, const std::string& name,
                                                std::chrono::steady_clock::time_point deadline) {
    do {
      std::optional<std::string> id =
          shell_output(env + "xdotool search --onlyvisible --classname '^" + name + "$'");
      if (id && !id->empty()) return id->substr(0, id->find('\n'));
      std::this_thread::sleep_for(20ms);
    } while (std::chrono::steady_clock::now() < deadline);
    return std::nullopt;
  }

  std::optional<Picture> load(const std::string& png) {
    const std::optional<std::string> size = shell_output("identify -format '%w %h' " + quoted(png));
    const std::optional<std::string> rgb =
        shell_output("convert " + quoted(png) + " -depth 8 rgb:-");
    if (!size || !rgb) return std::nullopt;
    Picture picture;
    std::sscanf(size->c_str(), "%d %d", &picture.width, &picture.height);
    picture.rgb = *rgb;
    if (picture.rgb.size() != static_cast<size_t>(picture.width) * picture.height * 3)
      return std::nullopt;
    return picture;
  }

  std::string launcher(const std::string& settings) const {
    return "cd " + quoted(dir_.path()) + " && exec env -u COLORTERM -u NO_COLOR " +
           "KOYOMI_HOST=terminal KOYOMI_CLOCK=1991-05-06T10:00:00 TERM=xterm-256color " + settings +
           " " + quoted(KOYOMI_BINARY) + " menu.cfg";
  }

  static inline testing_support::XServer* server_ = nullptr;
  static inline std::string missing_;
  static inline int shots_ = 0;
  testing_support::ScratchDir dir_;
};

int pixels_of(const Picture& picture, Rgb colour, int width, int height) {
  int count = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) count += picture.at(x, y) == colour;
  }
  return count;
}

// Slot 2's number: terminal row 7, columns 4 and 5.
int differing_pixels(const Picture& a, const Picture& b, int cell_width, int cell_height) {
  int count = 0;
  for (int y = 6 * cell_height; y < 7 * cell_height; ++y) {
    for (int x = 3 * cell_width; x < 5 * cell_width; ++x) count += !(a.at(x, y) == b.at(x, y));
  }
  return count;
}

// The glyph printed alone is there, and nothing else is: not the cursor at the home position the
// terminal starts with, before the shell in it has run.
bool only_the_glyph_drawn(const Picture& picture, int cell_width, int cell_height) {
  constexpr Rgb white{255, 255, 255};
  const int ink = 80 * cell_width * 25 * cell_height -
                  pixels_of(picture, white, 80 * cell_width, 25 * cell_height);
  int ink_in_slot = 0;
  for (int y = 6 * cell_height; y < 7 * cell_height; ++y) {
    for (int x = 3 * cell_width; x < 5 * cell_width; ++x)
      ink_in_slot += !(picture.at(x, y) == white);
  }
  return ink_in_slot > 10 && ink == ink_in_slot;
}

// Ready once no pixel of a terminal of `columns` x `rows` shows the terminal's own background.
auto no_odd_background(int columns, int rows) {
  return [columns, rows](const Picture& picture, int cell_width, int cell_height) {
    return pixels_of(picture, odd_background, columns * cell_width, rows * cell_height) == 0;
  };
}

TEST_F(XTerminals, SlotNumbersAreWholeAndNoColumnKeepsTheTerminalsBackground) {
  for (const TerminalKind* kind : {&xterm_narrow, &xterm_cjk, &urxvt}) {
    SCOPED_TRACE(kind->name);
    // In monochrome the slot number is plain text: the same pixels as its glyph printed alone.
    int cw = 0, ch = 0;
    const std::optional<Picture> alone =
        shoot(*kind, "-fg black -bg white", 80, 25,
              "printf '\\033[?25l\\033[2J\\033[7;4H" + kind->slot_glyph + "'; exec sleep 60", &cw,
              &ch, only_the_glyph_drawn);
    ASSERT_TRUE(alone.has_value());
    ASSERT_GT(cw, 4);
    ASSERT_TRUE(only_the_glyph_drawn(*alone, cw, ch)) << "the glyph alone never showed";
    const std::optional<Picture> menu =
        shoot(*kind, "-fg black -bg white", 80, 25, launcher("NO_COLOR=1"), &cw, &ch,
              [&alone](const Picture& picture, int cell_width, int cell_height) {
                return differing_pixels(picture, *alone, cell_width, cell_height) == 0;
              });
    ASSERT_TRUE(menu.has_value());
    EXPECT_EQ(differing_pixels(*menu, *alone, cw, ch), 0);

    // In colour, on a terminal larger than the screen: every pixel is the launcher's.
    const std::optional<Picture> coloured =
        shoot(*kind, "-fg white -bg '#123456'", 90, 28, launcher(""), &cw, &ch,
              no_odd_background(90, 28));
    ASSERT_TRUE(coloured.has_value());
    EXPECT_EQ(pixels_of(*coloured, odd_background, 90 * cw, 28 * ch), 0);
    EXPECT_EQ(coloured->at(85 * cw, 3 * ch), black) << "the surround beside the screen";
    EXPECT_EQ(coloured->at(10 * cw, 27 * ch), black) << "the surround below it";
  }
}

// The wide setting on a terminal that draws those characters narrow: the columns they leave are
// still painted.
TEST_F(XTerminals, WideSettingOnANarrowTerminalLeavesNoHoles) {
  int cw = 0, ch = 0;
  const std::optional<Picture> coloured =
      shoot(xterm_narrow, "-fg white -bg '#123456'", 80, 25, launcher("KOYOMI_AMBIGUOUS=wide"), &cw,
            &ch, no_odd_background(80, 25));
  ASSERT_TRUE(coloured.has_value());
  EXPECT_EQ(pixels_of(*coloured, odd_background, 80 * cw, 25 * ch), 0);
}

}  // namespace
