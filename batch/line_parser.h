// A batch line as DOS's command interpreter takes it apart before it runs it: the parts of a
// pipeline split at "|", and each part's "<", ">" and ">>" with their targets taken out, so
// that what is left is the command. Only the batch file's own text outside double quotes holds
// operators: a byte a value inserted is data. The line is UTF-8 by now, so no byte of a
// converted Shift_JIS character (a trail byte 0x7C included) can be taken for one.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "batch/line_text.h"

namespace batch {

struct Redirection {
  enum class Kind { Input, Output, Append };
  Kind kind = Kind::Output;
  std::string target;  // a DOS or host path, NUL, CON
};

struct CommandPart {
  LineText command;  // the text left when the redirections are taken out
  std::optional<Redirection> input;
  std::optional<Redirection> output;  // the last one written wins, as on DOS
};

struct ParsedLine {
  std::vector<CommandPart> parts;  // one for a line without "|"
  std::string error;               // DOS's message when the line cannot be run
};

ParsedLine parse_line(const LineText& line);

}  // namespace batch
