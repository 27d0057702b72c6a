/*
 * Shortens a string in place by one byte, newline or not.
 */
#include "app/text_line.h"

#include <cstring>

void remove_last_byte(char* line) {
  size_t length = std::strlen(line);
  if (length > 0) line[length - 1] = '\0';
}
