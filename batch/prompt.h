// The prompt DOS shows before each echoed line, from PROMPT's "$" codes: $P the drive and
// directory, $N the drive, $G > $L < $B | $Q = $$ $, $T the time, $D the date, $V the version,
// $_ a new line, $E ESC, $H a backspace. Other characters stand as they are; a "$" before any
// other character shows nothing.
#pragma once
#include <ctime>
#include <string>
#include <string_view>

namespace batch {

// What the prompt may show.
struct PromptFacts {
  std::string path;     // "C:\MENU"
  std::string version;  // as VER writes it
  std::tm now{};
};

// When PROMPT is not set: the drive and directory, then ">".
inline constexpr std::string_view kDefaultPrompt = "$p$g";

std::string prompt_text(std::string_view codes, const PromptFacts& facts);

}  // namespace batch
