/*
 * Checks BIOS data peeks and the interrupt flag on an emulated machine, by the value returned and
 * the line traced.
 */
#include "machine/cpu_services.h"

#include <gtest/gtest.h>

#include "support/test_machine.h"

namespace {

using platform::Family;
using testing_support::TestMachine;

TEST(Cpu, PeekByteReadsTheBiosDataOfTheFamily) {
  {
    TestMachine m(Family::Pc98, 30);
    // The byte holds the last row's number counted from 0, so 30 rows read as 29. The other
    // family's address reads 0.
    EXPECT_EQ(peek_byte(0x0000, 0x0712), 29);
    EXPECT_EQ(peek_byte(0x0000, 0x053C) & 0x80, 0x80);
    EXPECT_EQ(peek_byte(0x0040, 0x0084), 0);
    EXPECT_EQ(m.last_trace(), "peek_byte(0x0040,0x0084) -> 0x00");
  }
  TestMachine m(Family::At, 28);
  EXPECT_EQ(peek_byte(0x0040, 0x0084), 27);
  EXPECT_EQ(peek_byte(0x0000, 0x0712), 0);
}

TEST(Cpu, InterruptFlagIsTracedAsCliAndSti) {
  TestMachine m(Family::Pc98);
  disable_interrupts();
  EXPECT_FALSE(m.devices().interrupts_enabled);
  enable_interrupts();
  EXPECT_TRUE(m.devices().interrupts_enabled);
  EXPECT_EQ(m.trace(), (std::vector<std::string>{"cli", "sti"}));
}

}  // namespace
