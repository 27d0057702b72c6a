// The menu definition file: "#NN" header lines, each followed by a title line (its first byte
// skipped) and the entry's command lines. Reading it stores every line but the titles, in file
// order, for the batch file, and the title of each slot 1 to 20 for the menu.
#pragma once
#include <vector>

// Exactly sized heap copies of the lines as read, newline kept; they live until the program ends.
extern std::vector<char*> def_lines;
// For each stored line, whether it begins a line of the file. A line longer than one read (254
// bytes) is stored as several pieces; only a piece that begins a line can be a header, end an
// entry, or be left out of the batch file as empty.
extern std::vector<bool> def_line_starts;
inline int def_line_count() {
  return static_cast<int>(def_lines.size());
}

// 1 when the file was read to its end; 0 after "ERR def read" and a key press. When memory runs
// out it shows "memory over deffile line N", waits for a key and ends the run with exit code 1.
int def_read();
// Forgets the stored lines, which live in the DOS memory of the run that read them.
void def_reset();
