// The launcher's entry point: the whole run, from the machine detection to the exit code, which
// it hands to DOS's exit service.
#pragma once

[[noreturn]] void koyomi_main(int argc, char** argv);
