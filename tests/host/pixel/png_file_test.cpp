/*
 * Sends a rendered PC-98 screen through write_png and read_png and expects the same pixels back,
 * then checks the failure paths. write_png returns nothing on success and the reason otherwise;
 * read_png returns the image, or nothing with the reason in an optional out parameter.
 */
#include "host/pixel/png_file.h"

#include <gtest/gtest.h>

#include "host/pixel/renderer.h"
#include "platform/console/pc98_console.h"
#include "platform/devices/pc98_video.h"
#include "support/test_support.h"

namespace host::pixel {
namespace {

TEST(PngFileTest, WhatIsWrittenReadsBackPixelForPixel) {
  auto font = BitmapFont::load(kDefaultFontPath);
  ASSERT_TRUE(std::holds_alternative<BitmapFont>(font));
  const Renderer renderer(std::get<BitmapFont>(font));
  platform::Pc98Video video(25);
  platform::Pc98Console console(video);
  video.graphics_shown = true;
  video.palette.set_pc98(0, 0x226);
  video.graphics.fill_box(100, 100, 300, 200, 5, platform::RasterOp::Replace, 0x0F);
  // The digits are written as escapes because a hex escape takes in every hex digit after it. The
  // string_view leaves out the literal's closing NUL, which a loop over the array would send.
  for (char c : std::string_view("\x1b[0;33mKoyomi \x83\x81\x83\x43\x83\x93 \x5c\x31\x30\x30")) {
    console.write(static_cast<uint8_t>(c));
  }
  const Image image = renderer.render(platform::view_of(video, {}));

  testing_support::ScratchDir dir;
  ASSERT_EQ(write_png(image, dir.file("screen.png")), std::nullopt);
  std::string why;
  const std::optional<Image> read = read_png(dir.file("screen.png"), &why);
  ASSERT_TRUE(read.has_value()) << why;
  EXPECT_EQ(read->width, 640);
  EXPECT_EQ(read->height, 400);
  EXPECT_EQ(read->pixels, image.pixels);
}

TEST(PngFileTest, AFileThatCannotBeWrittenSaysWhy) {
  testing_support::ScratchDir dir;
  const auto why = write_png(Image(2, 2), dir.file("missing/screen.png"));
  ASSERT_TRUE(why.has_value());
  // This is the system's own text for ENOENT: the parent directory is absent and write_png does
  // not create it.
  EXPECT_EQ(*why, "No such file or directory");
  EXPECT_FALSE(read_png(dir.file("missing/screen.png")).has_value());
}

}  // namespace
}  // namespace host::pixel
