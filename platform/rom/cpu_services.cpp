/*
 * Keeps the interrupt flag and answers reads of BIOS data from a small table of readers, not from
 * an image of memory. peek_byte() is the traced way in and bios_data_byte() the lookup beneath it,
 * so both give the same value.
 */
#include "platform/rom/cpu_services.h"

#include <array>

#include "platform/machine/machine_devices.h"

namespace platform {
namespace {

struct BiosByte {
  Family family;
  uint16_t segment;
  uint16_t offset;
  uint8_t (*read)(const Machine::Devices&);
};

constexpr std::array<BiosByte, 3> kBiosBytes{{
    {Family::Pc98, 0x0000, 0x0712,
     [](const Machine::Devices& d) { return static_cast<uint8_t>(d.pc98_video->text.rows() - 1); }},
    {Family::Pc98, 0x0000, 0x053C, [](const Machine::Devices&) { return uint8_t{0x80}; }},
    {Family::At, 0x0040, 0x0084,
     [](const Machine::Devices& d) { return d.at_video->bios_rows_minus_one; }},
}};

}  // namespace

uint8_t bios_data_byte(const Machine& machine, uint16_t segment, uint16_t offset) {
  for (const BiosByte& b : kBiosBytes) {
    // The family must match before read is called, because the readers use their video device
    // without testing that it exists. Segment and offset are compared as given, so another pair
    // for the same address reads 0.
    if (b.family == machine.family() && b.segment == segment && b.offset == offset) {
      return b.read(machine.devices());
    }
  }
  return 0;
}

namespace cpu {

void disable_interrupts(Machine& machine) {
  machine.devices().interrupts_enabled = false;
  machine.devices().trace.line("cli");
}

void enable_interrupts(Machine& machine) {
  machine.devices().interrupts_enabled = true;
  machine.devices().trace.line("sti");
}

uint8_t peek_byte(Machine& machine, uint16_t segment, uint16_t offset) {
  const uint8_t value = bios_data_byte(machine, segment, offset);
  // With 25 rows set on an AT, the line is peek_byte(0x0040,0x0084) -> 0x18.
  if (machine.devices().trace.enabled())
    machine.devices().trace.call("peek_byte", trace_hex(segment) + "," + trace_hex(offset),
                                 trace_hex(value, 2));
  return value;
}

}  // namespace cpu
}  // namespace platform
