// What the keys send on the common terminal families (xterm, VTE, rxvt, PuTTY, the Linux
// console, tmux and screen), as tables: the meaning of one complete byte or escape sequence once
// the decoder has cut it out of the input. Sequences for keys the emulated keyboards lack (Home,
// Insert, PgUp, ...) have no meaning here and are dropped by the caller.
#pragma once
#include <cstdint>
#include <optional>

#include "platform/devices/keys.h"

namespace host::terminal {

// A single byte outside any sequence: printable ASCII, or a control code (Ctrl+C arrives as 0x03,
// the BS and DEL codes are Backspace, CR is Enter). ESC and bytes of 0x80 and above have none.
std::optional<platform::KeyEvent> byte_key(uint8_t byte);

// "CSI n ~" (and rxvt's "CSI n $" "CSI n ^" "CSI n @"): the VT220-style key numbers. F11 and F12,
// which the Linux console, rxvt and PuTTY send for SHIFT+F1 and SHIFT+F2, are those keys; their
// F13 to F20 are SHIFT+F3 to SHIFT+F10.
std::optional<platform::KeyEvent> tilde_key(int number);

// "CSI [params] X" with a letter final: cursor keys, xterm's modified F1-F4, rxvt's shifted
// arrows, back-tab.
std::optional<platform::KeyEvent> csi_letter_key(char final_byte);

// "SS3 X": xterm's F1-F4 and application cursor keys, the keypad in application mode, rxvt's
// CTRL+arrows.
std::optional<platform::KeyEvent> ss3_key(char final_byte);

// "CSI [ X": the Linux console's F1 to F5.
std::optional<platform::KeyEvent> linux_console_key(char final_byte);

// A Unicode code point as "CSI code ; mods u" and xterm's "CSI 27 ; mods ; code ~" report it.
std::optional<platform::KeyEvent> code_point_key(int code_point);

// Applies an xterm modifier parameter (1 + bits: 1 SHIFT, 2 ALT, 4 CTRL, 8 META). False when the
// key comes with ALT or META: such a combination has no key on the emulated keyboards.
bool apply_xterm_modifiers(platform::KeyEvent& key, int modifier);

}  // namespace host::terminal
