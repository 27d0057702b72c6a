#include "host/terminal/terminal_host.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>

#include "host/common/interactive_input.h"
#include "host/common/program_run.h"
#include "host/common/run_end.h"
#include "host/pixel/screen_file.h"
#include "host/terminal/colour.h"
#include "host/terminal/key_decoder.h"
#include "host/terminal/layout.h"
#include "host/terminal/mouse_decoder.h"
#include "host/terminal/renderer.h"
#include "host/terminal/terminal_capabilities.h"
#include "host/terminal/terminal_input.h"
#include "host/terminal/terminal_state.h"
#include "platform/machine/machine.h"

namespace host {
namespace {

using namespace terminal;

constexpr int kInFd = 0;
constexpr int kOutFd = 1;
constexpr const char* kHideCursor = "\x1b[?25l";  // DECTCEM
constexpr const char* kShowCursor = "\x1b[?25h";
constexpr const char* kDefaultRendition = "\x1b[0m";
// xterm mouse tracking: presses and releases (1000), drags (1002), reported in SGR form (1006).
constexpr const char* kMouseOn = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
constexpr const char* kMouseOff = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";
// The progressive keyboard enhancement: asked for ("CSI ? u"; only terminals that have it
// answer), then flag 1 pushed, so that the ESC key comes as "CSI 27 u" and needs no delay; popped
// on the way out.
constexpr const char* kKeyboardQuery = "\x1b[?u";
constexpr const char* kKeyboardPush = "\x1b[>1u";
constexpr const char* kKeyboardPop = "\x1b[<u";
// How wide the terminal draws an ambiguous-width character: one on row 2, then a cursor position
// report (DSR 6), answered as "CSI 2 ; 2 R" when narrow and "CSI 2 ; 3 R" when wide. The first
// frame clears it away.
constexpr const char* kWidthProbe = "\x1b[2;1H\u2460\x1b[6n";
constexpr char kWidthAnswerFinal = 'R';
// Which terminal this is (secondary device attributes, DA2), asked when the terminal's
// description leaves it at eight colours: xterm's own TERM=xterm does, and xterm answers
// "CSI > 41 ; patch ; 0 c". Asked before the width probe, so that the probe's answer, which
// every terminal gives, comes after it.
constexpr const char* kAttributesQuery = "\x1b[>c";
constexpr char kAttributesAnswerFinal = 'c';
constexpr int kProbeRow = 2;
constexpr TerminalSize kFallbackSize{80, 25};
// The bus mouse's range on the PC-98's 640 x 400 plane, and a text cell's width in pixels.
constexpr int kMouseWidth = 640;
constexpr int kMouseHeight = 400;
constexpr int kCellWidth = 8;

// xterm, which draws the VT100 line-drawing characters itself in one column, names itself to
// the programs it runs.
bool lines_drawn_narrow() {
  return std::getenv("XTERM_VERSION") != nullptr;
}

TerminalSize size_of_terminal() {
  const CellCount cells = terminal_cells(kOutFd);
  if (cells.columns <= 0 || cells.rows <= 0) return kFallbackSize;
  return {cells.columns, cells.rows};
}

class Session {
 public:
  Session(const HostSettings& settings, pixel::ScreenFiles screen_files);
  int run(const ProgramEntry& program);

 private:
  TerminalInput::Hooks hooks();
  std::string enter_bytes() const;
  std::string resume_bytes() const;
  std::string leave_bytes() const;
  void present();
  void resized();
  void write(std::string_view bytes);
  std::optional<platform::InputEvent> translate(const DecodedInput& input);
  Clock::duration until_next_second() const;
  void hand_back();
  std::string queries();
  void answered(const TerminalReport& report);
  void answered_width(const TerminalReport& report);
  void answered_attributes(const TerminalReport& report);

