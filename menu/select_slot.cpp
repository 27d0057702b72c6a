// Each pass of the loop draws the highlight, runs idle passes until a key (or a click on a slot,
// taken as RETURN) arrives, removes the highlight and acts on the key by the table of the machine
// mode. The AT highlight is an XOR box, so it is drawn and removed strictly in pairs.
#include "menu/select_slot.h"

#include <cstddef>
#include <cstdint>
#include <optional>

#include "calendar/clock.h"
#include "calendar/month_calendar.h"
#include "machine/cpu_services.h"
#include "machine/machine_mode.h"
#include "machine/pc98_bios.h"
#include "machine/screen_library/screen_library.h"
#include "menu/frame.h"
#include "menu/menu_data.h"

namespace {

enum class KeyAction : uint8_t {
  cancel,           // return 0
  show_and_choose,  // highlight, then choose when the slot has a title
  choose,           // choose when the slot has a title, no highlight drawn
  previous,         // up, wrapping to the last slot
  next,             // down, wrapping to slot 1
  jump_and_choose,  // current_slot = code - base; highlight and choose when it has a title
};

// Codes first..last trigger the action; jumps go to slot code - base. A binding marked
// twelve_slots_only acts only when the menu has more than ten slots.
struct KeyBinding {
  int first;
  int last;
  KeyAction action;
  int base;
  bool twelve_slots_only;
};

// PC-98 keys by scan code.
constexpr KeyBinding pc98_bindings[] = {
    {0x00, 0x00, KeyAction::cancel, 0, false},
    {0x1C, 0x1C, KeyAction::show_and_choose, 0, false},
    {0x3A, 0x3A, KeyAction::previous, 0, false},
    {0x3D, 0x3D, KeyAction::next, 0, false},
    {0x62, 0x6B, KeyAction::jump_and_choose, 0x61, false},  // F1-F10
};
// PC-98 keys while SHIFT is held on a twelve-slot menu: SHIFT+F1 and SHIFT+F2 only.
constexpr KeyBinding pc98_shifted_bindings[] = {
    {0x82, 0x83, KeyAction::jump_and_choose, 0x82 - 11, false},
};
// AT keys by the translated key code.
constexpr KeyBinding at_bindings[] = {
    {27, 27, KeyAction::cancel, 0, false},
    {13, 13, KeyAction::choose, 0, false},
    {5, 5, KeyAction::previous, 0, false},
    {24, 24, KeyAction::next, 0, false},
    {257, 266, KeyAction::jump_and_choose, 256, false},  // F1-F10
    {267, 268, KeyAction::jump_and_choose, 256, true},   // SHIFT+F1, SHIFT+F2
};

constexpr uint8_t pc98_return_scan = 0x1C;
constexpr uint8_t shift_down_bit = 0x01;
constexpr int mouse_button_mask = 0x0FFF;
constexpr int left_button_only = 1;
constexpr int clickable_rows = 10;

// A key as the mode reports it: PC-98 scan and character code, or the AT key code in `code`.
struct Key {
  int code = 0;
  uint8_t character = 0;
};

bool click_latch = false;

bool has_title(int slot) {
  return slot_titles[slot][0] != '\0';
}

template <size_t N>
const KeyBinding* find_binding(const KeyBinding (&table)[N], int code) {
  for (const KeyBinding& b : table) {
    if (code >= b.first && code <= b.last) return &b;
  }
  return nullptr;
}

// The result of select_slot when the key ends the loop.
std::optional<int> act(const KeyBinding& binding, int code) {
  if (binding.twelve_slots_only && slot_count <= 10) return std::nullopt;
  switch (binding.action) {
    case KeyAction::cancel:
      return 0;
    case KeyAction::show_and_choose:
      draw_slot(current_slot, 1);
      return has_title(current_slot) ? std::optional<int>(1) : std::nullopt;
    case KeyAction::choose:
      return has_title(current_slot) ? std::optional<int>(1) : std::nullopt;
    case KeyAction::previous:
      current_slot = current_slot > 1 ? current_slot - 1 : slot_count;
      return std::nullopt;
    case KeyAction::next:
      current_slot = current_slot < slot_count ? current_slot + 1 : 1;
      return std::nullopt;
    case KeyAction::jump_and_choose:
      current_slot = static_cast<int16_t>(code - binding.base);
      if (!has_title(current_slot)) return std::nullopt;
      draw_slot(current_slot, 1);
      return 1;
  }
  return std::nullopt;
}

// The next slot, after current_slot and wrapping round to it, whose title begins with the typed
// letter (a-z taken as A-Z). Titles are compared by byte, case-sensitive.
void letter_search(uint8_t character) {
  if (character < 0x30 || character > 0x7A) return;
  if (character > 0x60) character -= 0x20;
  for (int probe = 1; probe <= slot_count; ++probe) {
    int slot = (current_slot - 1 + probe) % slot_count + 1;
    if (static_cast<uint8_t>(slot_titles[slot][0]) == character) {
      current_slot = static_cast<int16_t>(slot);
      return;
    }
  }
}

std::optional<int> handle_pc98_key(const Key& key) {
  if (slot_count > 10 && (pc98_shift_state() & shift_down_bit)) {
    const KeyBinding* b = find_binding(pc98_shifted_bindings, key.code);
    return b ? act(*b, key.code) : std::nullopt;
  }
  if (const KeyBinding* b = find_binding(pc98_bindings, key.code)) {
    if (std::optional<int> result = act(*b, key.code)) return result;
  }
  letter_search(key.character);
  return std::nullopt;
}

std::optional<int> handle_at_key(const Key& key) {
  const KeyBinding* b = find_binding(at_bindings, key.code);
  return b ? act(*b, key.code) : std::nullopt;
}

void hide_text_cursor() {
  if (machine_mode == MachineMode::pc98) {
    pc98_cursor_blink(0);
    pc98_cursor_off();
    return;
  }
  cursor_shape_set(static_cast<uint16_t>(cursor_shape_get() | cursor_hidden_bit));
}

std::optional<Key> poll_keyboard() {
  if (machine_mode == MachineMode::pc98) {
    if (!pc98_key_sense()) return std::nullopt;
    uint16_t word = pc98_key_read();
    return Key{word >> 8, static_cast<uint8_t>(word & 0xFF)};
  }
  AtKey key = at_key_poll();
  if (key.key_word == 0 && key.shift_flags == 0) return std::nullopt;
  return Key{at_key_translate(key.shift_flags, key.key_word), 0};
}

// A left press in text column 1 or 80 latches the mouse until every button is up; a left press on
// the rows of slots 1 to 10 in columns 2-53 moves the highlight there and counts as RETURN.
std::optional<Key> poll_mouse() {
  disable_interrupts();
  const MouseValues mouse = mouse_values();
  enable_interrupts();
  int column_band = (mouse.x + 200) / 208;
  int row_band = (mouse.y - 23) / 32;
  int buttons = mouse.buttons & mouse_button_mask;
  if (buttons == 0) click_latch = false;
  if (buttons != left_button_only || click_latch) return std::nullopt;
  if (column_band == 0 || column_band == 4) {
    click_latch = true;
  } else if ((column_band == 1 || column_band == 2) && row_band >= 1 &&
             row_band <= clickable_rows) {
    draw_slot(current_slot, 0);
    current_slot = static_cast<int16_t>(row_band);
    return Key{pc98_return_scan, 0};
  }
  return std::nullopt;
}

Key wait_for_key() {
  for (;;) {
    clock_update();
    cal_check_date();
    hide_text_cursor();
    if (std::optional<Key> key = poll_keyboard()) return *key;
    if (machine_mode != MachineMode::pc98) continue;
    if (std::optional<Key> click = poll_mouse()) return *click;
  }
}

}  // namespace

int select_slot() {
  click_latch = false;
  draw_slot_list();
  for (;;) {
    draw_slot(current_slot, 1);
    Key key = wait_for_key();
    draw_slot(current_slot, 0);
    std::optional<int> result =
        machine_mode == MachineMode::pc98 ? handle_pc98_key(key) : handle_at_key(key);
    if (result) return *result;
  }
}
