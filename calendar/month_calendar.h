// The month calendar of the right-hand panel, redrawn whenever the day of the month changes.
#pragma once

// Redraws the calendar and the block digits when the day of the month differs from the one shown.
void cal_check_date();
// Forgets the day shown, so that the next check draws the calendar.
void cal_reset();
void cal_draw();
void cal_draw_month(int year, int month, int today, int monday_column, int first_row);
