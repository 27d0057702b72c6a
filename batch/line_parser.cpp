/*
 * Scans an expanded line once from left to right, copying the text between operators into the
 * current part. take_redirection consumes an operator with its target and tells parse_line where
 * to go on; an error gives back no parts at all.
 */
#include "batch/line_parser.h"

#include "batch/command_line.h"

namespace batch {
namespace {

bool is_blank(char c) {
  return c == ' ' || c == '\t';
}
bool ends_target(char c) {
  return is_blank(c) || c == '<' || c == '>' || c == '|';
}

// Takes the redirection whose operator begins at `at` out of `line`, into `part`; the index
// after it, or nothing when no target follows.
std::optional<size_t> take_redirection(const LineText& line, size_t at, CommandPart& part) {
  const std::string& text = line.text;
  Redirection redirection;
  size_t next = at + 1;
  if (text[at] == '<') {
    redirection.kind = Redirection::Kind::Input;
  } else if (next < text.size() && text[next] == '>' && line.own_at(next)) {
    redirection.kind = Redirection::Kind::Append;
    ++next;
  }
  while (next < text.size() && is_blank(text[next])) ++next;
  // An inserted byte never ends the target: with %1 holding "a b", "> %1" names the one file "a
  // b".
  size_t end = next;
  while (end < text.size() && !(line.own_at(end) && ends_target(text[end]))) ++end;
  if (end == next) return std::nullopt;
  redirection.target = text.substr(next, end - next);
  (redirection.kind == Redirection::Kind::Input ? part.input : part.output) = redirection;
  return end;
}

}  // namespace

ParsedLine parse_line(const LineText& line) {
  ParsedLine parsed;
  CommandPart part;
  bool quoted = false;
  const std::string& text = line.text;
  size_t run_start = 0;  // the command text not yet copied into part begins here
  auto copy_run = [&](size_t end) {
    if (end > run_start) part.command.append(line.slice(run_start, end - run_start));
  };
  for (size_t at = 0; at < text.size();) {
    const char c = text[at];
    const bool operator_here = line.own_at(at) && !quoted;
    // A quote that a value inserted does not toggle this; one left open keeps the rest of the line
    // free of operators.
    if (line.own_at(at) && c == '"') quoted = !quoted;
    if (operator_here && (c == '<' || c == '>')) {
      copy_run(at);
      const std::optional<size_t> after = take_redirection(line, at, part);
      if (!after) return {{}, "Syntax error"};
      // Text after the target still belongs to the command: "echo a >f b" leaves "echo a  b".
      at = run_start = *after;
      continue;
    }
    if (operator_here && c == '|') {
      copy_run(at);
      if (trim_blanks(part.command.text).empty()) return {{}, "Syntax error"};
      parsed.parts.push_back(std::move(part));
      // A moved-from optional still holds a value, so without this reset the next part would
      // inherit these redirections.
      part = {};
      run_start = ++at;
      continue;
    }
    ++at;
  }
  copy_run(text.size());
  // An empty command is an error only after a "|"; a blank line gives one part with an empty
  // command.
  if (!parsed.parts.empty() && trim_blanks(part.command.text).empty()) {
    return {{}, "Syntax error"};
  }
  parsed.parts.push_back(std::move(part));
  return parsed;
}

}  // namespace batch
