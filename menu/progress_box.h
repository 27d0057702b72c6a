// The box shown in the middle of the screen while the work batch file is made: five text lines of
// 30 columns at columns 25-54, rows 12-16. The same bytes serve both machine modes.
#pragma once

extern const char* const progress_box_lines[5];

void show_progress_box();
