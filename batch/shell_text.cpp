#include "batch/shell_text.h"

#include "batch/child_process.h"

namespace batch {
namespace {

bool is_blank(char c) {
  return c == ' ' || c == '\t';
}

// Walks the command once, keeping the shell's quoting state of the batch file's own text.
class ShellTextWriter {
 public:
  ShellTextWriter(const LineText& command, const HostPathOf& host_path_of)
      : line_(command), host_path_of_(host_path_of) {}

  std::string write() {
    for (size_t at = 0; at < line_.text.size();) at = word_or_gap(at);
    return out_;
  }

 private:
  // A word separates at the own text's blanks outside quotes and at a value's delimiters.
  bool separates(size_t at) const {
    if (quote_ != 0) return false;
    return line_.own_at(at) ? is_blank(line_.text[at]) : is_argument_delimiter(line_.text[at]);
  }

  size_t word_or_gap(size_t at) {
    if (separates(at)) {
      out_ += line_.own_at(at) ? line_.text[at] : ' ';
      return at + 1;
    }
    size_t end = at;
    char quote = quote_;
    while (end < line_.text.size() && !(quote == 0 && separates_unquoted(end))) {
      if (line_.own_at(end)) quote = next_quote(quote, line_.text[end]);
      ++end;
    }
    const std::string_view word = std::string_view(line_.text).substr(at, end - at);
    if (quote_ == 0 && word.find_first_of("\"'") == std::string_view::npos) {
      if (const std::optional<std::string> host = host_path_of_(word)) {
        out_ += shell_quoted(*host);
        return end;
      }
    }
    write_as_is(at, end);
    return end;
  }

  bool separates_unquoted(size_t at) const {
    return line_.own_at(at) ? is_blank(line_.text[at]) : is_argument_delimiter(line_.text[at]);
  }

  static char next_quote(char quote, char c) {
    if (quote == 0 && (c == '"' || c == '\'')) return c;
    if (quote != 0 && c == quote) return 0;
    return quote;
  }

  // The own text as it stands; each run of a value quoted, inside the own quotes by closing
  // and reopening them around it.
  void write_as_is(size_t at, size_t end) {
    while (at < end) {
      if (line_.own_at(at)) {
        quote_ = next_quote(quote_, line_.text[at]);
        out_ += line_.text[at++];
        continue;
      }
      size_t run_end = at;
      while (run_end < end && !line_.own_at(run_end)) ++run_end;
      const std::string value = line_.text.substr(at, run_end - at);
      if (quote_ == 0) {
        out_ += shell_quoted(value);
      } else {
        out_ += quote_ + shell_quoted(value) + quote_;
      }
      at = run_end;
    }
  }

  const LineText& line_;
  const HostPathOf& host_path_of_;
  std::string out_;
  char quote_ = 0;  // the shell quote the own text has open
};

}  // namespace

bool is_argument_delimiter(char c) {
  return is_blank(c) || c == ',' || c == ';' || c == '=';
}

std::string shell_text(const LineText& command, const HostPathOf& host_path_of) {
  return ShellTextWriter(command, host_path_of).write();
}

}  // namespace batch
