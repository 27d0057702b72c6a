// The program's static data as a freshly loaded program holds it. Every run starts by putting it
// back, so that a second run in one process sees nothing of the first.
#pragma once

void reset_program_state();
