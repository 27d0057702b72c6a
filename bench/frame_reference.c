/* The smallest honest full-screen program: it puts the terminal in raw mode, writes one
 * 80x25 frame in a single write(), then blocks in read() until ESC arrives. Its timings are
 * the floor the benchmark measures the launcher and its peers against. */
#include <string.h>
#include <termios.h>
#include <unistd.h>

enum { COLUMNS = 80, ROWS = 25, FRAME_CAPACITY = 16384 };

static const char horizontal[] = "\xe2\x94\x80"; /* U+2500, three bytes in UTF-8 */
static const char vertical[] = "\xe2\x94\x82";   /* U+2502 */

static size_t append(char* frame, size_t used, const char* text) {
  size_t length = strlen(text);
  memcpy(frame + used, text, length);
  return used + length;
}

static size_t append_row(char* frame, size_t used, int row) {
  const char* edge = (row == 1 || row == ROWS) ? horizontal : vertical;
  const char* inside = (row == 1 || row == ROWS) ? horizontal : " ";
  used = append(frame, used, edge);
  for (int column = 2; column < COLUMNS; ++column) used = append(frame, used, inside);
  if (row < ROWS) return append(frame, append(frame, used, edge), "\r\n");
  return used; /* the last cell stays empty so the terminal does not scroll */
}

static size_t build_frame(char* frame) {
  size_t used = append(frame, 0, "\x1b[?25l\x1b[H\x1b[2J\x1b[44;37m");
  for (int row = 1; row <= ROWS; ++row) used = append_row(frame, used, row);
  return append(frame, used, "\x1b[0m");
}

static int write_all(const char* bytes, size_t length) {
  while (length > 0) {
    ssize_t written = write(STDOUT_FILENO, bytes, length);
    if (written <= 0) return -1;
    bytes += written;
    length -= (size_t)written;
  }
  return 0;
}

static void wait_for_escape(void) {
  char byte = 0;
  while (read(STDIN_FILENO, &byte, 1) == 1) {
    if (byte == 0x1b) return;
  }
}

int main(void) {
  struct termios saved;
  int have_terminal = tcgetattr(STDIN_FILENO, &saved) == 0;
  if (have_terminal) {
    struct termios raw = saved;
    cfmakeraw(&raw);
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  }
  static char frame[FRAME_CAPACITY];
  int status = write_all(frame, build_frame(frame));
  wait_for_escape();
  write_all("\x1b[?25h\r\n", 8);
  if (have_terminal) tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  return status == 0 ? 0 : 1;
}
