// The national holidays of Japan as the law of each year has them: the named holidays from a
// table of rules with the years each held, the one-day holidays and the moves of single years,
// the equinox days from the Sun, the substitute holidays and the days between two holidays.
// Years before the law (1948) have none; years after its last amendment keep today's law.
#pragma once

#include "calendar/holidays.h"

HolidayMarks cal_law_holiday_marks(int year);
