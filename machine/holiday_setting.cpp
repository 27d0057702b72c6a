/*
 * Translates the machine's holiday option into the program's own enum; every value but Fixed gives
 * law.
 */
#include "machine/holiday_setting.h"

#include "platform/machine/machine.h"

HolidayRules machine_holiday_rules() {
  const bool fixed =
      platform::current_machine().options().holidays == platform::HolidayRules::Fixed;
  return fixed ? HolidayRules::fixed : HolidayRules::law;
}
