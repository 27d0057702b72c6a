// Processor-level services: the interrupt flag and the BIOS data area.
#pragma once
#include <cstdint>

void disable_interrupts();
void enable_interrupts();
uint8_t peek_byte(uint16_t segment, uint16_t offset);
