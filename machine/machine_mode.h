// The machine family the program runs on, settled once at start-up from detect_machine().
#pragma once
#include <cstdint>

enum class MachineMode : uint8_t { pc98, at };

extern MachineMode machine_mode;
// Back to the mode before detection.
void machine_mode_reset();
