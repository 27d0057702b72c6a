// The terminal host's screen dump as a picture: KOYOMI_SCREEN=PATH.png after the run.
#include <gtest/gtest.h>

#include "host/pixel/png_file.h"
#include "terminal_tmux.h"

namespace terminal_e2e {
namespace {

TEST(TerminalPicture, TheDumpAfterTheRunIsThePicture) {
  if (!tmux_available()) GTEST_SKIP() << "tmux is not installed";
  PaneOptions options;
  options.env = {{"KOYOMI_SCREEN", "end.png"}};
  TmuxPane pane(options);
  ASSERT_TRUE(pane.wait_for_menu());
  pane.keys({"F3"});
  EXPECT_EQ(pane.wait_exit(), 0);
  std::string why;
  const auto image = host::pixel::read_png(pane.dir().file("end.png"), &why);
  ASSERT_TRUE(image.has_value()) << why << pane.stderr_text();
  EXPECT_EQ(image->width, 640);
  EXPECT_EQ(image->height, 400);
  // After the tear-down palette entry 0 is black again; slot 3's bar stays yellow.
  EXPECT_EQ(image->at(0, 0), 0x000000u);
  EXPECT_EQ(image->at(420, 130), 0xFFFF00u);
}

TEST(TerminalPicture, WithoutTheFontTheTerminalIsNotTouched) {
  if (!tmux_available()) GTEST_SKIP() << "tmux is not installed";
  PaneOptions options;
  options.env = {{"KOYOMI_SCREEN", "end.png"}, {"KOYOMI_FONT", "/nonexistent/font.hex"}};
  TmuxPane pane(options);
  EXPECT_EQ(pane.wait_exit(), 2);
  EXPECT_EQ(pane.stderr_text(),
            "koyomi: cannot read the font /nonexistent/font.hex: No such file or directory "
            "(install the Debian package unifont or set KOYOMI_FONT)\n");
  EXPECT_FALSE(pane.dir().exists("menu_lt.ini"));
  EXPECT_TRUE(pane.modes_restored());
}

}  // namespace
}  // namespace terminal_e2e
