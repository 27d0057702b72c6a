// The running clock on row 20 of the right-hand panel.
#pragma once

// Writes the fields of the time that changed since the last call (all of them on the first).
void clock_update();
// Forgets the time shown, so that the next update writes every field.
void clock_reset();
// Writes value 0..99 at the cursor as two full-width digits and two blanks.
void clock_put2(int value);