  const HostSettings& settings_;
  pixel::ScreenFiles screen_files_;
  // The terminal database is read at once only when the colours depend on it; else its key
  // sequences are read after the first frame.
  bool keys_pending_;
  TerminalCapabilities capabilities_;
  ColourMode first_colour_;  // from the environment and the terminal's description
  Renderer renderer_;
  TerminalInput input_;
  platform::Machine machine_;
  std::optional<TerminalState> state_;
  TerminalSize size_;
  Layout layout_;
  MouseArea mouse_area_;
  MouseTracker mouse_;
  uint64_t drawn_generation_ = 0;
  bool redraw_ = true;
  bool probing_width_ = false;   // the width probe's answer is still to come
  bool asking_colours_ = false;  // the attributes answer may bring more colours
  char awaited_final_ = 0;       // of the answer to the last question asked
  bool keyboard_enhanced_ = false;
};

Session::Session(const HostSettings& settings, pixel::ScreenFiles screen_files)
    : settings_(settings),
      screen_files_(std::move(screen_files)),
      keys_pending_(colour_mode_from_environment(std::getenv("NO_COLOR"), std::getenv("COLORTERM"))
                        .has_value()),
      capabilities_(keys_pending_ ? TerminalCapabilities{} : read_terminal_capabilities(kOutFd)),
      first_colour_(choose_colour_mode(std::getenv("NO_COLOR"), std::getenv("COLORTERM"),
                                       capabilities_.colours)),
      renderer_(first_colour_, settings.ambiguous),
      input_(kInFd, -1, KeyDecoder(escape_delay_from(std::getenv("ESCDELAY")), capabilities_.keys),
             hooks()),
      machine_(settings.machine, input_),  // the clock runs, from KOYOMI_CLOCK if set
      size_(size_of_terminal()),
      asking_colours_(first_colour_ == ColourMode::Basic8) {
  renderer_.set_drawing({settings.ambiguous, lines_drawn_narrow(), false});
}

TerminalInput::Hooks Session::hooks() {
  return {[this] { present(); }, [this] { resized(); }, [this] { return until_next_second(); },
          [this](const DecodedInput& input) { return translate(input); },
          [this] { return state_ && state_->hung_up(); }};
}

int Session::run(const ProgramEntry& program) {
  // The queries go out with the modes, in one write: asked now, answered (by a terminal that
  // answers) while the program starts; nothing waits for the answers: they are taken as they
  // come, and a late one redraws.
  const std::string asked = queries();
  state_.emplace(kInFd, kOutFd, enter_bytes() + asked, leave_bytes(), awaited_final_);
  state_->set_resume(resume_bytes());
  input_.set_resize_fd(state_->resize_fd());
  const int code = run_program(machine_, program, kExitInputGone);
  hand_back();
  return end_run(machine_, code, input_.gone(), settings_.screen_path, screen_files_, stderr);
}

// Cursor hidden, mouse on in PC-98 mode, and what the terminal shows scrolled up out of the way
// (into its history) rather than cleared: there is no alternate screen.
std::string Session::enter_bytes() const {
  return resume_bytes() + "\x1b[" + std::to_string(size_.rows) + ";1H" +
         std::string(size_.rows, '\n');
}

// The modes again after a stop; the picture is redrawn whole.
std::string Session::resume_bytes() const {
  std::string bytes = kHideCursor;
  if (machine_.family() == platform::Family::Pc98) bytes += kMouseOn;
  if (keyboard_enhanced_) bytes += kKeyboardPush;
  return bytes;
}

std::string Session::leave_bytes() const {
  std::string bytes = machine_.family() == platform::Family::Pc98 ? kMouseOff : "";
  if (keyboard_enhanced_) bytes += kKeyboardPop;
  return bytes + kDefaultRendition + kShowCursor;
}

// The width probe unless the user chose the drawing; it needs a second row, where its answer
// cannot be a modified F3 ("CSI 1 ; m R").
// The keyboard query is answered only by terminals that have the enhancement, before the answers
// that follow it; the way out waits for the answer to the last question.
std::string Session::queries() {
  std::string bytes = kKeyboardQuery;
  probing_width_ = !settings_.ambiguous_given && size_.rows >= kProbeRow;
  if (asking_colours_) {
    bytes += kAttributesQuery;
    awaited_final_ = kAttributesAnswerFinal;
  }
  if (probing_width_) {
    bytes += kWidthProbe;
    awaited_final_ = kWidthAnswerFinal;
  }
  return bytes;
}

void Session::answered(const TerminalReport& report) {
  switch (report.kind) {
    case TerminalReport::Kind::KeyboardFlags:
      if (keyboard_enhanced_) return;
      keyboard_enhanced_ = true;
      write(kKeyboardPush);
      state_->set_leave(leave_bytes());
      state_->set_resume(resume_bytes());
      return;
    case TerminalReport::Kind::SecondaryAttributes:
      return answered_attributes(report);
    case TerminalReport::Kind::CursorPosition:
      return answered_width(report);
  }
}

// A terminal known to draw more colours than its description says gets them: the picture is
// drawn again with the better palette.
void Session::answered_attributes(const TerminalReport& report) {
  if (!asking_colours_) return;
  asking_colours_ = false;
  if (awaited_final_ == kAttributesAnswerFinal) state_->answer_came();
  const std::optional<ColourMode> known = colour_mode_of_terminal(report.terminal, report.version);
  if (!known || !more_colours(*known, ColourMode::Basic8)) return;
  renderer_.set_colour(*known);
  redraw_ = true;
}

void Session::answered_width(const TerminalReport& report) {
  if (!probing_width_ || report.row != kProbeRow) return;
  probing_width_ = false;
  // Answers come in the order asked: the attributes answer, if any was coming, came before.
  asking_colours_ = false;
  state_->answer_came();
  // The probe was written in column 1: the cursor stands in column 2 after a narrow one.
  if (report.column != 2 && report.column != 3) return;
  const AmbiguousWidth width = report.column == 3 ? AmbiguousWidth::Wide : AmbiguousWidth::Narrow;
  if (renderer_.set_drawing({width, lines_drawn_narrow(), true})) redraw_ = true;
}

void Session::present() {
  // A terminal that answers at once has its answer in before the first frame.
  if (probing_width_ || asking_colours_) input_.take_waiting();
  platform::DisplayView view = machine_.view();
  if (!redraw_ && view.generation == drawn_generation_) return;
  redraw_ = false;
  drawn_generation_ = view.generation;
  layout_ = choose_layout(view, size_);
  mouse_area_ = {layout_.first_row, view.columns, view.rows,   kCellWidth,
                 view.cell_height,  kMouseWidth,  kMouseHeight};
  if (layout_.fits) {
    write(renderer_.frame(std::move(view), layout_));
    state_->set_picture_bottom(layout_.shown_rows);
  } else {
    write(renderer_.notice(size_notice(layout_, size_)));
    state_->set_picture_bottom(1);
  }
  // The terminal database costs about a tenth of the time to the first frame: read after it,
  // its key sequences still come before the program waits for a key. Only a key typed ahead, in
  // a sequence no built-in table knows, could come before them.
  if (keys_pending_) {
    keys_pending_ = false;
    input_.add_key_sequences(read_terminal_capabilities(kOutFd).keys);
  }
}

void Session::resized() {
  state_->take_resize();
  size_ = size_of_terminal();
  renderer_.invalidate();
  redraw_ = true;
}

void Session::write(std::string_view bytes) {
  if (!bytes.empty()) write_all(kOutFd, bytes);
}

std::optional<platform::InputEvent> Session::translate(const DecodedInput& input) {
  if (input.kind == DecodedInput::Kind::Report) {
    answered(input.report);
    return std::nullopt;
  }
  if (input.kind == DecodedInput::Kind::Mouse) {
    // No mouse in AT mode, and none on a screen the user cannot see.
    if (machine_.family() != platform::Family::Pc98 || !layout_.fits) return std::nullopt;
    return mouse_.apply(input.mouse, mouse_area_);
  }
  // While the terminal is too small, only ESC (a cancel) is taken.
  if (!layout_.fits && input.key.name != platform::KeyName::Esc) return std::nullopt;
  platform::InputEvent event;
  event.kind = platform::InputEvent::Kind::Key;
  event.key = input.key;
  return event;
}

Clock::duration Session::until_next_second() const {
  return host::until_next_second(machine_.clock_reading());
}

void Session::hand_back() {
  redraw_ = true;
  present();
  write(layout_.fits ? renderer_.finish(machine_.view(), layout_, size_.rows)
                     : renderer_.notice(""));
  state_->restore();
}

}  // namespace

bool on_a_terminal() {
  return isatty(kInFd) && isatty(kOutFd);
}

int run_terminal_host(const HostSettings& settings, const ProgramEntry& program) {
  // A picture as the dump needs the font, loaded before the terminal is touched.
  auto files =
      pixel::ScreenFiles::open(settings.font_path, pixel::is_picture_path(settings.screen_path));
  if (const auto* problem = std::get_if<std::string>(&files)) {
    std::fprintf(stderr, "koyomi: %s\n", problem->c_str());
    return kExitBadSetting;
  }
  Session session(settings, std::move(std::get<pixel::ScreenFiles>(files)));
  return session.run(program);
}

}  // namespace host
