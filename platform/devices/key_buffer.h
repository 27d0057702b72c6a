// A keyboard's buffer of key words as its BIOS keeps them, and the modifier keys of the last key
// pressed, which stay down until the next input event arrives.
#pragma once
#include <cstdint>
#include <deque>

namespace platform {

class KeyBuffer {
 public:
  static constexpr size_t kCapacity = 16;  // further keys are lost, as on the hardware

  void press(uint16_t word, bool shift, bool ctrl) {
    if (words_.size() < kCapacity) words_.push_back(word);
    shift_ = shift;
    ctrl_ = ctrl;
  }
  void release_modifiers() { shift_ = ctrl_ = false; }

  bool key_waiting() const { return !words_.empty(); }
  uint16_t peek() const { return words_.empty() ? 0 : words_.front(); }
  uint16_t take() {
    const uint16_t word = peek();
    if (!words_.empty()) words_.pop_front();
    return word;
  }
  bool shift() const { return shift_; }
  bool ctrl() const { return ctrl_; }

 private:
  std::deque<uint16_t> words_;
  bool shift_ = false;
  bool ctrl_ = false;
};

}  // namespace platform
