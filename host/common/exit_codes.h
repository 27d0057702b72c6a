// The launcher's exit codes. The program ends with its own: 0 when an entry was chosen
// (menuwork.bat is written), 1 when it was cancelled or a file could not be read. The stand-in's
// own codes stand beside them; every host and the launcher's main end with one of these.
#pragma once

namespace host {

// A failed read ends with the cancel's code; the screen's message tells the two apart.
constexpr int kExitFailedRead = 1;
// Input that never comes again (a closed terminal, a closed window) ends the run as a cancel.
constexpr int kExitInputGone = 1;
constexpr int kExitBadSetting = 2;      // a setting is wrong: nothing ran, nothing was written
constexpr int kExitInputExhausted = 3;  // the input script ran out before the program ended

}  // namespace host
