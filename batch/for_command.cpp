// FOR %v IN (set) DO command: the command once for each word of the set, the variable replaced
// by the word (or by each name a wildcard word matches, in name order). The words it puts into
// the command are data, as any value is.
#include "batch/command_line.h"
#include "batch/job.h"
#include "batch/wildcard.h"

namespace batch {
namespace {

struct ForLine {
  char variable = 0;
  std::string_view set;
  std::string_view command;
};

std::optional<ForLine> parse_for(std::string_view text) {
  ForLine line;
  Split split = first_word(text);
  if (split.word.size() != 2 || split.word[0] != '%') return std::nullopt;
  line.variable = split.word[1];
  split = first_word(split.rest);
  if (!equal_ignoring_case(split.word, "in")) {
    // "IN(" with no blank before the set
    if (split.word.size() < 3 || !equal_ignoring_case(split.word.substr(0, 2), "in") ||
        split.word[2] != '(') {
      return std::nullopt;
    }
    split.rest =
        trim_blanks(std::string_view(split.word.data() + 2, split.rest.data() + split.rest.size()));
  } else {
    split.rest = trim_blanks(split.rest);
  }
  if (split.rest.empty() || split.rest.front() != '(') return std::nullopt;
  const size_t close = split.rest.find(')');
  if (close == std::string_view::npos) return std::nullopt;
  line.set = split.rest.substr(1, close - 1);
  split = first_word(split.rest.substr(close + 1));
  if (!equal_ignoring_case(split.word, "do") || split.rest.empty()) return std::nullopt;
  // The command keeps its trailing blanks, as every command does.
  const char* end = text.data() + text.size();
  line.command = std::string_view(split.rest.data(), static_cast<size_t>(end - split.rest.data()));
  return line;
}

// The command with each %v replaced by `value`, marked as a value's bytes.
LineText substituted(const LineText& command, char variable, const std::string& value) {
  LineText out;
  const std::string& text = command.text;
  size_t copied = 0;
  for (size_t at = 0; at + 1 < text.size(); ++at) {
    if (text[at] != '%' || text[at + 1] != variable || !command.own_at(at)) continue;
    out.append(command.slice(copied, at - copied));
    out.append(value, true);
    copied = at + 2;
    ++at;
  }
  out.append(command.slice(copied));
  return out;
}

}  // namespace

void Job::for_command(std::string_view rest) {
  std::string_view text = rest;
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  const std::optional<ForLine> line = parse_for(text);
  if (!line) {
    say("Syntax error");
    return;
  }
  if (in_for_ || equal_ignoring_case(first_word(line->command).word, "for")) {
    say("FOR cannot be nested");
    return;
  }
  std::vector<std::string> values;
  for (const std::string& word : argument_words(line->set)) {
    if (!has_wildcards(word)) {
      values.push_back(word);
      continue;
    }
    const size_t name_start = word.find_last_of("\\/:") + 1;  // npos + 1 is 0
    const std::string written_directory = word.substr(0, name_start);
    const std::optional<DosName> name = split_dos_name(word);
    if (!name) continue;
    for (const std::string& found :
         matching_names(name->directory, name->name, EntryKinds::Files)) {
      values.push_back(written_directory + found);
    }
  }
  const LineText command = running_text(line->command);
  in_for_ = true;
  for (const std::string& value : values) {
    const LineText each = substituted(command, line->variable, value);
    // With echo on, DOS shows each command the loop runs, after its prompt.
    if (echo_) std::fprintf(options_.out, "\n%s%s\n", prompt().c_str(), each.text.c_str());
    const size_t depth = frames_.size();
    const size_t next_line = frames_.back().next;
    execute(each);
    in_for_ = false;          // a CALLed file has loops of its own
    run_frames_above(depth);  // and ends before the next word
    in_for_ = true;
    // EXIT or a missing label ended the job; GOTO leaves the loop.
    if (frames_.size() < depth || frames_.back().next != next_line) break;
  }
  in_for_ = false;
}

}  // namespace batch
