// koyomi-window-desk: the desk in one window. koyomi-batch runs it in its place when KOYOMI_HOST
// is window; its command line is koyomi-batch's.
#include <cstdio>
#include <string>
#include <vector>

#include "host/window_desk/window_desk.h"

extern char** environ;

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("Usage: koyomi-window-desk FILE [ARGUMENTS]\n", stderr);
    return 2;
  }
  return host::window_desk::run_window_desk(
      argv[1], std::vector<std::string>(argv + 2, argv + argc), environ);
}
