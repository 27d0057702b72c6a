// The window desk's terminal: a pseudo-terminal whose 80 x 25 screen libvterm keeps, shown as a
// PC-98 text screen (platform::DisplayView), so that the window draws a program's output with the
// launcher's own glyphs, colours and cell size.
//
// The PC-98's text plane has eight digital colours and no background colour: a cell's colour is
// the nearest of the eight to the program's (ANSI 1 red shows as PC-98 red), a cell with a
// background of its own shows reversed, as the machine showed highlighted text. The cursor, while
// the programs leave it shown, is its cell reversed.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/machine/display.h"

struct VTerm;
struct VTermScreen;

namespace host::window_desk {

class PtyScreen {
 public:
  static constexpr int kColumns = 80;
  static constexpr int kRows = 25;

  PtyScreen();  // the pseudo-terminal opened, or problem() says why not
  ~PtyScreen();
  PtyScreen(const PtyScreen&) = delete;
  PtyScreen& operator=(const PtyScreen&) = delete;

  const std::string& problem() const { return problem_; }
  int master() const { return master_; }  // the window's side
  int slave() const { return slave_; }    // the programs' side

  // What the programs wrote, onto the screen.
  void take_output(std::string_view bytes);
  // A key typed in the window, as the terminal sends it to the programs: a character, or one of
  // libvterm's named keys (VTermKey), with ctrl/shift.
  void type_character(char32_t c, bool ctrl, bool alt = false);
  void type_key(int vterm_key, bool shift, bool ctrl);
  // The pointer over a cell (row and column from 0) and a button pressed or released there (1
  // left, 2 middle, 3 right, 4 and 5 the wheel up and down), as the terminal reports them to a
  // program that asked for the mouse, in the form it asked for; nothing to one that did not.
  void move_pointer(int row, int column);
  void press_button(int button, bool pressed);
  // The screen as the machine's text plane would hold it.
  platform::DisplayView view() const;
  // The screen's text in UTF-8, a line for each row down to the last that is not blank, each
  // without its trailing blanks; empty for a blank screen.
  std::string text() const;
  // Called when a key typed is the terminal's interrupt character (Ctrl+C) and the terminal
  // signals it: the line discipline signals the programs' foreground group itself, but the
  // runner, which is in no group of this terminal, is told through this.
  void on_interrupt(std::function<void()> call) { on_interrupt_ = std::move(call); }
  // Hangs up whoever owns the terminal, as a closed terminal does (SIGHUP to its process
  // group), and closes the window's side.
  void hang_up();

 private:
  static void write_to_programs(const char* bytes, size_t length, void* user);
  static int set_property(int property, void* value, void* user);
  bool carries_interrupt(std::string_view bytes) const;

  std::string problem_;
  std::function<void()> on_interrupt_;
  int master_ = -1;
  int slave_ = -1;
  VTerm* terminal_ = nullptr;
  VTermScreen* screen_ = nullptr;
  uint64_t generation_ = 1;
  bool cursor_shown_ = true;
  bool mouse_asked_ = false;  // a program set a mouse mode
};

}  // namespace host::window_desk
