// The day of the month in block digits, rows 14 to 18 of the right-hand panel.
#pragma once

void day_digits_draw(int day);
