/*
 * These tests check that a console's write() gives the same results as its write_parsed(), for the
 * PC-98 and the AT family. A generator makes up byte streams from fixed seeds, and each stream
 * goes byte by byte into two consoles that each have their own video. The cursor is compared after
 * every byte; rendition, text and the family's own device state are compared once the stream ends.
 * A new fast path in write() has to leave the same cells and the same generation counts as the
 * parsed path.
 */
#include "platform/console/text_console.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>

#include "platform/console/dosv_display.h"
#include "platform/console/pc98_console.h"
#include "platform/devices/at_video.h"
#include "platform/devices/pc98_video.h"

namespace platform {
namespace {

// Bytes as programs write them and as they should not: text, pairs and cut pairs, controls, the
// families' sequences with parameters in range and out of it, sequences cut or gone wrong, mode
// switches (rows, graphics) and any byte at all.
std::string random_stream(std::mt19937& random) {
  const std::string finals = "HfJKmhl@";
  // Half of the entries are zero, which stands for no marker. The list form keeps the zeros as
  // characters; a string literal would end at the first one.
  const std::string markers = {0, 0, 0, '>', '=', '?'};
  const std::string switches[] = {"\x1b[=18h", "\x1b[=3h", "\x1b[>3l", "\x1b[>1h", "\x1b[2J"};
  const std::string strays = "\x1b[;:<=>? !\r\n\b\t\x7f\x88\xa0\xe0\xfd";
  auto number = [&] {
    if (random() % 6 == 0) return std::string();  // an empty parameter
    // Most numbers are 0 to 39, around the screen's 25 rows. One in eight ranges up to 69999,
    // which is off the screen and too large for 16 bits.
    return std::to_string(random() % 8 == 0 ? random() % 70000 : random() % 40);
  };
  std::string bytes;
  // The last piece is added whole, so a stream can run somewhat past 400 bytes.
  while (bytes.size() < 400) {
    switch (random() % 8) {
      case 0:
      case 1:
        // Adds 1 to 12 printable ASCII bytes, 0x20 to 0x7E.
        for (int i = random() % 12; i >= 0; --i) bytes += static_cast<char>(0x20 + random() % 0x5F);
        break;
      case 2:
        for (int i = random() % 6; i >= 0; --i) {
          // Lead bytes are drawn from the two ranges 0x81 to 0x9F and 0xE0 to 0xFC.
          bytes += static_cast<char>(random() % 2 ? 0x81 + random() % 31 : 0xE0 + random() % 29);
          // One lead byte in ten gets no second byte, so whatever comes next must cope with a
          // pending half. The second bytes span 0x40 to 0xFC, including 0x7F, which is not a
          // second byte in Shift JIS.
          if (random() % 10 != 0) bytes += static_cast<char>(0x40 + random() % 0xBD);
        }
        break;
      case 3: {
        bytes += "\x1b[";
        if (const char marker = markers[random() % markers.size()]) bytes += marker;
        // Adds up to three parameters with a semicolon after each but the last.
        for (int i = random() % 4; i > 0; --i) bytes += number() + (i > 1 ? ";" : "");
        if (random() % 10 == 0) bytes += strays[random() % strays.size()];
        // One sequence in twelve has no final byte, so the next piece of the stream is read as its
        // continuation.
        if (random() % 12 != 0) bytes += finals[random() % finals.size()];
        break;
      }
      case 4:
        bytes += "\x1b[" + number() + ";" + number() + "H";
        break;
      case 5:
        bytes += random() % 4 ? std::string(1, "\r\n\b\t"[random() % 4]) : switches[random() % 5];
        break;
      case 6:
        bytes += strays[random() % strays.size()];
        break;
      default:
        bytes += static_cast<char>(random() % 256);
    }
  }
  return bytes;
}

void expect_same_text(const TextScreen& fast, const TextScreen& parsed) {
  // The row counts must match before the cells are walked, since the loop bounds come from the
  // fast screen alone. A failed assertion leaves this helper only; the caller carries on with its
  // remaining checks.
  ASSERT_EQ(fast.rows(), parsed.rows());
  // Equal cells are not enough: both paths must also have moved the generation by the same amount.
  ASSERT_EQ(fast.generation(), parsed.generation());
  for (int row = 0; row < fast.rows(); ++row) {
    for (int column = 0; column < fast.columns(); ++column) {
      ASSERT_EQ(fast.at(column, row), parsed.at(column, row)) << column << "," << row;
    }
  }
}

void expect_same_plane(const GraphicsPlane& fast, const GraphicsPlane& parsed) {
  ASSERT_EQ(fast.generation(), parsed.generation());
  // One byte for each of the 80 tile columns.
  std::array<uint8_t, 80> fast_row{}, parsed_row{};
  // The bound compares the tile's top pixel row with the height, so a last row of tiles that is
  // cut by the plane's edge is still compared.
  for (int tile_row = 0; tile_row * GraphicsPlane::kTileHeight < fast.height(); ++tile_row) {
    fast.tile_centres(tile_row, fast_row);
    parsed.tile_centres(tile_row, parsed_row);
    ASSERT_EQ(fast_row, parsed_row) << "tile row " << tile_row;
  }
}

// Two of a family's consoles on their own screens get the same random streams, one through
// write() and one through write_parsed(), with the cursor now and then moved from outside between
// bytes (as the AT's BIOS does): every cell, row stamp, cursor and rendition stays the same.
template <class Video, class Console>
struct Twin {
  // The video comes first because the console is constructed from it.
  Video video{25};
  Console console{video};
};

// The check receives both videos and compares what is particular to the family, beyond the text
// they have in common.
template <class Video, class Console, class Check>
void write_both_ways(unsigned seed, Check check_devices) {
  // A fixed seed makes a failing round and byte index come back on the next run.
  std::mt19937 random(seed);
  for (int round = 0; round < 300; ++round) {
    Twin<Video, Console> fast, parsed;
    const std::string bytes = random_stream(random);
    for (size_t i = 0; i < bytes.size(); ++i) {
      if (random() % 40 == 0) {
        // Columns run from -5 to 84 and rows from 0 to 29, so some positions lie outside 80
        // columns and 25 rows, and both paths must treat them alike.
        const int column = static_cast<int>(random() % 90) - 5,
                  row = static_cast<int>(random() % 30);
        fast.video.cursor_column = parsed.video.cursor_column = column;
        fast.video.cursor_row = parsed.video.cursor_row = row;
      }
      fast.console.write(static_cast<uint8_t>(bytes[i]));
      parsed.console.write_parsed(static_cast<uint8_t>(bytes[i]));
      // Checking after each byte names the first byte where the paths part. The full screens are
      // compared only at the end of the round, since doing so for every byte would cost 2000 cells
      // each time.
      ASSERT_EQ(fast.console.cursor_column(), parsed.console.cursor_column()) << round << ":" << i;
      ASSERT_EQ(fast.console.cursor_row(), parsed.console.cursor_row()) << round << ":" << i;
    }
    SCOPED_TRACE("round " + std::to_string(round));
    ASSERT_EQ(fast.console.rendition().foreground, parsed.console.rendition().foreground);
    ASSERT_EQ(fast.console.rendition().background, parsed.console.rendition().background);
    ASSERT_EQ(fast.console.rendition().reverse, parsed.console.rendition().reverse);
    expect_same_text(fast.video.text, parsed.video.text);
    check_devices(fast.video, parsed.video);
  }
}

TEST(TextConsoleTest, Pc98WritesAsItsParsedPathWrites) {
  // These two flags are what the streams' [>3l and [>1h switches act on, and the text cells do not
  // show them.
  write_both_ways<Pc98Video, Pc98Console>(98, [](const Pc98Video& fast, const Pc98Video& parsed) {
    EXPECT_EQ(fast.lines_25_mode, parsed.lines_25_mode);
    EXPECT_EQ(fast.function_key_row_shown, parsed.function_key_row_shown);
  });
}

TEST(TextConsoleTest, AtWritesAsItsParsedPathWrites) {
  // Streams can switch the mode, so the mode and the graphics plane are compared as well as the
  // text.
  write_both_ways<AtVideo, DosvDisplay>(386, [](const AtVideo& fast, const AtVideo& parsed) {
    EXPECT_EQ(fast.mode, parsed.mode);
    expect_same_plane(fast.graphics, parsed.graphics);
  });
}

}  // namespace
}  // namespace platform
