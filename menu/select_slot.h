// The selection loop: draws the slot list, keeps the highlight on current_slot, keeps the clock
// and calendar current while it polls keyboard and (PC-98) mouse without pause, and returns 1 when
// a slot with a title is chosen, 0 when the user cancels with ESC.
#pragma once

int select_slot();
