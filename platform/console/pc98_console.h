// The PC-98 console driver behind INT 29h, on the shared console core. Its own: the PC-98 colour
// numbers, SGR 4, 5, 7 and 8 as the hardware's attribute flags and 40-47 as reverse video, the
// erase sequences of every mode, and the console modes ESC [ > n h / l.
#pragma once
#include "platform/console/text_console.h"
#include "platform/devices/pc98_video.h"

namespace platform {

class Pc98Console final : public TextConsole {
 public:
  explicit Pc98Console(Pc98Video& video);

  // The attribute the next character is written in.
  TextAttr attribute() const;

 private:
  void switch_mode(const EscapeToken& token) override;

  Pc98Video& video_;
};

}  // namespace platform
