// The text handed to /bin/sh -c for an external command. The batch file's own text keeps its
// shell meaning; what a value inserted is data: split at DOS's argument delimiters (blank, tab,
// ",", ";", "=") and each word quoted, or quoted whole inside the line's own quotes. A word that
// is a DOS path on a mapped drive ("C:\MENU\HELP.TXT", "D:FILE.TXT") becomes the host path it
// maps to, quoted; every other word reaches the shell as written.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "batch/line_text.h"

namespace batch {

// The host path of a word that is a DOS path on a mapped drive; nothing for any other word.
using HostPathOf = std::function<std::optional<std::string>(std::string_view word)>;

std::string shell_text(const LineText& command, const HostPathOf& host_path_of);

// DOS's delimiters between arguments: blank, tab, ",", ";" and "=".
bool is_argument_delimiter(char c);

}  // namespace batch
