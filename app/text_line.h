// Lines as the text-file readers take them: a line read whole keeps its newline, and its stored
// value drops the last byte.
#pragma once

// Removes the last byte of a NUL-terminated line; an empty line stays empty.
void remove_last_byte(char* line);
