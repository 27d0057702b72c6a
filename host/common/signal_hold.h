// Every host's hold on the process's end while the program writes a file: SIGHUP, SIGINT and
// SIGTERM wait from the first file made to the last one closed, so that they end the process only
// with every file whole (the machine's writing hold).
#pragma once

namespace host {

// Holds the three signals back (true), or lets them through again, pending ones delivered, with
// the signal mask as it was before the hold (false).
void hold_ending_signals(bool holding);

}  // namespace host
