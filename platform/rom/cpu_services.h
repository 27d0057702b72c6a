// The processor-level services: the interrupt flag and reads of the BIOS data area. The BIOS
// data bytes known here are the text rows - 1 (0000:0712 on a PC-98, 0040:0084 on an AT) and the
// PC-98 flag byte 0000:053C (bit 7: the LIO is reached through INT A0h-AFh); other bytes read 0.
#pragma once
#include <cstdint>

#include "platform/machine/machine.h"

namespace platform {

// Untraced, for the library's own reads.
uint8_t bios_data_byte(const Machine& machine, uint16_t segment, uint16_t offset);

namespace cpu {
void disable_interrupts(Machine& machine);  // traced as "cli"
void enable_interrupts(Machine& machine);   // traced as "sti"
uint8_t peek_byte(Machine& machine, uint16_t segment, uint16_t offset);
}  // namespace cpu

}  // namespace platform
